#pragma once

#include <wx/aui/auibar.h>

// The main toolbar's art: the toolkit's generic toolbar art, except that the
// plain background may be painted in the system window colour, so the
// toolbar reads as part of the window rather than as a grey strip.
class CustomToolBarArt : public wxAuiGenericToolBarArt
{
public:
    explicit CustomToolBarArt(bool useWindowColour = false);
    ~CustomToolBarArt() override;

    // A copy with the base art's state and the same colour choice.
    wxAuiToolBarArt* Clone() override;

    void DrawPlainBackground(wxDC& dc, wxWindow* window, const wxRect& rect) override;

    bool usesWindowColour() const { return useWindowColour; }

private:
    bool useWindowColour;
};
