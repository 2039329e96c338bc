/*
 * Hands the keyboard focus on to the parent window whenever the scroll bar receives it.
 */
#include "ui/NonFocusingScrollbar.h"

NonFocusingScrollbar::NonFocusingScrollbar(wxWindow* parent, long style)
    : wxScrollBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, "scrollBar")
{
    Bind(wxEVT_SET_FOCUS, &NonFocusingScrollbar::onSetFocus, this);
}

void NonFocusingScrollbar::onSetFocus(wxFocusEvent& event)
{
    // Skipping lets the toolkit's own focus handling run as well.
    event.Skip();
    if (wxWindow* parent = GetParent())
        parent->SetFocus();
}
