#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <optional>
#include <vector>

class WebHierarchicalElement;

// What the site explorer and the element browser list of a project, and how:
// the listing modes, the labels and pictures of the items, and the walk that
// hands them to a toolkit control. Both windows list through one
// ExplorerListing, so the tree and the tree list cannot drift apart.
//
// Items remember their element by its Id and resolve it through the project
// each time: an element that left the project (removed, undone, another
// project opened) resolves to null and is never touched through a stale
// address.
namespace explorer
{
enum EListingMode : kem::s32
{
    // The project root, folders and pages.
    ListFoldersAndPages = 0,
    // Pages and slide shows, and what holds a slide show.
    ListSlideShows = 1,
    // The root, folders and pages, and what is or holds a named anchor.
    ListNamedAnchors = 2,
    // The current page and its page elements, without table cells.
    ListPageOutline = 3,
};

// Whether the element is a folder or a page (what the site's tree is made of).
bool isFolderOrPage(const WebHierarchicalElement& element);

// Whether element is listed in mode; an element that is not is skipped with
// its whole subtree.
bool isListedInMode(const WebHierarchicalElement& element, kem::s32 mode);

// The item's text. The element browser shows one line: line feeds become
// spaces there.
kem::core::stringw itemLabel(const WebHierarchicalElement& element, bool oneLine);

// The pictures of the image list, by index: the project root, a page, a
// folder, a page template, then one per row r of the tool table at 4 + r.
inline constexpr kem::s32 pictureRoot = 0;
inline constexpr kem::s32 picturePage = 1;
inline constexpr kem::s32 pictureFolder = 2;
inline constexpr kem::s32 picturePageTemplate = 3;
inline constexpr kem::s32 pictureFirstTool = 4;
// The named bitmaps of the first four pictures; the element browser takes
// the alpha-channel forms of the root and the folder.
const char* basePictureName(kem::s32 index, bool elementBrowser);
// The picture of an element's item.
kem::s32 itemPicture(const WebHierarchicalElement& element);

// What a control offers the walk. Item handles are the toolkit's item ids.
class IExplorerItemSink
{
public:
    using Item = void*;
    virtual ~IExplorerItemSink() = default;
    // The item under which the walk puts the top element.
    virtual Item topParent() = 0;
    // Appends an item as the last child of parent.
    virtual Item appendItem(Item parent, const kem::core::stringw& label, kem::s32 picture) = 0;
    virtual void setExpanded(Item item, bool expanded) = 0;
    virtual void selectItem(Item item) = 0;
};

// The items one window lists and the state it keeps between refreshes: the
// mode, the elements the user collapsed (other than folders, whose state the
// project keeps) and the element the user picked last. Ids only, so nothing
// here keeps an element alive or points at a freed one.
class ExplorerListing
{
public:
    // foldersInProject: a folder's open state is the folder's own (the site
    // explorer); otherwise every element's is kept here (the element browser).
    explicit ExplorerListing(bool foldersInProject) : foldersInProject(foldersInProject) {}

    kem::s32 getMode() const { return mode; }
    void setMode(kem::s32 listingMode) { mode = listingMode; }

    // Forgets the items and lists top and everything below it that the mode
    // lists. top may be null: nothing is listed. True when the picked
    // element's item was selected.
    bool list(WebHierarchicalElement* top, IExplorerItemSink& sink, bool oneLineLabels);

    // The element of the item while it lies inside root; null otherwise, for
    // an item of no element, and without root.
    WebHierarchicalElement* findElementForItem(IExplorerItemSink::Item item, WebHierarchicalElement* root) const;
    // The first item listed for the element, or null.
    IExplorerItemSink::Item findItemForElement(const WebHierarchicalElement* element) const;
    std::size_t itemCount() const { return items.size(); }

    // The user collapsed or expanded the element's item.
    void noteExpanded(WebHierarchicalElement& element, bool expanded);
    bool isRememberedCollapsed(const WebHierarchicalElement& element) const;

    // The element the user picked last in this window (null: none).
    void notePicked(const WebHierarchicalElement* element);
    std::optional<kem::s32> getPickedId() const { return pickedId; }

private:
    struct SItem
    {
        kem::s32 elementId;
        IExplorerItemSink::Item item;
    };

    struct SOpenState
    {
        IExplorerItemSink::Item item;
        bool open;
    };

    void listElement(WebHierarchicalElement& element, IExplorerItemSink::Item parent, IExplorerItemSink& sink,
                     bool oneLineLabels, std::vector<SOpenState>& states, IExplorerItemSink::Item& picked);
    bool isOpen(const WebHierarchicalElement& element) const;

    bool foldersInProject;
    kem::s32 mode = ListFoldersAndPages;
    std::vector<SItem> items;
    std::vector<kem::s32> collapsedIds;
    std::optional<kem::s32> pickedId;
};
} // namespace explorer
