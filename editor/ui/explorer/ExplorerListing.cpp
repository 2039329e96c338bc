/*
 * Walks the project tree, or one page, and hands a control the items to show through a sink that
 * hides the toolkit. The walk records an id and a handle per item, and later lookups in both
 * directions go through those pairs, so a handle is good until the next call of list. Open states
 * and the picked item are gathered on the way and applied after the walk. What the user collapses
 * or picks is reported back by the windows and steers the next listing.
 */
#include "ui/explorer/ExplorerListing.h"

#include "core/text/UiTexts.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/site/WebFolder.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/WebHierarchicalElement.h"
#include "ui/palette/ToolPaletteEntries.h"

#include <algorithm>

namespace explorer
{
namespace
{
using kem::core::stringw;

constexpr kem::u32 quotedTextLength = 15;

// The label is the last part of a path: a/b/site has its last slash at 3, so 8 - 3 - 1 = 4
// characters from index 4 give site. A backslash counts only when there is no slash at all.
stringw rootLabel(const stringw& name)
{
    if (name.empty())
        return stringw(kem::texts::sUntitledDocument);
    kem::s32 cut = name.findLast(u'/');
    if (cut < 0)
        cut = name.findLast(u'\\');
    return cut < 0 ? name : name.subString(cut + 1, static_cast<kem::s32>(name.size()) - cut - 1);
}

// A layout container is a rich text element (or a shape) that takes
// dragged children.
bool takesChildren(const WebHierarchicalElement& element)
{
    return element.acceptsDraggedChild(ElementType::Unknown);
}

// Builds the kind's display name followed by the quoted text, or by the HTML id where there is no
// text to quote. Text containers also get the bordered area's tool name in between.
stringw unnamedElementLabel(const WebHierarchicalElement& element)
{
    stringw label(getElementTypeDisplayName(element.getType()));
    label.append(u' ');
    if (element.isOfType(ElementType::TextNode))
    {
        if (takesChildren(element))
        {
            label.append(kem::texts::sToolNameBorderedArea);
            label.append(u' ');
        }
        const auto& text = static_cast<const WebDocumentTextNode&>(element);
        const stringw content = text.getTextLength() > 0 ? text.getText() : stringw();
        if (!content.empty())
        {
            label.append(u'"');
            // A text of 20 units shows its first 15 and three dots; one of exactly 15 is shown
            // whole.
            label.append(content.c_str(), std::min(content.size(), quotedTextLength));
            if (content.size() > quotedTextLength)
                label.append(u"...");
            label.append(u'"');
            return label;
        }
    }
    label.append(element.getHTMLId());
    return label;
}

kem::s32 toolPictureOf(ElementTypeCode code)
{
    const kem::core::array<SToolbarPaletteEntry>& rows = getToolPaletteEntries();
    // Row 5 has picture 4 + 5 = 9. The first row with the code wins, and a code without a row
    // falls back to the root's picture.
    for (kem::u32 row = 0; row < toolPaletteRowCount(); ++row)
        if (rows[row].typeCode == code)
            return pictureFirstTool + static_cast<kem::s32>(row);
    return pictureRoot;
}
} // namespace

bool isFolderOrPage(const WebHierarchicalElement& element)
{
    return element.isOfType(ElementType::Folder) || element.isOfType(ElementType::Page);
}

bool isListedInMode(const WebHierarchicalElement& element, kem::s32 mode)
{
    auto& searched = const_cast<WebHierarchicalElement&>(element);
    switch (mode)
    {
    case ListFoldersAndPages:
        return element.isOfType(ElementType::Document) || isFolderOrPage(element);
    case ListSlideShows:
        // The walk goes no deeper than an unlisted element, so whatever holds a slide show must be
        // listed for the show to be reached. A folder without one drops out together with its
        // pages.
        return element.isOfType(ElementType::Page) || element.isOfType(ElementType::SlideShow) ||
               searched.findFirstOfType(ElementType::SlideShow, true) != nullptr;
    case ListNamedAnchors:
        return element.isOfType(ElementType::Document) || isFolderOrPage(element) ||
               searched.findFirstOfType(ElementType::NamedAnchor, true) != nullptr;
    case ListPageOutline:
        // What lies inside a table cell is left out along with the cell.
        return element.isOfType(ElementType::DocumentNode) && !element.isOfType(ElementType::TableCell);
    default:
        return false;
    }
}

stringw itemLabel(const WebHierarchicalElement& element, bool oneLine)
{
    const stringw& name = element.getName();
    stringw label;
    if (element.getType() == ElementType::Document)
        label = rootLabel(name);
    else if (name.empty() && element.isOfType(ElementType::DocumentNode))
        label = unnamedElementLabel(element);
    else
        label = name;
    if (oneLine)
        label.replaceAll(stringw(u"\n"), stringw(u" "));
    return label;
}

// Has names for indexes 0 to 3; the later pictures take theirs from the tool rows.
const char* basePictureName(kem::s32 index, bool elementBrowser)
{
    switch (index)
    {
    case pictureRoot:
        return elementBrowser ? "png_documentroot" : "documentroot";
    case picturePage:
        return "htmlpage";
    case pictureFolder:
        return elementBrowser ? "png_folder" : "folder";
    case picturePageTemplate:
        return "htmlpagestyle";
    default:
        return "";
    }
}

kem::s32 itemPicture(const WebHierarchicalElement& element)
{
    const ElementTypeCode type = element.getType();
    switch (type)
    {
    case ElementType::Folder:
        return pictureFolder;
    case ElementType::Page:
    case ElementType::ResponsivePage:
        return picturePage;
    case ElementType::StylePage:
        return picturePageTemplate;
    case ElementType::TextNode:
        // A container shows the bordered text's picture whether it is a text or a shape.
        return toolPictureOf(takesChildren(element) ? ElementType::BorderedText : ElementType::TextNode);
    case ElementType::Shape:
    case ElementType::FlexibleShape:
        return toolPictureOf(takesChildren(element) ? ElementType::BorderedText : ElementType::Shape2);
    default:
        return toolPictureOf(type);
    }
}

bool ExplorerListing::list(WebHierarchicalElement* top, IExplorerItemSink& sink, bool oneLineLabels)
{
    // Cleared even when top is null, so handles of the previous listing resolve to nothing.
    items.clear();
    if (!top)
        return false;
    std::vector<SOpenState> states;
    IExplorerItemSink::Item picked = nullptr;
    listElement(*top, sink.topParent(), sink, oneLineLabels, states, picked);
    // Parents first: a tree list opens no row under a closed one.
    for (const SOpenState& state : states)
        sink.setExpanded(state.item, state.open);
    if (picked)
        sink.selectItem(picked);
    return picked != nullptr;
}

// Appends an item before visiting its children, which gives them a valid parent handle and puts
// the states in parents-first order.
void ExplorerListing::listElement(WebHierarchicalElement& element, IExplorerItemSink::Item parent,
                                  IExplorerItemSink& sink, bool oneLineLabels, std::vector<SOpenState>& states,
                                  IExplorerItemSink::Item& picked)
{
    if (!isListedInMode(element, mode))
        return;
    IExplorerItemSink::Item item = sink.appendItem(parent, itemLabel(element, oneLineLabels), itemPicture(element));
    items.push_back({element.getId(), item});
    // Counts all children, also those the mode leaves out, so a state may be set on an item that
    // shows none below it.
    if (!element.getChildren().empty())
        states.push_back({item, isOpen(element)});
    if (pickedId && *pickedId == element.getId())
        picked = item;
    for (WebHierarchicalElement* child : element.getChildren())
        listElement(*child, item, sink, oneLineLabels, states, picked);
}

bool ExplorerListing::isOpen(const WebHierarchicalElement& element) const
{
    if (foldersInProject && element.getType() == ElementType::Folder)
        return static_cast<const WebFolder&>(element).isExpanded();
    // Anything not remembered as collapsed is open, so new elements start expanded.
    return !isRememberedCollapsed(element);
}

WebHierarchicalElement* ExplorerListing::findElementForItem(IExplorerItemSink::Item item,
                                                            WebHierarchicalElement* root) const
{
    if (!root)
        return nullptr;
    for (const SItem& listed : items)
        if (listed.item == item)
            return root->findById(listed.elementId, true);
    return nullptr;
}

IExplorerItemSink::Item ExplorerListing::findItemForElement(const WebHierarchicalElement* element) const
{
    if (!element)
        return nullptr;
    for (const SItem& listed : items)
        if (listed.elementId == element->getId())
            return listed.item;
    return nullptr;
}

void ExplorerListing::noteExpanded(WebHierarchicalElement& element, bool expanded)
{
    if (foldersInProject && element.getType() == ElementType::Folder)
    {
        // A view setting the project file keeps, never an undo step.
        static_cast<WebFolder&>(element).setExpanded(expanded, nullptr);
        return;
    }
    // An id stands in the list at most once: collapsing twice adds nothing, and one expansion
    // erases it.
    const auto found = std::find(collapsedIds.begin(), collapsedIds.end(), element.getId());
    if (expanded && found != collapsedIds.end())
        collapsedIds.erase(found);
    else if (!expanded && found == collapsedIds.end())
        collapsedIds.push_back(element.getId());
}

bool ExplorerListing::isRememberedCollapsed(const WebHierarchicalElement& element) const
{
    return std::find(collapsedIds.begin(), collapsedIds.end(), element.getId()) != collapsedIds.end();
}

void ExplorerListing::notePicked(const WebHierarchicalElement* element)
{
    // Null clears the pick, and the next call of list then selects no item.
    pickedId = element ? std::optional<kem::s32>(element->getId()) : std::nullopt;
}
} // namespace explorer
