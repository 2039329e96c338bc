#include "ui/shell/CustomToolBarArt.h"

#include <wx/dc.h>
#include <wx/settings.h>

CustomToolBarArt::CustomToolBarArt(bool useWindowColour) : useWindowColour(useWindowColour) {}

CustomToolBarArt::~CustomToolBarArt() = default;

wxAuiToolBarArt* CustomToolBarArt::Clone()
{
    return new CustomToolBarArt(*this);
}

void CustomToolBarArt::DrawPlainBackground(wxDC& dc, wxWindow* window, const wxRect& rect)
{
    if (!useWindowColour)
    {
        wxAuiGenericToolBarArt::DrawPlainBackground(dc, window, rect);
        return;
    }
    // One pixel larger on every side, so the outline falls outside the area;
    // drawn in the fill colour too, so no line shows where it is not clipped.
    const wxColour colour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(wxPen(colour));
    dc.DrawRectangle(rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2);
}
