#pragma once

#include <wx/aui/tabart.h>

// The page notebook's tabs drawn flat: a plain background, tabs without
// gradients, the active one in the button face colour.
class OwnFlatTabArt : public wxAuiGenericTabArt
{
public:
    wxAuiTabArt* Clone() override;
    void DrawBackground(wxDC& dc, wxWindow* window, const wxRect& rect) override;
    void DrawTab(wxDC& dc, wxWindow* window, const wxAuiNotebookPage& page, const wxRect& inRect,
                 int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect, int* xExtent) override;
};
