// The page notebook with real page views of pages of a project: which tab
// shows which page, what the tabs are titled, and which tabs go when pages
// leave the project.

#include "ui/view/MainView.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/site/WebFolder.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "render/wx/WxText.h"
#include "support/ScopedRegistration.h"
#include "support/wx/WxTestGui.h"
#include "ui/view/OwnFlatTabArt.h"
#include "ui/view/WebDocumentView.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

namespace mainviewtest
{
namespace
{
// A fixture's first base: the toolkit runs before the renderer is made.
struct StartGui
{
    StartGui() { wxtest::ensureGui(); }
};

// The notebook, with the tabs whose text was set recorded.
class RecordingMainView : public MainView
{
public:
    using MainView::MainView;
    bool SetPageText(size_t index, const wxString& text) override
    {
        Retitled.push_back(index);
        return MainView::SetPageText(index, text);
    }
    std::vector<size_t> Retitled;
};

class MainViewTest : public StartGui, public ::testing::Test
{
protected:
    MainViewTest()
    {
        registerModelElementTypes();
        Frame = new wxFrame(nullptr, wxID_ANY, "pages", wxDefaultPosition, wxSize(800, 600));
        Notebook = new RecordingMainView(Frame, MainView::windowId);
    }
    ~MainViewTest() override
    {
        Frame->Destroy();
        wxTheApp->ProcessIdle();
        UndoManager::destroyInstance();
    }
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }

    // A page of the project (or of folder), held by its parent.
    Diagram* addPage(const char16_t* name, WebHierarchicalElement* parent = nullptr)
    {
        auto* page = new Diagram(parent ? parent : Project.get());
        page->drop();
        page->setName(name);
        return page;
    }

    // The tab titles, in tab order.
    std::vector<std::string> titles() const
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < Notebook->GetPageCount(); ++i)
            out.push_back(Notebook->GetPageText(i).utf8_string());
        return out;
    }
    // The pages the tabs show, in tab order.
    std::vector<Diagram*> pagesShown() const
    {
        std::vector<Diagram*> out;
        for (size_t i = 0; i < Notebook->GetPageCount(); ++i)
            out.push_back(static_cast<WebDocumentView*>(Notebook->GetPage(i))->getPage());
        return out;
    }

    kem::render::WebRendererWxWidgetsGraphicsContext Renderer;
    ScopedRegistration<kem::render::WebRenderer> RendererRegistration{kem::render::globalRendererSlot, &Renderer};
    kem::RefPtr<WebDocument> Project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    wxFrame* Frame = nullptr;
    RecordingMainView* Notebook = nullptr;
};
} // namespace

// The toolkit's default notebook (tabs on top, split, move, scroll buttons,
// close on the active tab, middle-click close) with the window list, drawn
// with the flat art, known to the run-time type system by its name.
TEST_F(MainViewTest, IsTheDefaultNotebookWithTheWindowListAndFlatTabs)
{
    // The notebook's own flags are the low ones; the toolkit adds window
    // flags (tab traversal, no border) above them.
    EXPECT_EQ(Notebook->GetWindowStyleFlag() & 0xFFFF, 0x2B31);
    EXPECT_TRUE(dynamic_cast<OwnFlatTabArt*>(Notebook->GetArtProvider()));
    EXPECT_EQ(Notebook->GetId(), 6125);
    const wxClassInfo* info = Notebook->GetClassInfo();
    EXPECT_EQ(wxString(info->GetClassName()), "MainView");
    EXPECT_FALSE(info->IsDynamic());
    EXPECT_TRUE(Notebook->IsKindOf(wxCLASSINFO(wxAuiNotebook)));
    EXPECT_TRUE(Notebook->OnDropFiles(0, 0, wxArrayString()));
}

