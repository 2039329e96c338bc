#include "ui/widgets/NonFocusingScrollbar.h"

// clang-format off
wxBEGIN_EVENT_TABLE(NonFocusingScrollbar, wxScrollBar)
    EVT_SET_FOCUS(NonFocusingScrollbar::onSetFocus)
wxEND_EVENT_TABLE()
// clang-format on

NonFocusingScrollbar::NonFocusingScrollbar(wxWindow* parent, long style)
    : wxScrollBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, "scrollBar")
{
}

void NonFocusingScrollbar::SetFocus()
{
    // GTK's scroll bar never takes the focus itself, so no focus event would
    // come: the toolkit would still count the bar as focused (the focus it
    // asked for stays pending) while the keys went elsewhere.
    if (wxWindow* parent = GetParent())
        parent->SetFocus();
}

void NonFocusingScrollbar::onSetFocus(wxFocusEvent&)
{
    // Where the bar does take the focus (a click on it), the keys the user
    // types next would scroll instead of reaching the canvas.
    if (wxWindow* parent = GetParent())
        parent->SetFocus();
}
