// The site explorer and the element browser on the test's display, driven
// through the X server as a user drives them: a click picks, a drag with
// the mouse moves a page, a typed name renames, the Delete key removes.

#include "ui/PageEditorTestSupport.h"

#include "model/site/WebFolder.h"
#include "render/wx/WxText.h"
#include "support/Utf8Text.h"
#include "support/wx/MenuLines.h"
#include "ui/explorer/DocGraphExplorer.h"
#include "ui/explorer/DocGraphExplorer_TreeListBased.h"
#include "ui/explorer/ExplorerListing.h"
#include "ui/explorer/ExplorerWindowSupport.h"

#include <wx/dataview.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

namespace docgraphexplorertest
{
using editortest::EditorFixture;
using editortest::settle;
using editortest::settleUntil;

namespace
{
std::vector<std::string> childNames(const WebHierarchicalElement& parent)
{
    std::vector<std::string> names;
    for (const WebHierarchicalElement* child : parent.getChildren())
        names.push_back(utf8(child->getName()));
    return names;
}

// A site of two folders and four pages, shown by the fake main window, with
// the explorer or the browser filling a window.
class Explorers : public EditorFixture
{
protected:
    Explorers()
    {
        site.site->setFileName(u"/tmp/Trees.qfdd");
        folder = static_cast<WebFolder*>(site.site->addFolder(nullptr, nullptr));
        folder->setName(u"Folder");
        about = page(site.site.get(), u"about.html");
        news = page(folder, u"news.html");
        contact = page(folder, u"contact.html");
        image = site.box(10, 10, 50, 50, 0xff0000ff);
        host.document = site.site.get();
        host.currentPage = site.page;
    }

    static Diagram* page(WebHierarchicalElement* parent, const char16_t* name)
    {
        auto* made = static_cast<Diagram*>(createElementByType(ElementType::Page, parent, nullptr));
        made->drop();
        made->setName(name);
        return made;
    }

    template <class Window> Window* showIn(Window* window)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(window, 1, wxEXPAND);
        frame->SetSizer(sizer);
        show();
        frame->Layout();
        settle();
        return window;
    }

    DocGraphExplorer* openTree(bool selectionOnly = false)
    {
        makeFrame(300, 400);
        return tree = showIn(new DocGraphExplorer(frame, selectionOnly, false, true));
    }

    DocGraphExplorer_TreeListBased* openBrowser()
    {
        makeFrame(300, 400);
        browser = new DocGraphExplorer_TreeListBased(frame, true, true, false);
        browser->setMode(explorer::ListPageOutline);
        browser->setForwardSelection(true);
        return showIn(browser);
    }

