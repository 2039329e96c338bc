#pragma once

#include <wx/scrolbar.h>

// A scroll bar that never keeps the keyboard focus: it hands it on to its
// parent at once, so that keys keep going to the canvas.
class NonFocusingScrollbar : public wxScrollBar
{
public:
    // style: wxSB_HORIZONTAL or wxSB_VERTICAL.
    NonFocusingScrollbar(wxWindow* parent, long style);

    // Focuses the parent instead.
    void SetFocus() override;

private:
    void onSetFocus(wxFocusEvent& event);

    wxDECLARE_EVENT_TABLE();
};
