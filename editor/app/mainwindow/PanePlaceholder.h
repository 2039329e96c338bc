#pragma once

#include <wx/panel.h>

// What stands in a pane's slot of the main window until the pane itself is
// built: an empty panel with the pane's class as its window name, which it
// also shows, so a look at the window tells the panes apart.
class PanePlaceholder : public wxPanel
{
public:
    PanePlaceholder(wxWindow* parent, const char* paneName);

private:
    void onPaint(wxPaintEvent& event);

    wxDECLARE_EVENT_TABLE();
};
