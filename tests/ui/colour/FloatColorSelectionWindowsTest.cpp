// The colour pane in its two frames on the test's display: the popup that a
// click elsewhere dismisses, and the modal dialog closed by its buttons or
// keys, both driven through the X server.

#include "ui/ColorWidgetsTestSupport.h"

#include "core/threads/kemClock.h"
#include "ui/colour/ColorDisplayRect.h"
#include "ui/colour/FloatColorSelectionDialog.h"
#include "ui/colour/FloatColorSelectionPane.h"
#include "ui/colour/FloatColorSelectionTransientWindow.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace floatcolorselectionwindowstest
{
using colortest::rgbOf;
using editortest::settle;
using editortest::settleUntil;

namespace
{
class ColorWindows : public colortest::ShownFrame
{
protected:
    wxPanel* openOwner()
    {
        makeFrame(700, 500);
        auto* owner = new wxPanel(frame);
        showFilled(owner);
        return owner;
    }
};

ColorDisplayRect* swatchOf(FloatColorSelectionPane* pane, kem::u32 rgb)
{
    for (wxWindow* child : pane->GetChildren())
        if (auto* rect = dynamic_cast<ColorDisplayRect*>(child))
            if (rect->getKind() == ColorDisplayRect::ESwatch && rgbOf(rect->getColor()) == rgb)
                return rect;
    return nullptr;
}

void saveShot(wxWindow& window, const char* name)
{
    std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
    editortest::screenPixels(&window).SaveFile(std::string(QF_TEST_RESULTS_DIR) + "/" + name, wxBITMAP_TYPE_PNG);
}

// Runs step from a timer inside the dialog's modal run once the dialog is on
// the screen and has the keyboard; ends the run with -1 should the step not
// close it within the time a loaded machine may take.
int runModal(wxDialog& dialog, const std::function<void()>& step)
{
    wxTimer timer;
    bool stepped = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    timer.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   if (std::chrono::steady_clock::now() > deadline)
                   {
                       ADD_FAILURE() << "the dialog did not close";
                       dialog.EndModal(-1);
                       return;
                   }
                   if (stepped || !dialog.IsShownOnScreen())
                       return;
                   dialog.Raise();
                   if (!dialog.IsActive())
                       return;
                   stepped = true;
                   step();
               });
    timer.Start(50);
    const int result = dialog.ShowModal();
    timer.Stop();
    return result;
}
} // namespace

// Built hidden at its final size, which holds the whole pane; every change
// reaches the receiver at once; a click elsewhere dismisses it, which
// records the time and tells the receiver; the popup lives on, hidden, until
// its opener deletes it.
TEST_F(ColorWindows, ThePopupReportsChangesAndTheTimeOfItsDismissal)
{
    wxPanel* owner = openOwner();
    auto* popup = new FloatColorSelectionTransientWindow(owner, argbToColorf(0xFF000000), colorPaneStyle, &receiver);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(popup->getDismissTime(), 0u);
    const wxSize size = popup->GetSize();
    FloatColorSelectionPane* pane = popup->getPane();
    const wxSize needed = pane->GetSizer()->CalcMin();
    EXPECT_GE(pane->GetClientSize().x, needed.x);
    EXPECT_GE(pane->GetClientSize().y, needed.y);

    popup->Position(owner->ClientToScreen(wxPoint(0, 0)), wxSize(0, 0));
    popup->Popup();
    ASSERT_TRUE(settleUntil([popup] { return popup->IsShownOnScreen(); }));
    EXPECT_EQ(popup->GetSize(), size);
    EXPECT_EQ(popup->getDismissTime(), 0u);

    colortest::clickAt(swatchOf(pane, 0x0000FF), wxPoint(8, 8));
    ASSERT_EQ(receiver.changes.size(), 1u);
    EXPECT_EQ(colorfToArgb(receiver.changes[0].now), 0xFF0000FFu);
    EXPECT_EQ(colorfToArgb(receiver.changes[0].previous), 0xFF000000u);
    EXPECT_TRUE(popup->IsShown());
    // Keys reach its fields: a click into the hex field (near its text: the
    // toolkit's entry takes no click at its far end) and six new digits.
    wxTextCtrl* hex = pane->getHexField();
    colortest::clickAt(hex, wxPoint(10, hex->GetClientSize().y / 2));
    colortest::pressKey(XK_End);
    for (int i = 0; i < 6; ++i)
        colortest::pressKey(XK_BackSpace);
    for (const KeySym key : {XK_0, XK_0, XK_8, XK_0, XK_0, XK_0})
        colortest::pressKey(key);
    EXPECT_TRUE(settleUntil([hex] { return hex->GetValue() == "008000"; })) << hex->GetValue().utf8_string();
    EXPECT_EQ(rgbOf(receiver.changes.back().now), 0x008000u);
    EXPECT_EQ(receiver.closings, 0);

    const kem::u32 before = kem::core::getRealTimeMs();
    colortest::clickAt(owner, wxPoint(owner->GetClientSize().x - 20, owner->GetClientSize().y - 20));
    EXPECT_TRUE(settleUntil([popup] { return !popup->IsShown(); }));
    const kem::u32 after = kem::core::getRealTimeMs();
    EXPECT_EQ(receiver.closings, 1);
    EXPECT_GE(popup->getDismissTime(), before);
    EXPECT_LE(popup->getDismissTime(), after);
    EXPECT_EQ(rgbOf(popup->getPane()->getColorf()), 0x008000u);

    // The opener may dismiss it itself, too.
    popup->Popup();
    ASSERT_TRUE(settleUntil([popup] { return popup->IsShownOnScreen(); }));
    popup->Dismiss();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(receiver.closings, 2);
    popup->Destroy();
    settle();
}