    // The middle of the item's label on the screen.
    wxPoint screenPointOf(const WebHierarchicalElement* element)
    {
        wxRect rect;
        EXPECT_TRUE(tree->GetBoundingRect(tree->itemOf(element), rect, true));
        return tree->ClientToScreen(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    }

    void movePointer(wxPoint screen)
    {
        XTestFakeMotionEvent(X.get(), -1, screen.x, screen.y, CurrentTime);
        XSync(X.get(), False);
        settle();
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(X.get(), 1, down ? True : False, CurrentTime);
        XSync(X.get(), False);
        settle();
    }
    void clickAt(wxPoint screen)
    {
        movePointer(screen + wxPoint(1, 0));
        movePointer(screen);
        button(true);
        button(false);
    }

    xprogram::XConnection X;
    WebFolder* folder = nullptr;
    Diagram* about = nullptr;
    Diagram* news = nullptr;
    Diagram* contact = nullptr;
    WebDocumentNode* image = nullptr;
    DocGraphExplorer* tree = nullptr;
    DocGraphExplorer_TreeListBased* browser = nullptr;
};

std::vector<std::string> treeLabels(wxTreeCtrl& tree, wxTreeItemId item, int depth = 0)
{
    std::vector<std::string> lines{std::string(2 * depth, ' ') + tree.GetItemText(item).utf8_string()};
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
    {
        const std::vector<std::string> below = treeLabels(tree, child, depth + 1);
        lines.insert(lines.end(), below.begin(), below.end());
    }
    return lines;
}

std::vector<std::string> listLabels(wxTreeListCtrl& list, wxTreeListItem item, int depth = 0)
{
    std::vector<std::string> lines;
    for (wxTreeListItem child = list.GetFirstChild(item); child.IsOk(); child = list.GetNextSibling(child))
    {
        lines.push_back(std::string(2 * depth, ' ') + list.GetItemText(child).utf8_string());
        const std::vector<std::string> below = listLabels(list, child, depth + 1);
        lines.insert(lines.end(), below.begin(), below.end());
    }
    return lines;
}
} // namespace

TEST_F(Explorers, BothTreesListTheProject)
{
    openTree();
    EXPECT_EQ(treeLabels(*tree, tree->GetRootItem()),
              (std::vector<std::string>{"Trees.qfdd", "  index.html", "  Folder", "    news.html", "    contact.html",
                                        "  about.html"}));
    EXPECT_EQ(tree->GetItemImage(tree->itemOf(folder)), explorer::pictureFolder);
    EXPECT_TRUE(tree->IsExpanded(tree->GetRootItem()));
    EXPECT_EQ(tree->GetName(), "DocGraphExplorer");
    frame->Destroy();
    frame = nullptr;
    settle();

    openBrowser();
    EXPECT_EQ(listLabels(*browser, browser->GetRootItem()),
              (std::vector<std::string>{"index.html", "  Container Layout Container " + utf8(image->getHTMLId())}));
    EXPECT_EQ(browser->GetName(), "DocGraphExplorer_TreeListBased");
    EXPECT_EQ(browser->GetColumnCount(), 1u);
}

// A click on an item makes its element the main window's selection, except
// in a picker; the element browser picks for the main window although it
// only picks.
TEST_F(Explorers, APickReachesTheMainWindowOutsideAPicker)
{
    for (const bool selectionOnly : {false, true})
    {
        openTree(selectionOnly);
        // The top item is no exception, though the control selects a new
        // one by itself.
        clickAt(screenPointOf(site.site.get()));
        EXPECT_EQ(host.selected.get(), selectionOnly ? nullptr : site.site.get()) << selectionOnly;
        clickAt(screenPointOf(about));
        EXPECT_TRUE(settleUntil([&] { return tree->getSelectedElement() == about; })) << selectionOnly;
        EXPECT_EQ(host.selected.get(), selectionOnly ? nullptr : about) << selectionOnly;
        host.clear();
        frame->Destroy();
        frame = nullptr;
        settle();
    }

    openBrowser();
    wxDataViewCtrl* view = browser->GetDataView();
    const wxRect row = view->GetItemRect(wxDataViewItem(browser->itemOf(image).GetID()));
    ASSERT_FALSE(row.IsEmpty());
    clickAt(view->GetMainWindow()->ClientToScreen(row.GetPosition() + wxSize(row.width / 2, row.height / 2)));
    EXPECT_TRUE(settleUntil([&] { return host.selected.get() == image; }));
}

// The tree shows the name the project keeps: a name another page of the
// folder has is refused and the old one comes back; a free one is taken,
// in one undo step.
TEST_F(Explorers, ARenameToAClashingNameIsRefused)
{
    const struct
    {
        const char* typed;
        const char* kept;
        std::size_t steps;
    } cases[] = {
        {"contact.html", "news.html", 0},
        {"Contact.html", "news.html", 0},
        {"latest.html", "latest.html", 1},
    };
    openTree();
    for (const auto& c : cases)
    {
        news->setName(u"news.html");
        tree->refreshTree();
        const wxTreeItemId item = tree->itemOf(news);
        tree->SelectItem(item);
        wxTextCtrl* field = tree->EditLabel(item);
        ASSERT_NE(field, nullptr) << c.typed;
        settle();
        field->SetValue(wxString::FromUTF8(c.typed));
        tree->EndEditLabel(item, false);
        settle();
        EXPECT_EQ(utf8(news->getName()), c.kept) << c.typed;
        EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), c.steps) << c.typed;
        UndoManager::get(true)->clear();
        tree->refreshTree();
        EXPECT_EQ(tree->GetItemText(tree->itemOf(news)).utf8_string(), c.kept) << c.typed;
    }
    // Only pages and folders are renamed.
    EXPECT_EQ(tree->EditLabel(tree->GetRootItem()), nullptr);
}

