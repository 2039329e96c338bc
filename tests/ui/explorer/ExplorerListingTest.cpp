// What the site explorer and the element browser list of a project, in
// which order and under which labels and pictures, for each listing mode;
// where a dropped page or folder lands; and the order sorting gives.

#include "ui/explorer/ExplorerListing.h"
#include "elements/ElementTestSupport.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/site/WebDocument.h"
#include "model/site/WebFolder.h"
#include "model/tree/ElementClass.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/wx/WxText.h"
#include "support/Utf8Text.h"
#include "support/wx/WxTestGui.h"
#include "ui/explorer/ExplorerEdits.h"
#include "ui/palette/ToolPaletteEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace explorerlistingtest
{
namespace
{
using kem::core::stringw;

// Kinds whose own classes the element layer does not have yet: only their
// type codes matter here.
class FakeSlideShow : public ElementClass<FakeSlideShow, WebDocumentNode, ElementType::SlideShow>
{
    using ElementClass::ElementClass;
};
class FakeNamedAnchor : public ElementClass<FakeNamedAnchor, WebDocumentNode, ElementType::NamedAnchor>
{
    using ElementClass::ElementClass;
};
class FakeTableCell : public ElementClass<FakeTableCell, WebDocumentNode, ElementType::TableCell>
{
    using ElementClass::ElementClass;
};

// The items as a control would show them: one line each, indented by two
// spaces per level, "-" before a closed item that has children, "*" after
// the selected one.
class RecordingSink : public explorer::IExplorerItemSink
{
public:
    // The null handle stands for the level above the first row, which appendItem takes as depth 0.
    Item topParent() override { return nullptr; }
    // The returned handle is the number of rows after the push, which is the row's index plus one.
    // The first row therefore gets 1, so no row's handle can be mistaken for the null that means
    // no parent. The parent must have been appended earlier, because its stored depth gives the
    // new one: below a row of depth 0 the item gets depth 1. The picture number is ignored;
    // itemPicture is tested on its own.
    Item appendItem(Item parent, const stringw& label, kem::s32) override
    {
        const std::size_t depth = parent ? rows[index(parent)].depth + 1 : 0;
        // Rows start open and unselected, so a "-" or "*" in the outline proves that the listing
        // called setExpanded or selectItem for that row.
        rows.push_back({depth, utf8(label), true, false});
        return reinterpret_cast<Item>(rows.size());
    }
    void setExpanded(Item item, bool expanded) override { rows[index(item)].open = expanded; }
    void selectItem(Item item) override { rows[index(item)].selected = true; }

    // Rows come out in the order they were appended, not regrouped by parent. A listing that
    // appended a child after its parent's next sibling would therefore fail the comparison even
    // with the right depths.
    std::vector<std::string> outline() const
    {
        std::vector<std::string> lines;
        for (const SRow& row : rows)
            lines.push_back(std::string(2 * row.depth, ' ') + (row.open ? "" : "-") + row.label +
                            (row.selected ? "*" : ""));
        return lines;
    }

private:
    struct SRow
    {
        std::size_t depth;
        std::string label;
        bool open;
        bool selected;
    };
    // Undoes the plus one of appendItem. The handle must not be null, since 0 - 1 would wrap to a
    // huge index.
    static std::size_t index(Item item) { return reinterpret_cast<std::size_t>(item) - 1; }
    std::vector<SRow> rows;
};

// Gives up the reference that creation handed out, so that the tree alone keeps the element. The
// returned pointer is borrowed and good only while the element stays in the project. The cast is
// unchecked: the caller must name a class the element really has.
template <class T> T* made(WebHierarchicalElement* element)
{
    element->drop();
    return static_cast<T*>(element);
}

// A small site of every kind the modes tell apart.
struct Site
{
    // The order of creation is the order of the children, and the expected outlines and drop
    // results depend on it: the root holds Shows, Empty, index.html and Template1. The element
    // types have to be registered before the first createElementByType call.
    Site()
    {
        wxtest::ensureGui();
        registerModelElementTypes();
        registerPageElementTypes();
        // A whole path, so that the outlines also show that the root is labelled with its file
        // name alone.
        root->setFileName(u"/home/user/sites/My Site.qfdd");
        shows = made<WebFolder>(new WebFolder(root.get()));
        shows->setName(u"Shows");
        gallery = page(shows, u"gallery.html");
        // The only slide show of the site. Removing it is enough to leave the slide show mode with
        // nothing to list.
        slides = made<FakeSlideShow>(new FakeSlideShow(gallery));
        empty = made<WebFolder>(new WebFolder(root.get()));
        empty->setName(u"Empty");
        index = page(root.get(), u"index.html");
        image = made<WebDocumentNode>(createElementByType(ElementType::Image, index, nullptr));
        cell = made<FakeTableCell>(new FakeTableCell(index));
        // An image inside the cell, which no member points to. It must vanish from the page
        // outline together with the cell, although the image directly on the page is listed there.
        made<WebDocumentNode>(createElementByType(ElementType::Image, cell, nullptr));
        // The container lies between the page and the anchor, so the named anchor mode has to list
        // it too in order to reach the anchor.
        box = made<WebDocumentNode>(createElementByType(ElementType::ResponsiveContainer, index, nullptr));
        anchor = made<FakeNamedAnchor>(new FakeNamedAnchor(box));
        made<Diagram>(createElementByType(ElementType::StylePage, root.get(), nullptr))->setName(u"Template1");
    }

    // Static, so that tests can add further pages, which go behind the existing children of the
    // parent. The local variable hides the made template, which is why the reference is dropped by
    // hand here.
    static Diagram* page(WebHierarchicalElement* parent, const char16_t* name)
    {
        auto* made = static_cast<Diagram*>(createElementByType(ElementType::Page, parent, nullptr));
        made->drop();
        made->setName(name);
        return made;
    }

    // Builds a fresh listing per call, so no remembered closed state or picked element carries
    // over from one mode to the next. The page outline is listed as the element browser does it,
    // the other modes as the site explorer does. A null top stands for the root.
    std::vector<std::string> outline(kem::s32 mode, WebHierarchicalElement* top = nullptr, bool oneLine = false)
    {
        explorer::ExplorerListing listing(mode != explorer::ListPageOutline);
        listing.setMode(mode);
        RecordingSink sink;
        listing.list(top ? top : root.get(), sink, oneLine);
        return sink.outline();
    }

    // Labels of unnamed elements end in their HTML id, so expected texts are put together from the
    // element itself instead of fixed ids.
    std::string id(const WebHierarchicalElement* element) const { return utf8(element->getHTMLId()); }

    // Adopting takes over the reference from new, so the root needs no drop. It owns the tree that
    // the raw pointers below look into; they are borrowed and go stale once their element is
    // removed.
    kem::RefPtr<WebDocument> root = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    WebFolder* shows = nullptr;
    Diagram* gallery = nullptr;
    FakeSlideShow* slides = nullptr;
    WebFolder* empty = nullptr;
    Diagram* index = nullptr;
    WebDocumentNode* image = nullptr;
    FakeTableCell* cell = nullptr;
    WebDocumentNode* box = nullptr;
    FakeNamedAnchor* anchor = nullptr;
};

TEST(ExplorerListing, ListsWhatEachModeShows)
{
    Site site;
    // Closed but childless: the outlines below expect Empty without a "-", so a closed state shows
    // only on an item that has something to open.
    site.empty->setExpanded(false, nullptr);
    const struct
    {
        kem::s32 mode;
        // The slide show mode leaves out the folder Empty but keeps pages that hold no slide show,
        // such as index.html. The folder mode and the named anchor mode list Empty as well.
        std::vector<std::string> outline;
    } cases[] = {
        {explorer::ListFoldersAndPages,
         {"My Site.qfdd", "  Shows", "    gallery.html", "  Empty", "  index.html", "  Template1"}},
        {explorer::ListSlideShows,
         {"My Site.qfdd", "  Shows", "    gallery.html", "      Slideshow " + site.id(site.slides), "  index.html",
          "  Template1"}},
        {explorer::ListNamedAnchors,
         {"My Site.qfdd", "  Shows", "    gallery.html", "  Empty", "  index.html",
          "    Container Layout Container " + site.id(site.box), "      NamedAnchor " + site.id(site.anchor),
          "  Template1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(site.outline(c.mode), c.outline) << "mode " << c.mode;

    // The page outline starts at the page and leaves table cells out with
    // what they hold.
    EXPECT_EQ(site.outline(explorer::ListPageOutline, site.index),
              (std::vector<std::string>{"index.html", "  Image " + site.id(site.image),
                                        "  Container Layout Container " + site.id(site.box),
                                        "    NamedAnchor " + site.id(site.anchor)}));
}

TEST(ExplorerListing, ListsNothingWithoutASlideShowInSlideShowMode)
{
    Site site;
    site.slides->removeFromParent(nullptr);
    // Not even the root is listed, although the mode shows pages without a slide show as long as
    // the project has one somewhere.
    EXPECT_TRUE(site.outline(explorer::ListSlideShows).empty());
}

TEST(ExplorerListing, LabelsItems)
{
    Site site;
    auto* text = made<WebDocumentTextNode>(createElementByType(ElementType::TextNode, site.index, nullptr));
    // A name selects the root as the element to label, and a null name selects the text element.
    // One text element serves the whole table, so its content and container flag are set anew for
    // each case.
    const auto label = [&](const char16_t* name, const char16_t* content, bool container, bool oneLine)
    {
        if (name)
            site.root->setFileName(name);
        // insertText adds to what is there, so the text of the previous case has to go first.
        text->removeAllChildren();
        if (content)
            text->insertText(content, 0, nullptr);
        text->setAcceptsDraggedLayoutChildren(container);
        return utf8(explorer::itemLabel(name ? static_cast<WebHierarchicalElement&>(*site.root) : *text, oneLine));
    };
    const std::string textId = site.id(text);
    // The name of the root starts after the last separator, slash or backslash: "a\b/c.qfdd" gives
    // "c.qfdd". A text of up to 15 characters is quoted whole; the 16 of "exactly sixteen!" are
    // cut to the first 15 and "...". An empty text falls back to the id. The container flag
    // changes the kind's name but not the quoted part.
    const struct
    {
        const char16_t* rootName;
        const char16_t* text;
        bool container;
        bool oneLine;
        std::string label;
    } cases[] = {
        {u"/home/user/My Site.qfdd", nullptr, false, false, "My Site.qfdd"},
        {u"C:\\Sites\\old.qfdd", nullptr, false, false, "old.qfdd"},
        {u"a\\b/c.qfdd", nullptr, false, false, "c.qfdd"},
        {u"", nullptr, false, false, "Unsaved Website"},
        {nullptr, u"", false, false, "Text " + textId},
        {nullptr, u"", true, false, "Text Layout Container " + textId},
        {nullptr, u"exactly fifteen", false, false, "Text \"exactly fifteen\""},
        {nullptr, u"exactly sixteen!", false, false, "Text \"exactly sixteen...\""},
        {nullptr, u"Hi", true, false, "Text Layout Container \"Hi\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(label(c.rootName, c.text, c.container, c.oneLine), c.label)
            << (c.rootName ? utf8(c.rootName) : utf8(c.text));

    // Names are shown as they are; the element browser keeps to one line.
    site.shows->setName(u"two\nlines");
    EXPECT_EQ(utf8(explorer::itemLabel(*site.shows, false)), "two\nlines");
    EXPECT_EQ(utf8(explorer::itemLabel(*site.shows, true)), "two lines");
    site.index->setName(u"");
    // A find from the end that may only match at position 0 is a test for a prefix. The rest of
    // the label is left open; what counts is that a page without a name still gets a label.
    EXPECT_EQ(utf8(explorer::itemLabel(*site.index, false)).rfind("Page ", 0), 0u);
}

// A tool's picture number is pictureFirstTool plus its row in the palette table, so a code found
// in row 2 gives pictureFirstTool + 2. The first row with the code wins. Looking the row up keeps
// the expectations right when tools are inserted or moved.
kem::s32 toolPicture(ElementTypeCode code)
{
    for (kem::u32 row = 0; row < toolPaletteRowCount(); ++row)
        if (getToolPaletteEntries()[row].typeCode == code)
            return explorer::pictureFirstTool + static_cast<kem::s32>(row);
    // ADD_FAILURE records the failure without leaving the function, so a value must still be
    // returned.
    ADD_FAILURE() << "no tool row of the code";
    return -1;
}

TEST(ExplorerListing, PicturesByKind)
{
    Site site;
    auto* text = made<WebDocumentNode>(createElementByType(ElementType::TextNode, site.index, nullptr));
    // Of the same kind as the element above. Only the layout flag set next tells them apart, and
    // it must switch the picture to that of the bordered text tool.
    auto* container = made<WebDocumentNode>(createElementByType(ElementType::TextNode, site.index, nullptr));
    container->setAcceptsDraggedLayoutChildren(true);
    auto* shape = made<WebDocumentNode>(createElementByType(ElementType::Shape, site.index, nullptr));
    auto* responsive = made<Diagram>(createElementByType(ElementType::ResponsivePage, site.root.get(), nullptr));
    // Elements without a tool row get the root's picture as the fallback, so pictureRoot in the
    // last two cases does not mean that they are treated as a root.
    const struct
    {
        const WebHierarchicalElement* element;
        kem::s32 picture;
    } cases[] = {
        {site.root.get(), explorer::pictureRoot},
        {site.shows, explorer::pictureFolder},
        {site.index, explorer::picturePage},
        {responsive, explorer::picturePage},
        {site.root->findFirstOfType(ElementType::StylePage, false), explorer::picturePageTemplate},
        {text, toolPicture(ElementType::TextNode)},
        {container, toolPicture(ElementType::BorderedText)},
        {site.image, toolPicture(ElementType::Image)},
        // No tool inserts a plain shape, a slide show or a table cell.
        {shape, explorer::pictureRoot},
        {site.cell, explorer::pictureRoot},
    };
    for (const auto& c : cases)
        EXPECT_EQ(explorer::itemPicture(*c.element), c.picture) << utf8(explorer::itemLabel(*c.element, true));
}

// The site explorer takes a folder's open state from the project and keeps
// the others' for itself, as the element browser keeps every one; the
// element picked last is selected again.
TEST(ExplorerListing, KeepsOpenStatesAndThePickedElement)
{
    Site site;
    // The folder is closed in the project itself, while the page below is closed only in the
    // listing. Both must come out with a "-".
    site.shows->setExpanded(false, nullptr);
    explorer::ExplorerListing tree(true);
    tree.noteExpanded(*site.index, false);
    // The pick is noted before the items exist; list has to select the matching row when it
    // appends it.
    tree.notePicked(site.gallery);
    tree.setMode(explorer::ListSlideShows);
    RecordingSink sink;
    tree.list(site.root.get(), sink, false);
    // The rows below the closed folder Shows are still appended, and the picked page among them is
    // selected. The page index.html is marked closed although this mode lists nothing beneath it.
    EXPECT_EQ(sink.outline(),
              (std::vector<std::string>{"My Site.qfdd", "  -Shows", "    gallery.html*",
                                        "      Slideshow " + site.id(site.slides), "  -index.html", "  Template1"}));

    tree.noteExpanded(*site.shows, true);
    EXPECT_TRUE(site.shows->isExpanded());

    explorer::ExplorerListing browser(false);
    // A listing made with false keeps even a folder's state to itself, so the project's folder
    // must stay open.
    browser.noteExpanded(*site.shows, false);
    EXPECT_TRUE(site.shows->isExpanded());
    EXPECT_TRUE(browser.isRememberedCollapsed(*site.shows));
    // The second note of the same closed state must not pile up: a single opening afterwards has
    // to clear it.
    browser.noteExpanded(*site.shows, false);
    browser.noteExpanded(*site.shows, true);
    EXPECT_FALSE(browser.isRememberedCollapsed(*site.shows));
}

// An item whose element left the project resolves to nothing, without the
// element's memory being looked at.
TEST(ExplorerListing, ItemsOfRemovedElementsResolveToNothing)
{
    Site site;
    explorer::ExplorerListing listing(true);
    RecordingSink sink;
    listing.list(site.root.get(), sink, false);
    const explorer::IExplorerItemSink::Item item = listing.findItemForElement(site.gallery);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(listing.findElementForItem(item, site.root.get()), site.gallery);
    // The tree held the page, so site.gallery may dangle from here on. The checks below use only
    // the item.
    site.gallery->removeFromParent(nullptr);
    EXPECT_EQ(listing.findElementForItem(item, site.root.get()), nullptr);
    EXPECT_EQ(listing.findElementForItem(item, nullptr), nullptr);
}

TEST(ExplorerEdits, DecidesWhereADropLands)
{
    using explorer::EDropAction;
    Site site;
    // The added pages and the folder go to the end of their parents. In Shows, news.html therefore
    // directly follows gallery.html, which the cases about neighbouring pages rely on.
    Diagram* about = Site::page(site.root.get(), u"about.html");
    Diagram* news = Site::page(site.shows, u"news.html");
    WebFolder* inner = made<WebFolder>(new WebFolder(site.shows));
    // A page lands after a target page, and in a target folder. Where the move would change
    // nothing, as with news.html dropped on the gallery.html just before it, the action is None. A
    // drop onto the folder that already holds the page takes it out to that folder's parent; the
    // root has no parent, so there it is None. With None the new parent is null.
    inner->setName(u"Inner");
    // Children of the root: Shows, Empty, index.html, Template1, about.html.
    const struct
    {
        const char* name;
        WebHierarchicalElement* moved;
        WebHierarchicalElement* target;
        EDropAction action;
        WebHierarchicalElement* newParent;
    } cases[] = {
        {"page after a page elsewhere", news, site.index, EDropAction::AfterTarget, site.root.get()},
        {"page after the page before it", site.index, site.empty, EDropAction::IntoTarget, site.empty},
        {"page onto the page just before it", news, site.gallery, EDropAction::None, nullptr},
        {"page onto the page after it", site.gallery, news, EDropAction::AfterTarget, site.shows},
        {"folder after a page", site.empty, about, EDropAction::AfterTarget, site.root.get()},
        {"page onto its own folder", news, site.shows, EDropAction::OutOfFolder, site.root.get()},
        {"page onto another folder", about, site.empty, EDropAction::IntoTarget, site.empty},
        {"page onto the root it is in", about, site.root.get(), EDropAction::None, nullptr},
        {"page onto the root", news, site.root.get(), EDropAction::IntoTarget, site.root.get()},
        {"folder into its own subfolder", site.shows, inner, EDropAction::None, nullptr},
        {"folder onto a page inside it", site.shows, news, EDropAction::None, nullptr},
        {"onto itself", site.index, site.index, EDropAction::None, nullptr},
        {"onto a page element", about, site.image, EDropAction::None, nullptr},
        {"nothing dragged", nullptr, site.index, EDropAction::None, nullptr},
        {"dropped on no item", site.index, nullptr, EDropAction::None, nullptr},
    };
    for (const auto& c : cases)
    {
        // decideDrop only decides and moves nothing, so the cases can share one site in any order.
        const explorer::SDropDecision decision = explorer::decideDrop(c.moved, c.target);
        EXPECT_EQ(decision.action, c.action) << c.name;
        EXPECT_EQ(decision.newParent, c.newParent) << c.name;
    }
}

// Two pages of one published name in one folder would write one file.
TEST(ExplorerEdits, RefusesADropBesideAPageOfTheSameName)
{
    using explorer::EDropAction;
    Site site;
    // Differs from the root's index.html only in case, as the folder "shows" below does from
    // "Shows". The names must count as equal all the same.
    Diagram* other = Site::page(site.shows, u"Index.html");
    WebFolder* twin = made<WebFolder>(new WebFolder(site.empty));
    twin->setName(u"shows");
    // The first three cases bring the page into the root by the three possible actions: after a
    // page, into the target and out of its folder. The clash has to be found in the parent where
    // the page would land, not in the one it leaves.
    const struct
    {
        const char* name;
        WebHierarchicalElement* moved;
        WebHierarchicalElement* target;
    } cases[] = {
        {"after a page of the root", other, site.index},
        {"into the root", other, site.root.get()},
        {"out of its folder", other, site.shows},
        {"a folder beside its namesake", twin, site.root.get()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(explorer::decideDrop(c.moved, c.target).action, EDropAction::None) << c.name;
    // Beside a page of another name it still moves.
    other->setName(u"other.html");
    EXPECT_EQ(explorer::decideDrop(other, site.index).action, EDropAction::AfterTarget);
}

// Lists direct children only, in tree order. An element without a name gives an empty string,
// which is how the image shows up in the sorting test.
std::vector<std::string> childNames(const WebHierarchicalElement& parent)
{
    std::vector<std::string> names;
    for (const WebHierarchicalElement* child : parent.getChildren())
        names.push_back(utf8(child->getName()));
    return names;
}

TEST(ExplorerEdits, MovesAPageAfterAnotherInOneUndoStep)
{
    Site site;
    Diagram* news = Site::page(site.shows, u"news.html");
    UndoManager* undo = UndoManager::get(true);
    {
        // The step ends with the block, so the count of steps below is taken after it is closed.
        UndoManager::ScopedUndoStep step(undo);
        EXPECT_TRUE(explorer::applyDrop(news, site.index, undo));
    }
    // The page goes right behind its target, before Template1, and not to the end of the root.
    EXPECT_EQ(childNames(*site.root),
              (std::vector<std::string>{"Shows", "Empty", "index.html", "news.html", "Template1"}));
    EXPECT_EQ(childNames(*site.shows), std::vector<std::string>{"gallery.html"});
    EXPECT_EQ(undo->getUndoSteps().size(), 1u);
    // One undo must take back both the removal from Shows and the insertion into the root, and
    // restore the old place behind gallery.html.
    undo->undo();
    EXPECT_EQ(childNames(*site.shows), (std::vector<std::string>{"gallery.html", "news.html"}));
    // The manager is a shared instance, so it is destroyed to keep this test's steps out of the
    // next one.
    UndoManager::destroyInstance();
}

TEST(ExplorerEdits, SortsNamesByCodeUnitsUpperCaseFirst)
{
    // Code units put "Zeta" before "alpha", since Z is 0x5A and a is 0x61. Descending order turns
    // the names round, but the nameless image stays in front both times. The subfolder is expected
    // in order too, as sorting goes down into it.
    const struct
    {
        bool ascending;
        std::vector<std::string> level;
        std::vector<std::string> subfolder;
    } cases[] = {
        {true, {"", "Beta", "Sub", "Zeta", "alpha"}, {"Beta", "beta"}},
        {false, {"", "alpha", "Zeta", "Sub", "Beta"}, {"beta", "Beta"}},
    };
    for (const auto& c : cases)
    {
        // Sorting changes the tree, so each direction starts from a new site in the same unsorted
        // order.
        Site site;
        for (const char16_t* name : {u"Zeta", u"alpha"})
            Site::page(site.empty, name);
        // A page element keeps its place before the pages and folders.
        made<WebDocumentNode>(createElementByType(ElementType::Image, site.empty, nullptr));
        WebFolder* folder = made<WebFolder>(new WebFolder(site.empty));
        folder->setName(u"Sub");
        Site::page(site.empty, u"Beta");
        Site::page(folder, u"beta");
        Site::page(folder, u"Beta");
        UndoManager* undo = UndoManager::get(true);
        {
            UndoManager::ScopedUndoStep step(undo);
            explorer::sortChildDocuments(*site.empty, c.ascending, undo);
        }
        EXPECT_EQ(childNames(*site.empty), c.level) << c.ascending;
        EXPECT_EQ(childNames(*folder), c.subfolder) << c.ascending;
        UndoManager::destroyInstance();
    }
    // When one name is the beginning of the other, the shorter comes first.
    EXPECT_TRUE(explorer::sortsBefore(u"Be", u"Beta", true));
    // Equal names are not before each other; a sort needs this strict order to work correctly.
    EXPECT_FALSE(explorer::sortsBefore(u"Beta", u"Beta", true));
    // In UTF-16 the second character starts with the surrogate 0xD83D, which is greater than 0xE9.
    EXPECT_TRUE(explorer::sortsBefore(u"\u00e9", u"\U0001F600", true));
}

// A level already in order is left alone; its subfolders are still sorted,
// in the same step.
TEST(ExplorerEdits, SortingALevelInOrderSortsOnlyItsSubfolders)
{
    Site site;
    WebFolder* first = made<WebFolder>(new WebFolder(site.empty));
    first->setName(u"A");
    Site::page(site.empty, u"c");
    for (const char16_t* name : {u"b", u"a"})
        Site::page(first, name);
    UndoManager* undo = UndoManager::get(true);
    {
        UndoManager::ScopedUndoStep step(undo);
        explorer::sortChildDocuments(*site.empty, true, undo);
    }
    EXPECT_EQ(childNames(*first), (std::vector<std::string>{"a", "b"}));
    // An assertion that ends the test, because the undo below makes sense only if exactly one step
    // was recorded.
    ASSERT_EQ(undo->getUndoSteps().size(), 1u);
    undo->undo();
    EXPECT_EQ(childNames(*site.empty), (std::vector<std::string>{"A", "c"}));
    EXPECT_EQ(childNames(*first), (std::vector<std::string>{"b", "a"}));
    // Brings back the sorted state. Without it the subfolder would still be b, a, and the next
    // sort would have something to do.
    undo->redo();
    // Everything in order: no step at all.
    {
        UndoManager::ScopedUndoStep step(undo);
        explorer::sortChildDocuments(*site.empty, true, undo);
    }
    // The one step is the redone one; a scope in which nothing changed must not add an empty step.
    EXPECT_EQ(undo->getUndoSteps().size(), 1u);
    UndoManager::destroyInstance();
}
} // namespace

} // namespace explorerlistingtest