// Escape closes the popup as a click elsewhere does, keeping the colour
// reported last: pressed at once after it opened, and pressed while one of
// its fields has the keyboard.
TEST_F(ColorWindows, EscapeDismissesThePopup)
{
    wxPanel* owner = openOwner();
    auto* popup = new FloatColorSelectionTransientWindow(owner, argbToColorf(0xFF000000), colorPaneStyle, &receiver);
    popup->Position(owner->ClientToScreen(wxPoint(0, 0)), wxSize(0, 0));
    for (const bool inField : {false, true})
    {
        SCOPED_TRACE(inField ? "in the hex field" : "at once");
        const int closings = receiver.closings;
        popup->Popup();
        ASSERT_TRUE(settleUntil([popup] { return popup->IsShownOnScreen(); }));
        if (inField)
        {
            wxTextCtrl* hex = popup->getPane()->getHexField();
            colortest::clickAt(hex, wxPoint(10, hex->GetClientSize().y / 2));
        }
        colortest::pressKey(XK_Escape);
        ASSERT_TRUE(settleUntil([popup] { return !popup->IsShown(); }));
        EXPECT_EQ(receiver.closings, closings + 1);
        EXPECT_NE(popup->getDismissTime(), 0u);
    }
    EXPECT_TRUE(receiver.changes.empty());
    popup->Destroy();
    settle();
}

// OK, by a click or by Enter, hands back the colour shown in the pane with
// 5100; Cancel and Escape end with 5101. No title bar.
TEST_F(ColorWindows, TheDialogHandsBackTheColourChosenWithOk)
{
    wxPanel* owner = openOwner();
    enum EClose
    {
        clickOk,
        pressEnter,
        clickCancel,
        pressEscape
    };
    const struct
    {
        EClose close;
        int result;
    } cases[] = {{clickOk, 5100}, {pressEnter, 5100}, {clickCancel, 5101}, {pressEscape, 5101}};
    for (const auto& c : cases)
    {
        FloatColorSelectionDialog dialog(owner, argbToColorf(0xFF000000), colorPaneStyle);
        EXPECT_FALSE(dialog.HasFlag(wxCAPTION));
        EXPECT_EQ(dialog.GetTitle(), "Select Color");
        const int result = runModal(dialog,
                                    [&]
                                    {
                                        colortest::clickAt(swatchOf(dialog.getPane(), 0x8000FF), wxPoint(8, 8));
                                        if (c.close == clickOk)
                                            saveShot(dialog, "ui-colour-dialog.png");
                                        switch (c.close)
                                        {
                                        case clickOk:
                                        case clickCancel:
                                        {
                                            wxWindow* button =
                                                dialog.FindWindow(c.close == clickOk ? wxID_OK : wxID_CANCEL);
                                            colortest::clickAt(button, wxPoint(10, button->GetClientSize().y / 2));
                                            break;
                                        }
                                        case pressEnter:
                                            colortest::pressKey(XK_Return);
                                            break;
                                        case pressEscape:
                                            colortest::pressKey(XK_Escape);
                                            break;
                                        }
                                    });
        EXPECT_EQ(result, c.result) << c.close;
        EXPECT_EQ(colorfToArgb(dialog.getColorf()), 0xFF8000FFu) << c.close;
    }
}

} // namespace floatcolorselectionwindowstest
