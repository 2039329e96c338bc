// The main window built as the program builds it, in a private XDG home, its
// commands sent as the menus send them, the projects it opens saved by the
// model.

#include "app/mainwindow/MainFrame.h"
#include "app/MainFrameTestSupport.h"
#include "app/commands/CommandIds.h"
#include "app/settings/SettingsStore.h"
#include "app/settings/WindowLayout.h"
#include "core/text/kemUtf.h"
#include "dialogs/CustomButtonMsgBoxDialog.h"
#include "dialogs/DialogTestSupport.h"
#include "elements/support/ElementClasses.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "ui/PageEditorTestSupport.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/MainView.h"
#include "ui/palette/ToolSetPalette.h"
#include "ui/view/WebDocumentView.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/propgrid/manager.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace mainframetest
{
namespace
{
// The pane's shown state and the check its View item gets.
struct SPaneState
{
    bool shown;
    bool checked;
};

SPaneState paneState(MainFrame& frame, const char* paneName, int id)
{
    wxUpdateUIEvent update(id);
    update.SetEventObject(&frame);
    frame.ProcessWindowEvent(update);
    // A pane not built yet is not on show either.
    const wxAuiPaneInfo& pane = frame.getAuiManager().GetPane(paneName);
    return {pane.IsOk() && pane.IsShown(), update.GetChecked()};
}
} // namespace

// The floating panes the user left on show come back on show in the next
// window, in the places they were saved with.
TEST_F(SettingsTest, FloatingPanesLeftShownComeBackShown)
{
    ASSERT_TRUE(wxtest::ensureGui());
    kem::app::setDoNotStoreWindowPositions(false);
    const wxPoint browserAt(130, 140);
    {
        auto* frame = new MainFrame(nullptr, wxSize(800, 600));
        wxCommandEvent toggle(wxEVT_MENU, 6061);
        frame->ProcessWindowEvent(toggle);
        frame->showBoxShadowPane(true);
        frame->getAuiManager().GetPane("elementbrowser").FloatingPosition(browserAt);
        frame->getAuiManager().Update();
        ASSERT_TRUE(kem::app::saveWindowLayout(frame->getAuiManager()));
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    auto* frame = new MainFrame(nullptr, wxSize(800, 600));
    struct SPane
    {
        const char* name;
        int toggle; // 0: no View item
        bool shown;
    } panes[] = {{"elementbrowser", 6061, true}, {"boxshadowdlg", 0, true}, {"shadowdlg", 0, false}};
    for (const SPane& row : panes)
    {
        SCOPED_TRACE(row.name);
        const wxAuiPaneInfo& pane = frame->getAuiManager().GetPane(row.name);
        EXPECT_EQ(pane.IsOk() && pane.IsShown(), row.shown);
        if (row.toggle)
        {
            EXPECT_EQ(paneState(*frame, row.name, row.toggle).checked, row.shown);
        }
    }
    EXPECT_EQ(frame->getAuiManager().GetPane("elementbrowser").floating_pos, browserAt);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

// View > Show ... hides a shown pane and shows it again, and the item's tick
// follows the pane.
TEST_F(SettingsTest, ThePaneTogglesHideAndShowTheirPanes)
{
    ASSERT_TRUE(wxtest::ensureGui());
    auto* frame = new MainFrame(nullptr, wxSize(800, 600));
    // The program's own icon, drawn at the sizes desktops ask for.
    EXPECT_GE(frame->GetIcons().GetIconCount(), 4u);
    struct SToggle
    {
        int id;
        const char* pane;
        bool shownAtFirst;
    } toggles[] = {{6047, "docGraphExplorer", true},
                   {6048, "docPropertyWindow", true},
                   {6049, "toolsetpalette", true},
                   {6061, "elementbrowser", false}};
    for (const SToggle& toggle : toggles)
    {
        SCOPED_TRACE(toggle.pane);
        EXPECT_EQ(paneState(*frame, toggle.pane, toggle.id).shown, toggle.shownAtFirst);
        for (bool shown : {!toggle.shownAtFirst, toggle.shownAtFirst})
        {
            wxCommandEvent command(wxEVT_MENU, toggle.id);
            frame->ProcessWindowEvent(command);
            const SPaneState state = paneState(*frame, toggle.pane, toggle.id);
            EXPECT_EQ(state.shown, shown);
            EXPECT_EQ(state.checked, shown);
        }
    }
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

// Shown at start-up, the window lays its panes out and draws them once it is
// on the screen, not once per size it passes through on the way: the
// property grid paints once, and the window is left frozen for nobody.
TEST_F(MainFrameWithProject, AtStartUpThePanesPaintOnceTheWindowIsOnTheScreen)
{
    auto* properties = dynamic_cast<wxPropertyGridManager*>(Frame->getAuiManager().GetPane("docPropertyWindow").window);
    ASSERT_NE(properties, nullptr);
    int paints = 0;
    properties->GetGrid()->Bind(wxEVT_PAINT,
                                [&paints](wxPaintEvent& event)
                                {
                                    ++paints;
                                    event.Skip();
                                });
    Frame->showAtStartUp();
    editortest::settle();
    EXPECT_FALSE(Frame->IsFrozen());
    EXPECT_EQ(paints, 1);
}

// Once shown, a window made larger lays its panes out again: the page
// notebook takes the width and height the window gained.
TEST_F(MainFrameWithProject, AfterStartUpALargerWindowGivesThePageNotebookItsGain)
{
    Frame->showAtStartUp();
    editortest::settle();
    const wxSize before = Frame->getMainView()->GetSize();
    const wxSize frame = Frame->GetSize();
    Frame->SetSize(frame + wxSize(120, 80));
    editortest::settle();
    EXPECT_EQ(Frame->getMainView()->GetSize(), before + wxSize(120, 80));
}

namespace
{
using namespace mainframetest;

// A project of three pages in two places, index.html first.
void threePages(WebDocument& project)
{
    WebHierarchicalElement* index = project.addPage(nullptr, nullptr, false);
    WebHierarchicalElement* folder = project.addFolder(nullptr, nullptr);
    project.addPage(nullptr, folder, false)->setName(u"guide.html");
    project.addPage(nullptr, nullptr, false)->setName(u"about.html");
    ASSERT_EQ(filetest::narrow(index->getName()), "index.html");
}
} // namespace

// The project named on the command line is the open project, shown in a tab
// of its first page, which is selected; the main window is what the page
// editor and the undo manager ask.
TEST_F(MainFrameWithProject, TheProjectNamedOnTheCommandLineOpensAtItsFirstPage)
{
    EXPECT_EQ(editorHostSlot.get(), Frame);
    EXPECT_EQ(mainFrameHooksSlot.get(), Frame);
    EXPECT_EQ(Frame->getMainView()->GetId(), 6125);
    // Before: the new site of one empty page.
    ASSERT_TRUE(Frame->getDocument());
    EXPECT_EQ(filetest::narrow(Frame->getCurrentPage()->getName()), "index.html");

    const std::string path = saveProject("site.qfdd", threePages);
    openFromCommandLine(path);
    ASSERT_TRUE(Frame->getDocument());
    EXPECT_EQ(filetest::narrow(Frame->getDocument()->getFileName()), path);
    EXPECT_EQ(tabTitles(), (std::vector<std::string>{"index.html"}));
    EXPECT_EQ(Frame->getCurrentPage(), page(u"index.html"));
    EXPECT_EQ(Frame->getSelectedElement(), page(u"index.html"));
}

// A project saved with another page in front opens at that page.
TEST_F(MainFrameWithProject, AProjectOpensAtThePageItWasSavedAt)
{
    const std::string path = saveProject(
        "site.qfdd",
        [](WebDocument& project)
        {
            threePages(project);
            project.setActivePageId(project.findByTypeAndName(ElementType::Page, u"guide.html", false)->getId());
        });
    openFromCommandLine(path);
    ASSERT_TRUE(Frame->getDocument());
    EXPECT_EQ(tabTitles(), (std::vector<std::string>{"guide.html"}));
    EXPECT_EQ(Frame->getCurrentPage(), page(u"guide.html"));
}

// A file that does not load is named with the reason, and the project open
// before stays open as it was.
TEST_F(MainFrameWithProject, AFileThatDoesNotLoadIsNamedWithTheReason)
{
    const std::string good = saveProject("site.qfdd", threePages);
    openFromCommandLine(good);
    WebDocument* before = Frame->getDocument();
    ASSERT_TRUE(before);

    const std::string missing = Folder.path("missing.qfdd");
    const std::string garbage = Folder.path("garbage.qfdd");
    filetest::writeText(garbage, "this is no project");
    const std::string newer = Folder.path("newer.qfdd");
    filetest::writeText(newer, std::string("qfdT9999\0\0\0\0", 12));
    struct SCase
    {
        std::string path;
        std::string reason;
    } cases[] = {{missing, "', the file could not be opened."},
                 {garbage, "', the document is corrupted or is no Quillfold file."},
                 {newer, "', the document was saved with a newer version of this program."}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The box's lines, wrapped to the display, read as one.
        std::string shown;
        std::string caption;
        dialogtest::whenShown<CustomButtonMsgBoxDialog>(
            [&](CustomButtonMsgBoxDialog& box)
            {
                caption = dialogtest::utf8(box.GetTitle());
                for (wxStaticText* text : dialogtest::childrenOf<wxStaticText>(box))
                    shown += dialogtest::utf8(text->GetLabel());
                dialogtest::click(box, 5100);
            });
        EXPECT_FALSE(Frame->openDocument(wide(c.path), false));
        EXPECT_EQ(caption, "Loading Failed");
        EXPECT_EQ(shown, "Error loading document '" + c.path + c.reason);
        EXPECT_EQ(Frame->getDocument(), before);
        EXPECT_EQ(tabTitles(), (std::vector<std::string>{"index.html"}));
    }
}

// Switching tabs selects the new tab's page, unless the selected element
// lies on that page already.
TEST_F(MainFrameWithProject, SwitchingTabsSelectsThePageOfTheNewTab)
{
    openFromCommandLine(saveProject("site.qfdd", threePages));
    Diagram* index = page(u"index.html");
    Diagram* about = page(u"about.html");
    ASSERT_TRUE(index && about);
    auto element =
        kem::RefPtr<WebHierarchicalElement>::adopt(createElementByType(ElementType::Heading, index, nullptr));
    ASSERT_TRUE(element);
    ASSERT_TRUE(Frame->showPage(about, false));
    MainView* notebook = Frame->getMainView();
    ASSERT_EQ(notebook->GetPageCount(), 2u);

    notebook->SetSelection(1);
    EXPECT_EQ(Frame->getSelectedElement(), about);
    EXPECT_EQ(Frame->getCurrentPage(), about);

    Frame->setSelectedElement(element.get(), true, true);
    notebook->SetSelection(0);
    EXPECT_EQ(Frame->getSelectedElement(), element.get()) << "the selection lies on the new tab's page";
    notebook->SetSelection(1);
    EXPECT_EQ(Frame->getSelectedElement(), about);
}

// The selected element and every entry of the multi-selection hold a
// reference; selecting the selected element again still empties the
// multi-selection.
TEST_F(MainFrameWithProject, TheSelectionHoldsItsElements)
{
    openFromCommandLine(saveProject("site.qfdd", threePages));
    Diagram* index = page(u"index.html");
    auto first = kem::RefPtr<WebHierarchicalElement>::adopt(createElementByType(ElementType::Heading, index, nullptr));
    auto second = kem::RefPtr<WebHierarchicalElement>::adopt(createElementByType(ElementType::Heading, index, nullptr));
    const kem::s32 firstCount = first->getReferenceCount();
    const kem::s32 secondCount = second->getReferenceCount();

    EXPECT_TRUE(Frame->setSelectedElement(first.get(), true, true));
    EXPECT_EQ(first->getReferenceCount(), firstCount + 1);
    Frame->addToSelection(second.get());
    Frame->addToSelection(nullptr);
    EXPECT_EQ(second->getReferenceCount(), secondCount + 1);
    EXPECT_EQ(Frame->getSelectionList().size(), 1u);
    EXPECT_TRUE(Frame->isInSelection(second.get()));
    EXPECT_EQ(Frame->getFirstInSelectionList(), second.get());
    Frame->removeFromSelection(second.get());
    EXPECT_EQ(second->getReferenceCount(), secondCount);
    EXPECT_TRUE(Frame->getSelectionList().empty());
    Frame->addToSelection(second.get());

    EXPECT_FALSE(Frame->setSelectedElement(first.get(), true, true));
    EXPECT_TRUE(Frame->getSelectionList().empty());
    EXPECT_EQ(second->getReferenceCount(), secondCount);
    EXPECT_EQ(Frame->getFirstInSelectionList(), nullptr);

    EXPECT_TRUE(Frame->setSelectedElement(nullptr, true, true));
    EXPECT_EQ(first->getReferenceCount(), firstCount);
    EXPECT_EQ(Frame->getSelectedElement(), nullptr);
    EXPECT_EQ(Frame->getCurrentToolType(), ElementType::Unknown);
    EXPECT_FALSE(Frame->isShowingInvisibleCharacters());
    EXPECT_FALSE(Frame->isShowingObjectOutlines());
}

// After an edit, the tabs of pages that left the project close and renamed
// pages' tabs take the new name.
TEST_F(MainFrameWithProject, UpdatingTheViewsClosesAndRetitlesTabs)
{
    openFromCommandLine(saveProject("site.qfdd", threePages));
    auto about = kem::RefPtr<Diagram>::share(page(u"about.html"));
    Diagram* guide = page(u"guide.html");
    ASSERT_TRUE(Frame->showPage(about.get(), false));
    ASSERT_TRUE(Frame->showPage(guide, false));
    EXPECT_EQ(tabTitles(), (std::vector<std::string>{"index.html", "about.html", "guide.html"}));

    guide->setName(u"manual.html");
    Frame->updateViews(false, false, true, false);
    EXPECT_EQ(tabTitles(), (std::vector<std::string>{"index.html", "about.html", "guide.html"}));
    Frame->updateViews(false, true, false, false);
    EXPECT_EQ(tabTitles(), (std::vector<std::string>{"index.html", "about.html", "manual.html"}));

    about->removeFromParent(nullptr);
    Frame->updateViews(false, true, false, false);
    EXPECT_EQ(tabTitles(), (std::vector<std::string>{"index.html", "about.html", "manual.html"}));
    Frame->updateViews(true, false, false, false);
    EXPECT_EQ(tabTitles(), (std::vector<std::string>{"index.html", "manual.html"}));
}

// A device preset sets the width the current page is laid out at; the last
// preset, "Custom", is no width and changes nothing.
TEST_F(MainFrameWithProject, ADevicePresetSetsTheCurrentPagesWidth)
{
    command(6231 + 3);
    openFromCommandLine(saveProject("site.qfdd",
                                    [](WebDocument& project)
                                    {
                                        project.addPage(nullptr, nullptr, true);
                                        project.addPage(nullptr, nullptr, true);
                                    }));
    WebDocumentView* view = Frame->getMainView()->getCurrentView();
    ASSERT_TRUE(view);
    kem::core::array<SPreDefinedDeviceSizes> presets;
    WebDocumentView::fillDeviceSizePresets(presets);
    ASSERT_EQ(presets.size(), 24u);
    for (kem::u32 index : {3u, 22u, 0u, 7u})
    {
        command(6231 + static_cast<int>(index));
        EXPECT_EQ(view->getPreviewWidthSetting(), presets[index].cssWidth) << index;
    }
    command(6231 + 23);
    EXPECT_EQ(view->getPreviewWidthSetting(), presets[7].cssWidth);
}

// The Toolset pane is the tool palette: a click there, and the Insert menu's
// tool commands, arm the row's tool; an id of no row arms the selection tool;
// the page editor arms only tools of the table; a project opened afterwards
// starts with the selection tool.
TEST_F(MainFrameWithProject, ThePaletteAndTheInsertMenuArmTheTool)
{
    auto* palette = dynamic_cast<ToolSetPalette*>(Frame->getAuiManager().GetPane("toolsetpalette").window);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(Frame->getAuiManager().GetPane("toolsetpalette").IsShown());
    // Clicks find the tools where the last paint put them.
    Frame->Show();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (palette->getItems().back().rect.IsEmpty() && std::chrono::steady_clock::now() < end)
        wxTheApp->Yield(true);
    const ToolSetPalette::SPaletteItem* heading2 = nullptr;
    for (const ToolSetPalette::SPaletteItem& item : palette->getItems())
        if (item.typeCode == ElementType::Heading2)
            heading2 = &item;
    ASSERT_TRUE(heading2 && !heading2->rect.IsEmpty());
    palette->Scroll(0, 0);
    palette->selectToolAt(heading2->rect.x + 40, heading2->rect.y + heading2->rect.height / 2);
    EXPECT_EQ(Frame->getCurrentToolType(), ElementType::Heading2);

    command(6130 + 12);
    EXPECT_EQ(Frame->getCurrentToolType(), ElementType::Table);
    command(6130 + 41);
    EXPECT_EQ(Frame->getCurrentToolType(), ElementType::Unknown);

    Frame->setCurrentToolType(ElementType::Form);
    EXPECT_EQ(Frame->getCurrentToolType(), ElementType::Form);
    Frame->setCurrentToolType(ElementType::Page);
    EXPECT_EQ(Frame->getCurrentToolType(), ElementType::Form);

    openFromCommandLine(saveProject("site.qfdd", threePages));
    EXPECT_EQ(Frame->getCurrentToolType(), ElementType::Unknown);
}

// Once the main window is gone nothing answers for it.
TEST_F(MainFrameWithProject, TheInterfacesAreGoneWithTheWindow)
{
    Frame->Destroy();
    Frame = nullptr;
    wxTheApp->ProcessIdle();
    EXPECT_EQ(editorHostSlot.get(), nullptr);
    EXPECT_EQ(mainFrameHooksSlot.get(), nullptr);
}

// View > Outlines and Invisible Characters flip their switch, which the
// items' ticks and the page canvases follow.
TEST_F(MainFrameWithProject, TheOutlineAndInvisibleCharacterSwitchesFlip)
{
    for (int id : {6050, 6122})
    {
        SCOPED_TRACE(id);
        for (bool on : {true, false})
        {
            command(id);
            wxUpdateUIEvent update(id);
            update.SetEventObject(Frame);
            Frame->ProcessWindowEvent(update);
            EXPECT_EQ(update.GetChecked(), on);
            EXPECT_EQ(id == 6050 ? Frame->isShowingObjectOutlines() : Frame->isShowingInvisibleCharacters(), on);
        }
    }
}

// Shown at start-up, the window asks its commands their state before it
// first paints: with nothing to undo, Undo and Redo never look enabled, on
// the toolbar or in the Edit menu.
TEST_F(MainFrameWithProject, AtStartUpUndoAndRedoAreOffFromTheFirstPaint)
{
    auto* toolBar = dynamic_cast<wxAuiToolBar*>(Frame->getAuiManager().GetPane("mtb").window);
    ASSERT_NE(toolBar, nullptr);
    Frame->showAtStartUp();
    for (int id : {cmdid::undo, cmdid::redo})
    {
        EXPECT_FALSE(toolBar->GetToolEnabled(id)) << id;
        EXPECT_FALSE(Frame->GetMenuBar()->FindItem(id)->IsEnabled()) << id;
    }
    EXPECT_TRUE(toolBar->GetToolEnabled(cmdid::save));
}

namespace
{
using namespace mainframetest;

// A page holding one box at (40, 40), 120 x 80.
void pageWithABox(WebDocument& project)
{
    WebHierarchicalElement* page = project.addPage(nullptr, nullptr, false);
    auto* box = static_cast<WebDocumentNode*>(createElementByType(ElementType::Shape, page, nullptr));
    box->setPositionAxes(40, 40, true, true, nullptr);
    box->setSize(120, 80, nullptr);
    box->drop();
}

constexpr kem::s32 moveHandle = 8;

// A mouse event at the canvas window's point (x, y).
void mouseInCanvasWindow(WebDocumentEditor& canvas, wxEventType type, int x, int y)
{
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.SetLeftDown(type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION);
    event.SetEventObject(&canvas);
    canvas.GetEventHandler()->ProcessEvent(event);
}

// A mouse event on the canvas at the page's point (x, y).
void mouseOnCanvas(WebDocumentEditor& canvas, wxEventType type, int x, int y)
{
    canvas.docToWindow(x, y);
    mouseInCanvasWindow(canvas, type, x, y);
}
} // namespace

// Every change of what can be undone shows on the toolbar's Undo and Redo at
// once, before the toolkit's next idle time: a box dragged on the canvas,
// Undo, Redo, and a text the Toolset's tool puts on the page.
TEST_F(MainFrameWithProject, UndoAndRedoOnTheToolbarFollowEveryChangeAtOnce)
{
    openFromCommandLine(saveProject("box.qfdd", pageWithABox));
    Frame->showAtStartUp();
    auto* toolBar = dynamic_cast<wxAuiToolBar*>(Frame->getAuiManager().GetPane("mtb").window);
    ASSERT_NE(toolBar, nullptr);
    WebDocumentEditor* canvas = Frame->getCurrentEditor();
    ASSERT_NE(canvas, nullptr);
    // Laid out and painted once; from here on no idle time passes.
    editortest::settle();
    ASSERT_FALSE(toolBar->GetToolEnabled(cmdid::undo));

    const struct
    {
        const char* what;
        std::function<void()> change;
        bool undo;
        bool redo;
    } steps[] = {
        {"the box dragged on the canvas",
         [&]
         {
             // Picked with a click, then moved by its move handle.
             mouseOnCanvas(*canvas, wxEVT_LEFT_DOWN, 100, 80);
             mouseOnCanvas(*canvas, wxEVT_LEFT_UP, 100, 80);
             canvas->updateHandles();
             const kem::core::recti handle = canvas->getHandle(moveHandle).rect;
             for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_MOTION, wxEVT_MOTION, wxEVT_LEFT_UP})
             {
                 const int moved = type == wxEVT_LEFT_DOWN ? 0 : 30;
                 mouseInCanvasWindow(*canvas, type, handle.x1 + 3 + moved, handle.y1 + 3 + moved);
             }
         },
         true, false},
        {"Undo", [&] { command(cmdid::undo); }, false, true},
        {"Redo", [&] { command(cmdid::redo); }, true, false},
        {"Undo again", [&] { command(cmdid::undo); }, false, true},
        {"a text put on the page with the Toolset's tool",
         [&]
         {
             Frame->setCurrentToolType(ElementType::TextNode);
             mouseOnCanvas(*canvas, wxEVT_LEFT_DOWN, 250, 200);
             mouseOnCanvas(*canvas, wxEVT_LEFT_UP, 250, 200);
         },
         true, false},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        const size_t before = UndoManager::get(true)->getUndoSteps().size();
        step.change();
        ASSERT_NE(UndoManager::get(true)->getUndoSteps().size(), before) << "nothing changed";
        EXPECT_EQ(toolBar->GetToolEnabled(cmdid::undo), step.undo);
        EXPECT_EQ(toolBar->GetToolEnabled(cmdid::redo), step.redo);
    }
}

} // namespace mainframetest
