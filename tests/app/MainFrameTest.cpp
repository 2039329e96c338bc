// The main window built as the program builds it, in a private XDG home, its
// commands sent as the menus send them.

#include "SettingsTestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>

#include <wx/aui/framemanager.h>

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
    return {frame.getAuiManager().GetPane(paneName).IsShown(), update.GetChecked()};
}
} // namespace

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
