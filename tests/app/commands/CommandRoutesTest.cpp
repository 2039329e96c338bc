/*
 * Checks how ranges of event ids reach the member functions of ICommandHandlers. One test compares
 * the route table with a written-out copy; two others bind it to a real frame, once with a
 * recording handler object and once with the defaults, and send events through the frame. A
 * further test covers the neighbouring step, where a decided command state is written into a
 * wxUpdateUIEvent. The fixture brings up the GUI first, as frames cannot be created without it.
 */
#include "app/commands/CommandRoutes.h"

#include "app/commands/CommandState.h"

#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/frame.h>

#include <string>
#include <vector>

namespace commandroutestest
{
namespace
{
using H = ICommandHandlers;

class CommandRoutes : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no frame is created without a
    // toolkit.
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
};

// The main window's event table in its registration order.
TEST_F(CommandRoutes, ListTheMainWindowsHandlersInOrder)
{
    // Rows are compared by position, so moving one fails the test even if its ids stay right; 6098
    // stands before 6097 for that reason. The first row spans the ids of many later rows without
    // taking their events, because it handles update events and they handle menu commands.
    const SCommandRoute expected[] = {
        {6000, 6123, &H::onUpdateUI},
        {6077, 6077, &H::onAbout},
        {6078, 6078, &H::onOpenDocumentation},
        {6079, 6079, &H::onOpenWebsite},
        {6081, 6081, &H::onOpenSupport},
        {6000, 6000, &H::onNew},
        {6001, 6001, &H::onOpen},
        {6009, 6018, &H::onRecentFile},
        {6003, 6003, &H::onSave},
        {6004, 6004, &H::onSaveAs},
        {6005, 6005, &H::onSaveAs},
        {6008, 6008, &H::onQuit},
        {6019, 6019, &H::onReloadImages},
        {6020, 6020, &H::onUndo},
        {6021, 6021, &H::onRedo},
        {6023, 6023, &H::cutSelection},
        {6024, 6024, &H::copySelection},
        {6025, 6025, &H::pasteFromClipboard},
        {6026, 6026, &H::deleteSelection},
        {6114, 6114, &H::onEditHyperlink},
        {6115, 6115, &H::onRemoveHyperlink},
        {6095, 6095, &H::onOptions},
        {6096, 6096, &H::onPublish},
        {6098, 6098, &H::onPublish},
        {6097, 6097, &H::onPublish},
        {6084, 6084, &H::onAddPage},
        {6085, 6085, &H::onAddPageTemplate},
        {6086, 6086, &H::onAddFolder},
        {6047, 6047, &H::onToggleExplorer},
        {6048, 6048, &H::onToggleProperties},
        {6049, 6049, &H::onToggleToolset},
        {6061, 6061, &H::onToggleElementBrowser},
        {6050, 6050, &H::onToggleOutlines},
        {6057, 6057, &H::onPageHTMLCode},
        {6058, 6058, &H::onEditBreakpoints},
        {6059, 6059, &H::onTextShadow},
        {6060, 6060, &H::onBoxShadow},
        {6062, 6062, &H::onMoveToFront},
        {6063, 6063, &H::onMoveToBack},
        {6064, 6064, &H::onMoveForward},
        {6065, 6065, &H::onMoveBackward},
        {6130, 6230, &H::onToolSelected},
        {6231, 6331, &H::onDevicePreset},
        {6031, 6039, &H::onInsertSymbol},
        {6066, 6076, &H::onTableCommand},
        {6040, 6043, &H::onLineHeight},
        {6044, 6046, &H::onTextFloat},
        {6125, 6125, &H::onPageChanged},
        {wxID_ANY, wxID_ANY, &H::onClose},
        {6122, 6122, &H::onToggleInvisibleCharacters},
    };
    const auto routes = commandRoutes();
    // The loop below indexes expected by the size of routes, so a longer table has to stop the
    // test here before it reads past the array.
    ASSERT_EQ(routes.size(), std::size(expected));
    for (std::size_t k = 0; k < routes.size(); ++k)
    {
        EXPECT_EQ(routes[k].first, expected[k].first) << "row " << k;
        EXPECT_EQ(routes[k].last, expected[k].last) << "row " << k;
        EXPECT_TRUE(routes[k].handler == expected[k].handler) << "row " << k;
    }
}

// Records what reached it; everything else keeps the default (skip).
class Recorder : public ICommandHandlers
{
public:
    // Entries read "name id" in order of arrival, for example "onSaveAs 6005".
    std::vector<std::string> calls;

