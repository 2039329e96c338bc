#include "app/mainwindow/PanePlaceholder.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

// clang-format off
wxBEGIN_EVENT_TABLE(PanePlaceholder, wxPanel)
    EVT_PAINT(PanePlaceholder::onPaint)
wxEND_EVENT_TABLE()
// clang-format on

PanePlaceholder::PanePlaceholder(wxWindow* parent, const char* paneName)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE,
              wxString::FromUTF8(paneName))
{
    // A docked pane takes the size its window has when it is added; the
    // panes that are sized by the main window are sized after this.
    SetSize(FromDIP(wxSize(160, 200)));
}

void PanePlaceholder::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    dc.DrawLabel(GetName(), GetClientRect(), wxALIGN_CENTER);
}
