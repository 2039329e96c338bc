// The page view's scroll bars hand the keyboard focus on, as the user meets
// it: a shown window, real focus through the X server.

#include "ui/widgets/NonFocusingScrollbar.h"
#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>

namespace nonfocusingscrollbartest
{
namespace
{
// Runs the toolkit's events until done holds; false when it still does not
// after five seconds (the X server answers in milliseconds).
bool runEventsUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    return true;
}
} // namespace

TEST(NonFocusingScrollbarTest, TheFocusGivenToTheBarEndsOnItsParent)
{
    ASSERT_TRUE(wxtest::ensureGui());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "scroll bars", wxDefaultPosition, wxSize(400, 300));
    // The canvas stands in as a plain window that takes keys.
    auto* canvas = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200), wxWANTS_CHARS);
    auto* bar = new NonFocusingScrollbar(canvas, wxSB_VERTICAL);
    bar->SetSize(280, 0, 16, 200);
    bar->SetScrollbar(0, 10, 100, 10);
    auto* other = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(0, 220), wxSize(200, 30));
    EXPECT_EQ(bar->GetName(), "scrollBar");
    EXPECT_TRUE(bar->IsVertical());

    // Without a window manager the toolkit gives a raised window the X
    // focus itself, once the server has mapped it.
    frame->Show();
    ASSERT_TRUE(runEventsUntil([frame] { return frame->IsShownOnScreen(); }));
    ASSERT_TRUE(runEventsUntil(
        [frame]
        {
            frame->Raise();
            return frame->IsActive();
        }))
        << "the test's window did not get the keyboard focus";
    other->SetFocus();
    ASSERT_TRUE(runEventsUntil([other] { return wxWindow::FindFocus() == other; }));

    bar->SetFocus();
    EXPECT_TRUE(runEventsUntil([canvas] { return wxWindow::FindFocus() == canvas; }))
        << "the focus is on " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName().utf8_string() : "nothing");

    // The focus reaching the bar by other ways (a click, keyboard
    // navigation) arrives as its focus event, which hands it on too.
    other->SetFocus();
    ASSERT_TRUE(runEventsUntil([other] { return wxWindow::FindFocus() == other; }));
    wxFocusEvent gotFocus(wxEVT_SET_FOCUS, bar->GetId());
    gotFocus.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(gotFocus);
    EXPECT_TRUE(runEventsUntil([canvas] { return wxWindow::FindFocus() == canvas; }));

    frame->Destroy();
    wxTheApp->ProcessIdle();
}

} // namespace nonfocusingscrollbartest