    void onUpdateUI(wxUpdateUIEvent& event) override { record("onUpdateUI", event.GetId()); }
    void onSaveAs(wxCommandEvent& event) override { record("onSaveAs", event.GetId()); }
    void onEditBreakpoints(wxCommandEvent& event) override { record("onEditBreakpoints", event.GetId()); }
    void onAddPageTemplate(wxCommandEvent& event) override { record("onAddPageTemplate", event.GetId()); }
    void onToolSelected(wxCommandEvent& event) override { record("onToolSelected", event.GetId()); }
    void onDevicePreset(wxCommandEvent& event) override { record("onDevicePreset", event.GetId()); }
    void onPageChanged(wxAuiNotebookEvent& event) override { record("onPageChanged", event.GetId()); }
    void onClose(wxCloseEvent& event) override
    {
        // A frame made with wxID_ANY gets a generated id, so a fixed 0 keeps the expected text
        // stable.
        record("onClose", 0);
        // The veto makes Close() return false and leaves the frame alive, which is why the test
        // has to destroy it itself.
        event.Veto();
    }

private:
    void record(const char* name, int id) { calls.push_back(std::string(name) + " " + std::to_string(id)); }
};

TEST_F(CommandRoutes, BoundOnTheWindowReachTheirHandlers)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "routes");
    Recorder recorder;
    bindCommandRoutes(*frame, recorder);

    // ProcessWindowEvent runs the handlers before it returns, so the order of these calls is the
    // order of the recorded entries.
    auto menu = [&](int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    };
    auto updateUI = [&](int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    };
    // Issued by no menu item or tool, routed all the same.
    menu(6058);
    menu(6085);
    menu(6005);
    menu(6130);
    // The two ranges meet here: 6230 is the last id for tools and 6231 the first for device
    // presets. 6331 ends the presets, and 6332 must leave no entry.
    menu(6230);
    menu(6231);
    menu(6331);
    menu(6332);
    updateUI(6000);
    updateUI(6123);
    // One past the end of the update range, so nothing is recorded.
    updateUI(6124);
    wxAuiNotebookEvent changed(wxEVT_AUINOTEBOOK_PAGE_CHANGED, 6125);
    frame->ProcessWindowEvent(changed);
    // The page route matches 6125 alone; the same event type from another notebook id passes by.
    wxAuiNotebookEvent otherNotebook(wxEVT_AUINOTEBOOK_PAGE_CHANGED, 6126);
    frame->ProcessWindowEvent(otherNotebook);
    EXPECT_FALSE(frame->Close());

    // Fourteen events were sent and eleven entries remain: 6332, 6124 and 6126 matched no route.
    const std::vector<std::string> expected = {
        "onEditBreakpoints 6058", "onAddPageTemplate 6085", "onSaveAs 6005",       "onToolSelected 6130",
        "onToolSelected 6230",    "onDevicePreset 6231",    "onDevicePreset 6331", "onUpdateUI 6000",
        "onUpdateUI 6123",        "onPageChanged 6125",     "onClose 0",
    };
    EXPECT_EQ(recorder.calls, expected);
    frame->Destroy();
}

TEST_F(CommandRoutes, UpdateEventsGetOnlyTheDecidedParts)
{
    // GetSetEnabled and GetSetChecked tell whether a value was given at all, GetEnabled and
    // GetChecked what it was. An empty optional must leave its half of the event unset.
    wxUpdateUIEvent checkOnly(6047);
    applyCommandState(checkOnly, {{}, true});
    EXPECT_FALSE(checkOnly.GetSetEnabled());
    EXPECT_TRUE(checkOnly.GetSetChecked());
    EXPECT_TRUE(checkOnly.GetChecked());

    wxUpdateUIEvent enableOnly(6020);
    // A decided false differs from an undecided part: the event counts as set, with the value
    // false.
    applyCommandState(enableOnly, {false, {}});
    EXPECT_TRUE(enableOnly.GetSetEnabled());
    EXPECT_FALSE(enableOnly.GetEnabled());
    EXPECT_FALSE(enableOnly.GetSetChecked());

    wxUpdateUIEvent untouched(6116);
    applyCommandState(untouched, {});
    EXPECT_FALSE(untouched.GetSetEnabled());
    EXPECT_FALSE(untouched.GetSetChecked());
}

TEST_F(CommandRoutes, UnhandledCloseStillClosesTheWindow)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "routes");
    // The base class is used as it is; its handlers skip the event, so the close goes on to the
    // frame's own handling.
    ICommandHandlers defaults;
    bindCommandRoutes(*frame, defaults);
    // The weak reference turns null when the frame is deleted, which lets the last check ask about
    // it without touching freed memory.
    wxWeakRef<wxFrame> alive(frame);

    EXPECT_TRUE(frame->Close());
    // Closing a frame destroys it at the next idle time.
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(alive);
}
} // namespace

} // namespace commandroutestest