// A page opened twice has one tab; without create nothing is opened; the
// tab of a page opened without activate becomes current only when asked.
TEST_F(MainViewTest, APageHasOneTabWhichIsFoundAndActivated)
{
    Diagram* first = addPage(u"index.html");
    Diagram* second = addPage(u"about.html");

    EXPECT_EQ(Notebook->findViewForPage(first, false, true), nullptr);
    EXPECT_EQ(Notebook->GetPageCount(), 0u);
    EXPECT_EQ(Notebook->getCurrentView(), nullptr);

    WebDocumentView* firstView = Notebook->findViewForPage(first, true, true);
    ASSERT_TRUE(firstView);
    EXPECT_EQ(firstView->getPage(), first);
    EXPECT_EQ(Notebook->getCurrentView(), firstView);
    EXPECT_EQ(Notebook->findViewForPage(first, true, true), firstView);
    EXPECT_EQ(Notebook->GetPageCount(), 1u);

    WebDocumentView* secondView = Notebook->findViewForPage(second, true, false);
    ASSERT_TRUE(secondView);
    EXPECT_NE(secondView, firstView);
    EXPECT_EQ(Notebook->GetPageCount(), 2u);
    EXPECT_EQ(Notebook->getCurrentView(), firstView) << "opening without activate keeps the current tab";
    EXPECT_EQ(titles(), (std::vector<std::string>{"index.html", "about.html"}));

    EXPECT_EQ(Notebook->findViewForPage(second, false, false), secondView);
    EXPECT_EQ(Notebook->getCurrentView(), firstView);
    EXPECT_EQ(Notebook->findViewForPage(second, false, true), secondView);
    EXPECT_EQ(Notebook->getCurrentView(), secondView);
    EXPECT_EQ(Notebook->GetSelection(), 1);
    EXPECT_EQ(Notebook->GetPageCount(), 2u);
}

TEST_F(MainViewTest, APageWithoutANameHasATabWithAnEmptyTitle)
{
    Diagram* page = addPage(u"");
    ASSERT_TRUE(page->getName().empty());
    ASSERT_TRUE(Notebook->findViewForPage(page, true, false));
    EXPECT_EQ(titles(), (std::vector<std::string>{""}));
}

// Tabs of renamed pages inside the root take the new name, and only theirs
// are set; a tab of a page outside the root keeps its title, and a null root
// changes nothing.
TEST_F(MainViewTest, RetitlingFollowsTheRenamedPagesInsideTheRoot)
{
    WebFolder* folder = new WebFolder(Project.get());
    folder->drop();
    folder->setName(u"docs");
    Diagram* inFolder = addPage(u"guide.html", folder);
    Diagram* outside = addPage(u"index.html");
    Diagram* kept = addPage(u"kept.html", folder);
    for (Diagram* page : {inFolder, outside, kept})
        ASSERT_TRUE(Notebook->findViewForPage(page, true, false));

    inFolder->setName(u"manual.html");
    outside->setName(u"start.html");
    Notebook->updatePageTitles(nullptr);
    EXPECT_EQ(titles(), (std::vector<std::string>{"guide.html", "index.html", "kept.html"}));
    Notebook->updatePageTitles(folder);
    EXPECT_EQ(titles(), (std::vector<std::string>{"manual.html", "index.html", "kept.html"}));
    EXPECT_EQ(Notebook->Retitled, (std::vector<size_t>{0}));
    Notebook->Retitled.clear();
    Notebook->updatePageTitles(Project.get());
    EXPECT_EQ(titles(), (std::vector<std::string>{"manual.html", "start.html", "kept.html"}));
    EXPECT_EQ(Notebook->Retitled, (std::vector<size_t>{1}));
}

// Exactly the tabs of the pages that left the project close, adjacent ones
// together, and the others keep their order; closing all empties the
// notebook.
TEST_F(MainViewTest, TheTabsOfRemovedPagesClose)
{
    std::vector<Diagram*> pages;
    for (const char16_t* name : {u"p0.html", u"p1.html", u"p2.html", u"p3.html", u"p4.html", u"p5.html"})
    {
        pages.push_back(addPage(name));
        ASSERT_TRUE(Notebook->findViewForPage(pages.back(), true, true));
    }
    // The views hold the pages while their tabs are open.
    for (size_t index : {1u, 2u, 5u})
        ASSERT_TRUE(Project->removeChild(pages[index], nullptr));

    Notebook->closePagesNotUnder(nullptr);
    EXPECT_EQ(Notebook->GetPageCount(), 6u);
    Notebook->closePagesNotUnder(Project.get());
    EXPECT_EQ(pagesShown(), (std::vector<Diagram*>{pages[0], pages[3], pages[4]}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"p0.html", "p3.html", "p4.html"}));
    Notebook->closePagesNotUnder(Project.get());
    EXPECT_EQ(Notebook->GetPageCount(), 3u);

    Notebook->closeAllPages();
    EXPECT_EQ(Notebook->GetPageCount(), 0u);
    EXPECT_EQ(Notebook->getCurrentView(), nullptr);
}

} // namespace mainviewtest
