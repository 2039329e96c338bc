#pragma once

// Drives modal dialogs from inside their modal loop, as the user would:
// button clicks, Escape, the close box.

#include "support/wx/WxTestGui.h"
#include "support/wx/WxUtf8Text.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace dialogtest
{
// A fixture's first base: starts the toolkit before members that need it.
struct StartGui
{
    StartGui() { wxtest::ensureGui(); }
};

// Fixtures of the dialog tests: the toolkit runs before the test's members
// are made, and a test fails at once when it could not start.
class GuiTest : public StartGui, public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
};

template <class Param> class GuiTestWithParam : public StartGui, public ::testing::TestWithParam<Param>
{
protected:
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
};

constexpr int notEnded = -12345;

// Shows the dialog modally and runs whileShown once its modal loop runs;
// whileShown must end the dialog. A dialog still open after ten seconds is
// ended with notEnded, so a fault fails the test instead of hanging it.
inline int showModalAnd(wxDialog& dialog, std::function<void()> whileShown)
{
    dialog.CallAfter([whileShown] { whileShown(); });
    wxTimer guard;
    guard.Bind(wxEVT_TIMER,
               [&dialog](wxTimerEvent&)
               {
                   if (dialog.IsModal())
                       dialog.EndModal(notEnded);
               });
    guard.StartOnce(10000);
    return dialog.ShowModal();
}

// The same for a dialog that code under test makes and shows itself: runs
// whileShown on the first shown dialog of type T.
template <class T> void whenShown(std::function<void(T&)> whileShown)
{
    wxTheApp->CallAfter(
        [whileShown]
        {
            for (wxWindow* window : wxTopLevelWindows)
                if (T* dialog = dynamic_cast<T*>(window); dialog && dialog->IsShown())
                {
                    whileShown(*dialog);
                    return;
                }
            ADD_FAILURE() << "no dialog of the expected type is shown";
        });
}

inline void click(wxWindow& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_TRUE(button) << "no button " << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

inline void pressEscape(wxWindow& dialog)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = WXK_ESCAPE;
    event.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(event);
}

inline void closeBox(wxWindow& dialog)
{
    dialog.Close();
}

// The dialog's direct children of type T, in the order they were made.
template <class T> std::vector<T*> childrenOf(wxWindow& dialog)
{
    std::vector<T*> found;
    for (wxWindow* child : dialog.GetChildren())
        if (T* typed = dynamic_cast<T*>(child))
            found.push_back(typed);
    return found;
}

// Labels of the dialog's buttons from left to right.
inline std::vector<std::string> buttonRow(wxWindow& dialog)
{
    std::vector<wxButton*> buttons = childrenOf<wxButton>(dialog);
    std::sort(buttons.begin(), buttons.end(),
              [](wxButton* a, wxButton* b) { return a->GetPosition().x < b->GetPosition().x; });
    std::vector<std::string> labels;
    for (wxButton* button : buttons)
        labels.push_back(button->GetLabel().utf8_string());
    return labels;
}

using ::utf8;
} // namespace dialogtest
