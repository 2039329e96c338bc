#pragma once

#include <wx/colour.h>
#include <wx/control.h>

// A push button that shows a colour: a square swatch on its left, optionally
// with a letter on it, and the colour as RRGGBB on the rest. A click reaches
// the owner as an ordinary button event (wxEVT_BUTTON) with the button's id;
// the button never changes its colour itself.
//
// A native button cannot be drawn over on GTK (it gets no paint events), so
// this is a control of its own that draws the native push button itself and
// makes the click as a button does: press and release over it, or Space or
// Enter while it has the focus.
class ColorPickerButton : public wxControl
{
public:
    // 70 device-independent pixels wide, as high as a button of the toolkit;
    // opaque black. letter may be empty.
    ColorPickerButton(wxWindow* parent, const wxPoint& position, wxWindowID id, const wxString& letter);

    wxColour GetColour() const { return colour; }
    // Redraws only when the colour differs (in validity or any component).
    void SetColour(const wxColour& newColour);

    // The left button went down over the button and has not come up yet.
    bool isPressed() const { return pressed; }
    // The mouse is over the button.
    bool isHot() const { return hot; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void click();

    void onPaint(wxPaintEvent& event);
    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onFocusChanged(wxFocusEvent& event);

    wxColour colour = *wxBLACK;
    bool pressed = false;
    bool hot = false;
    wxString letter;
    // The widest hexadecimal digit in the button's font.
    int widestDigit = 0;

    wxDECLARE_EVENT_TABLE();
};
