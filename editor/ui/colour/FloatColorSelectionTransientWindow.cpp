/*
 * Wraps the colour pane in a popup and handles its closing. The pane gets the receiver directly,
 * so colour changes do not pass through this class; only the closing does, through Dismiss, which
 * Escape also uses.
 */
#include "ui/colour/FloatColorSelectionTransientWindow.h"

#include "core/threads/kemClock.h"
#include "ui/colour/FloatColorSelectionPane.h"
#include "ui/colour/IColorTransientWindowChangeReceiver.h"

#include <wx/sizer.h>

// clang-format off
wxBEGIN_EVENT_TABLE(FloatColorSelectionTransientWindow, wxPopupTransientWindow)
    EVT_CHAR_HOOK(FloatColorSelectionTransientWindow::onCharHook)
wxEND_EVENT_TABLE()
// clang-format on

FloatColorSelectionTransientWindow::FloatColorSelectionTransientWindow(wxWindow* parent, const kem::core::colorf& color,
                                                                       int style,
                                                                       IColorTransientWindowChangeReceiver* receiver)
    : wxPopupTransientWindow(parent, wxBORDER_SIMPLE | wxPU_CONTAINS_CONTROLS), receiver(receiver)
{
    SetSize(FromDIP(wxSize(400, 200)));
    pane = new FloatColorSelectionPane(this, color, style, receiver);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(pane, 1, wxEXPAND);
    // Fits the popup around the pane's minimum size, replacing the size set above.
    box->SetSizeHints(this);
    SetSizer(box);
    Layout();
}

void FloatColorSelectionTransientWindow::Dismiss()
{
    // Stored before the receiver is called, so getDismissTime already gives the new time inside
    // onColorWindowClosed.
    dismissTime = kem::core::getRealTimeMs();
    wxPopupTransientWindow::Dismiss();
    if (receiver)
        receiver->onColorWindowClosed();
}

// The IsShown test keeps a hidden popup from being dismissed and reported again.
void FloatColorSelectionTransientWindow::onCharHook(wxKeyEvent& event)
{
    // Escape closes it as a click elsewhere does; the colour chosen so far
    // stays, since every change was reported as it was made.
    if (event.GetKeyCode() == WXK_ESCAPE && IsShown())
        Dismiss();
    else
        event.Skip();
}