// A page or folder name longer than a file system holds is refused where it
// is typed, and the user is told why; the old name stays.
TEST_F(Explorers, ANameNoFileSystemHoldsIsRefusedWithAMessage)
{
    editortest::NotingViewDialogs told;
    ScopedRegistration<IViewDialogs> registered{viewDialogsSlot, &told};
    openTree();
    for (WebHierarchicalElement* named : std::initializer_list<WebHierarchicalElement*>{news, folder})
    {
        const std::string before = utf8(named->getName());
        const wxTreeItemId item = tree->itemOf(named);
        tree->SelectItem(item);
        wxTextCtrl* field = tree->EditLabel(item);
        ASSERT_NE(field, nullptr) << before;
        settle();
        field->SetValue(wxString(10000, 'n'));
        tree->EndEditLabel(item, false);
        settle();
        EXPECT_EQ(utf8(named->getName()), before);
        EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), 0u) << before;
        ASSERT_EQ(told.messages.size(), 1u) << before;
        EXPECT_EQ(told.messages[0], "This name is too long: no file system can hold a file or folder of that name. "
                                    "Please choose a shorter name.");
        told.messages.clear();
    }
}

// A drag with the mouse from one page onto another puts it right after
// that page, in the other's folder, as one undo step.
TEST_F(Explorers, ADragMovesAPageAfterAnotherPage)
{
    openTree();
    const wxPoint from = screenPointOf(about);
    const wxPoint to = screenPointOf(news);
    movePointer(from);
    button(true);
    for (int step = 1; step <= 8; ++step)
        movePointer(from + (to - from) * step / 8);
    button(false);
    EXPECT_TRUE(settleUntil([&] { return about->getParent() == folder; }));
    EXPECT_EQ(childNames(*folder), (std::vector<std::string>{"news.html", "about.html", "contact.html"}));
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), 1u);
    EXPECT_TRUE(settleUntil([&] { return host.viewUpdates == 1; }));

    UndoManager::get(true)->undo();
    EXPECT_EQ(childNames(*site.site), (std::vector<std::string>{"index.html", "Folder", "about.html"}));
}

// The Delete key in the element browser removes the selected item, a page
// element or the page itself, each in one undo step; the project root is
// never removed.
TEST_F(Explorers, DeleteInTheBrowserRemovesTheSelectedElementOrThePageInOneStep)
{
    openBrowser();
    const auto pressDelete = [&](const WebHierarchicalElement* element)
    {
        browser->Select(browser->itemOf(element));
        browser->GetDataView()->SetFocus();
        settle();
        X.typeKeys({}, XK_Delete);
        settle();
    };
    pressDelete(image);
    EXPECT_TRUE(settleUntil([&] { return site.page->countOfTypeRecursive(ElementType::DocumentNode, false) == 0; }));
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), 1u);
    EXPECT_EQ(host.viewUpdates, 1);

    pressDelete(site.page);
    EXPECT_TRUE(settleUntil([&] { return site.page->getParent() == nullptr; }));
    EXPECT_EQ(childNames(*site.site), (std::vector<std::string>{"Folder", "about.html"}));
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), 2u);
    EXPECT_EQ(host.getSelectedElement(), nullptr);
    UndoManager::get(true)->undo();
    EXPECT_EQ(childNames(*site.site), (std::vector<std::string>{"index.html", "Folder", "about.html"}));

    EXPECT_FALSE(explorer::removeByKey(site.site.get()));
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), 1u);
}

// The context menu offers opening and the page's HTML code only on a page,
// and nothing in a picker.
TEST_F(Explorers, TheContextMenuFitsTheSelectedItem)
{
    const wxtest::MenuLines common{"6084 Add Page",
                                   "6086 Add Folder",
                                   "> Sort",
                                   "6092 alphabetically ascending",
                                   "6093 alphabetically descending",
                                   "<",
                                   "---",
                                   "6023 Cut\tCtrl+X",
                                   "6024 Copy\tCtrl+C",
                                   "6025 Paste\tCtrl+V",
                                   "6026 Delete\tDel"};
    wxtest::MenuLines onPage{"6083 Open Page", "---"};
    onPage.insert(onPage.end(), common.begin(), common.end());
    onPage.insert(onPage.end(), {"---", "6057 HTML Code..."});
    openTree();
    const struct
    {
        WebHierarchicalElement* selected;
        wxtest::MenuLines lines;
    } cases[] = {{about, onPage}, {folder, common}, {site.site.get(), common}};
    for (const auto& c : cases)
    {
        tree->SelectItem(tree->itemOf(c.selected));
        EXPECT_EQ(wxtest::describeMenu(*tree->buildContextMenu()), c.lines) << utf8(c.selected->getName());
    }
    frame->Destroy();
    frame = nullptr;
    settle();
    EXPECT_EQ(openTree(true)->buildContextMenu(), nullptr);
}

} // namespace docgraphexplorertest
