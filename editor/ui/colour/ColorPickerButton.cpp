#include "ui/colour/ColorPickerButton.h"

#include "ui/colour/ColorConversions.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

// clang-format off
wxBEGIN_EVENT_TABLE(ColorPickerButton, wxControl)
    EVT_PAINT(ColorPickerButton::onPaint)
    EVT_ENTER_WINDOW(ColorPickerButton::onEnter)
    EVT_LEAVE_WINDOW(ColorPickerButton::onLeave)
    EVT_LEFT_UP(ColorPickerButton::onLeftUp)
    EVT_LEFT_DOWN(ColorPickerButton::onLeftDown)
    // The toolkit reports a second press soon after the first as a double
    // click instead; for a button it is one more press.
    EVT_LEFT_DCLICK(ColorPickerButton::onLeftDown)
    EVT_MOTION(ColorPickerButton::onMotion)
    EVT_MOUSE_CAPTURE_LOST(ColorPickerButton::onCaptureLost)
    EVT_KEY_DOWN(ColorPickerButton::onKeyDown)
    EVT_SET_FOCUS(ColorPickerButton::onFocusChanged)
    EVT_KILL_FOCUS(ColorPickerButton::onFocusChanged)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// The letter turns black on colours whose average channel is above this.
constexpr double lightAverage = 150.0;
// The button's width where its hex text fits beside the swatch.
constexpr int plainWidth = 70;
// Room between the hex text and the native button's frame on either side.
constexpr int textMargin = 4;
} // namespace

ColorPickerButton::ColorPickerButton(wxWindow* parent, const wxPoint& position, wxWindowID id, const wxString& letter)
    : wxControl(parent, id, position, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS, wxDefaultValidator, "button"),
      letter(letter)
{
    // Painted whole on every paint; the toolkit need not erase first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The widest digit, measured once: the size is asked for at every
    // layout.
    for (const char digit : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'})
        widestDigit = std::max(widestDigit, GetTextExtent(wxString(digit)).x);
    SetInitialSize(DoGetBestSize());
}

wxSize ColorPickerButton::DoGetBestSize() const
{
    // The swatch is as high as the button: where buttons stand high (as
    // GTK's do), it leaves the hex text too little of the plain width, and
    // the button grows until all six digits show.
    const int height = wxButton::GetDefaultSize(GetParent()).y;
    const int swatchRight = 2 + height - 4;
    return wxSize(std::max(FromDIP(plainWidth), swatchRight + 6 * widestDigit + 2 * FromDIP(textMargin)), height);
}

void ColorPickerButton::SetColour(const wxColour& newColour)
{
    if (newColour == colour)
        return;
    colour = newColour;
    Refresh();
}

void ColorPickerButton::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxRect client(0, 0, size.x, size.y);
    const int x = client.x;
    const int y = client.y;
    const int side = size.y - 4;

    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    int flags = 0;
    if (!IsEnabled())
        flags |= wxCONTROL_DISABLED;
    if (pressed)
        flags |= wxCONTROL_PRESSED;
    else if (hot)
        flags |= wxCONTROL_CURRENT;
    if (HasFocus())
        flags |= wxCONTROL_FOCUSED;
    wxRendererNative::Get().DrawPushButton(this, dc, client, flags);

    dc.SetBrush(wxBrush(colour));
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(x + 2, y + 2, side, side);

    dc.SetFont(GetFont());
    if (!letter.empty())
    {
        const wxSize extent = dc.GetTextExtent(letter);
        const double average = (static_cast<double>(colour.Red()) + colour.Green() + colour.Blue()) / 3.0;
        dc.SetTextForeground(average > lightAverage ? *wxBLACK : *wxWHITE);
        dc.DrawText(letter, x + 2 + (side - extent.x) / 2, y + 2 + (side - extent.y) / 2);
    }

    const wxString hex = formatHexColor(colour);
    const wxSize extent = dc.GetTextExtent(hex);
    const int swatchRight = x + 2 + side;
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    dc.DrawText(hex, swatchRight + (size.x - extent.x - swatchRight) / 2, (size.y - extent.y) / 2 + 1);
}

void ColorPickerButton::onEnter(wxMouseEvent& event)
{
    hot = true;
    Refresh();
    event.Skip();
}

void ColorPickerButton::onLeave(wxMouseEvent& event)
{
    hot = false;
    Refresh();
    event.Skip();
}

void ColorPickerButton::onMotion(wxMouseEvent& event)
{
    // While the button holds the mouse, the pointer's crossings are not
    // reported as entering and leaving; and a button shown under a pointer
    // that stood still gets no entering at all: motion decides too.
    const bool over = GetClientRect().Contains(event.GetPosition());
    if (over != hot)
    {
        hot = over;
        Refresh();
    }
    event.Skip();
}

void ColorPickerButton::onLeftDown(wxMouseEvent& event)
{
    pressed = true;
    // Held so that the release comes here wherever it happens, as with a
    // native button: only a release over the button clicks.
    if (!HasCapture())
        CaptureMouse();
    SetFocus();
    Refresh();
    event.Skip();
}

void ColorPickerButton::onLeftUp(wxMouseEvent& event)
{
    const bool wasPressed = pressed;
    pressed = false;
    if (HasCapture())
        ReleaseMouse();
    Refresh();
    event.Skip();
    if (wasPressed && GetClientRect().Contains(event.GetPosition()))
        click();
}

void ColorPickerButton::onCaptureLost(wxMouseCaptureLostEvent&)
{
    pressed = false;
    Refresh();
}

void ColorPickerButton::onKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_SPACE:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        click();
        break;
    default:
        event.Skip();
    }
}

void ColorPickerButton::onFocusChanged(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
}

void ColorPickerButton::click()
{
    wxCommandEvent clicked(wxEVT_BUTTON, GetId());
    clicked.SetEventObject(this);
    ProcessWindowEvent(clicked);
}
