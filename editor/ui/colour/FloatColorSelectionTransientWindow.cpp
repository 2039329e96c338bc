#include "ui/colour/FloatColorSelectionTransientWindow.h"

#include "core/kemClock.h"
#include "ui/colour/FloatColorSelectionPane.h"
#include "ui/colour/IColorTransientWindowChangeReceiver.h"

#include <wx/sizer.h>

FloatColorSelectionTransientWindow::FloatColorSelectionTransientWindow(wxWindow* parent, const kem::core::colorf& color,
                                                                       int style,
                                                                       IColorTransientWindowChangeReceiver* receiver)
    : wxPopupTransientWindow(parent, wxBORDER_SIMPLE | wxPU_CONTAINS_CONTROLS), receiver(receiver)
{
    SetSize(FromDIP(wxSize(400, 200)));
    pane = new FloatColorSelectionPane(this, color, style, receiver);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(pane, 1, wxEXPAND);
    box->SetSizeHints(this);
    SetSizer(box);
    Layout();
}

void FloatColorSelectionTransientWindow::Dismiss()
{
    dismissTime = kem::core::getRealTimeMs();
    wxPopupTransientWindow::Dismiss();
    if (receiver)
        receiver->onColorWindowClosed();
}
