/*
 * Paints one part of the colour pane and turns mouse presses and drags in it into colours for the
 * owner. Presses and drags both end in pick, which maps the pointer to a colour by the part's
 * kind; the hue strip goes on to pickHue, which also updates the square. The square and the strip
 * keep their picture in a bitmap that rebuildBitmap makes and onPaint copies, with the markers
 * drawn over it. A new hue must therefore be stored before rebuildBitmap is called, and a repaint
 * requested after it.
 */
#include "ui/colour/ColorDisplayRect.h"

#include "ui/colour/ColorConversions.h"
#include "ui/colour/FloatColorSelectionPane.h"

#include <wx/dcclient.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>

// clang-format off
wxBEGIN_EVENT_TABLE(ColorDisplayRect, wxPanel)
    EVT_PAINT(ColorDisplayRect::onPaint)
    EVT_SIZE(ColorDisplayRect::onSize)
    EVT_LEFT_DOWN(ColorDisplayRect::onLeftDown)
    // A second press soon after the first comes as a double click; it picks
    // as any press does.
    EVT_LEFT_DCLICK(ColorDisplayRect::onLeftDown)
    EVT_LEFT_UP(ColorDisplayRect::onLeftUp)
    EVT_MOTION(ColorDisplayRect::onMotion)
    EVT_ENTER_WINDOW(ColorDisplayRect::onEnter)
    EVT_LEAVE_WINDOW(ColorDisplayRect::onLeave)
    EVT_MOUSE_CAPTURE_LOST(ColorDisplayRect::onCaptureLost)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// A colour below this luminance gets white marks, others black.
constexpr kem::f32 darkLuminance = 127.0f;

// Saturation or lightness below this shows no hue, so a hue picked for such
// a colour brings them up to the middle.
constexpr kem::f32 dullLimit = 0.1f;

// Each cast keeps just the low byte of its shifted value; the alpha of argb is dropped.
wxColour opaque(kem::u32 argb)
{
    return wxColour(static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
                    static_cast<unsigned char>(argb));
}

// The pens are made on the first call, not at program start when the toolkit's stock colours may
// not exist yet, and are then reused. Any width above 1 gets the 2-pixel pen.
const wxPen& markPen(kem::u32 argb, int width)
{
    static const wxPen white[] = {wxPen(*wxWHITE, 1), wxPen(*wxWHITE, 2)};
    static const wxPen black[] = {wxPen(*wxBLACK, 1), wxPen(*wxBLACK, 2)};
    const int index = width > 1 ? 1 : 0;
    return colorLuminance(argb) < darkLuminance ? white[index] : black[index];
}

bool sameColor(const kem::core::colorf& a, const kem::core::colorf& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
} // namespace

ColorDisplayRect::ColorDisplayRect(FloatColorSelectionPane* ownerPane, wxWindowID id, EKind kind,
                                   const wxPoint& position, const wxSize& size)
    : wxPanel(ownerPane, id, position, size, wxBORDER_NONE), owner(ownerPane), kind(kind)
{
}

void ColorDisplayRect::setColor(const kem::core::colorf& newColor)
{
    if (sameColor(color, newColor))
        return;
    color = newColor;
    // Neither the hue nor the marker is derived from the new colour; setHue and placeMarker change
    // those. A square whose hue stayed put keeps its picture here.
    rebuildBitmap();
    Refresh(false);
}

wxColour ColorDisplayRect::colorAt(kem::f32 fx, kem::f32 fy) const
{
    return opaque(hslToRgb(hue, std::clamp(fx, 0.0f, 1.0f), std::clamp(fy, 0.0f, 1.0f)));
}

void ColorDisplayRect::placeMarker(const kem::core::colorf& markedColor)
{
    if (kind != ESquare)
        return;
    // Worked back from the bytes, so a grey lands on the left edge and black in the top left
    // corner. In a square 200 wide, saturation 0.5 puts the marker at x = 100.
    const SHsl hsl = rgbToHsl(colorfToArgb(markedColor));
    const wxSize size = GetClientSize();
    markerX = static_cast<int>(static_cast<kem::f32>(size.x) * hsl.s);
    markerY = static_cast<int>(static_cast<kem::f32>(size.y) * hsl.l);
}

void ColorDisplayRect::rebuildBitmap()
{
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (kind == ESquare)
    {
        // The bitmap is tested too, because bitmapHue has a starting value that could match the
        // hue before any picture exists.
        if (bitmap && std::fabs(bitmapHue - hue) <= 1e-6f)
            return;
        bitmapHue = hue;
        wxImage image(size);
        // The image data is three bytes a pixel, row by row from the top, so one running pointer
        // suits y outside and x inside.
        unsigned char* pixel = image.GetData();
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
            {
                // The last column stays just short of full saturation: 199 / 200 = 0.995 at a
                // width of 200.
                const wxColour at = colorAt(static_cast<kem::f32>(x) / static_cast<kem::f32>(size.x),
                                            static_cast<kem::f32>(y) / static_cast<kem::f32>(size.y));
                *pixel++ = at.Red();
                *pixel++ = at.Green();
                *pixel++ = at.Blue();
            }
        bitmap = std::make_unique<wxBitmap>(image);
    }
    else if (kind == EHueStrip && !bitmap)
    {
        wxImage image(size);
        unsigned char* pixel = image.GetData();
        for (int y = 0; y < size.y; ++y)
        {
            const kem::f32 rowHue = std::clamp(static_cast<kem::f32>(y) / static_cast<kem::f32>(size.y), 0.0f, 1.0f);
            // Full saturation at middle lightness gives the pure hue, one colour for the whole
            // row.
            const kem::u32 argb = hslToRgb(rowHue, 1.0f, 0.5f);
            for (int x = 0; x < size.x; ++x)
            {
                *pixel++ = static_cast<unsigned char>(argb >> 16);
                *pixel++ = static_cast<unsigned char>(argb >> 8);
                *pixel++ = static_cast<unsigned char>(argb);
            }
        }
        bitmap = std::make_unique<wxBitmap>(image);
    }
}

void ColorDisplayRect::onPaint(wxPaintEvent&)
{
    // A paint handler has to create this even when it draws nothing, or the system may go on
    // asking for the same repaint.
    wxPaintDC dc(this);
    if (bitmap)
        dc.DrawBitmap(*bitmap, 0, 0, false);
    switch (kind)
    {
    case ESquare:
        drawMarker(dc);
        break;
    case EHueStrip:
        drawHueMarker(dc);
        break;
    case ECurrentColor:
    case ESwatch:
        drawColorArea(dc);
        break;
    }
}

void ColorDisplayRect::drawMarker(wxDC& dc) const
{
    // Both coordinates are set together, so testing one is enough.
    if (markerX == -1)
        return;
    dc.SetPen(markPen(colorfToArgb(color), 2));
    const int x = markerX;
    const int y = markerY;
    // A cross with a gap, so that the colour under the marker stays visible.
    dc.DrawLine(x - 6, y, x - 3, y);
    dc.DrawLine(x + 5, y, x + 2, y);
    dc.DrawLine(x, y - 6, x, y - 3);
    dc.DrawLine(x, y + 3, x, y + 6);
}

void ColorDisplayRect::drawHueMarker(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    dc.SetPen(wxPen(*wxBLACK, 2));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // An empty frame around the hue's row, leaving the strip visible inside: at height 200 and hue
    // 0.5 it starts at 97 and is 5 high. The extra pixel of width pushes its right side out of
    // view.
    dc.DrawRectangle(0, static_cast<int>(static_cast<kem::f32>(size.y) * hue) - 3, size.x + 1, 5);
}

void ColorDisplayRect::drawColorArea(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    const kem::u32 argb = colorfToArgb(color);
    const auto channel = [](kem::f32 component)
    {
        // Clamps where componentToByte would wrap: a component of 1.5 shows as 255, not 126.
        const kem::f32 scaled = component * 255.0f;
        return static_cast<unsigned char>(scaled >= 255.0f ? 255 : scaled <= 0.0f ? 0 : static_cast<int>(scaled));
    };
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(channel(color.r), channel(color.g), channel(color.b))));
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (kind != ESwatch || !hover)
        return;
    dc.SetPen(markPen(argb, 1));
    // The last pixel inside the area; a line at size.x or size.y would fall outside it.
    const int right = size.x - 1;
    const int bottom = size.y - 1;
    dc.DrawLine(0, 0, right, 0);
    dc.DrawLine(right, 0, right, bottom);
    dc.DrawLine(0, bottom, right, bottom);
    dc.DrawLine(0, 0, 0, bottom);
}

void ColorDisplayRect::onSize(wxSizeEvent&)
{
    // The pane gives its parts fixed sizes, and the pictures keep the size
    // they were built for; no layout of children either.
}

void ColorDisplayRect::onLeftDown(wxMouseEvent& event)
{
    pick(event.GetPosition());
}

void ColorDisplayRect::onMotion(wxMouseEvent& event)
{
    if (event.LeftIsDown())
        pick(event.GetPosition());
}

void ColorDisplayRect::pick(wxPoint position)
{
    // A swatch takes a single press; the square and the strip follow the
    // drag also outside themselves.
    if (kind != ESwatch && !capturing)
    {
        // pick runs again for each motion of a drag, and captures must be paired with releases, so
        // the flag lets one drag capture once.
        CaptureMouse();
        capturing = true;
    }
    const wxSize size = GetClientSize();
    // The far edge itself is allowed, so a drag past it reaches a fraction of exactly 1: at width
    // 200, x = 250 becomes 200.
    const int x = std::clamp(position.x, 0, std::max(size.x, 0));
    const int y = std::clamp(position.y, 0, std::max(size.y, 0));
    switch (kind)
    {
    case ESwatch:
        owner->setColorFromSwatch(this, color);
        break;
    case ESquare:
    {
        if (size.x <= 0 || size.y <= 0)
            return;
        const wxColour picked = colorAt(static_cast<kem::f32>(x) / static_cast<kem::f32>(size.x),
                                        static_cast<kem::f32>(y) / static_cast<kem::f32>(size.y));
        // Taken from the pointer, not through placeMarker: black and white carry no saturation, so
        // working back from them would throw the marker to the left edge.
        markerX = x;
        markerY = y;
        // The marker moves even where the colour stays (along the black top row).
        Refresh(false);
        owner->setColorFromArea(this, kem::core::colorf{byteToComponent(picked.Red()), byteToComponent(picked.Green()),
                                                        byteToComponent(picked.Blue()), 1.0f});
        break;
    }
    case EHueStrip:
        if (size.y > 0)
            pickHue(static_cast<kem::f32>(y) / static_cast<kem::f32>(size.y));
        break;
    case ECurrentColor:
        break;
    }
}

void ColorDisplayRect::pickHue(kem::f32 newHue)
{
    hue = newHue;
    Refresh(false);
    // Saturation and lightness come from the owner's present colour, and only the hue is replaced.
    // Black has 0 for both, so each is raised to 0.5 and hue 0 then gives 0xFFBF3F3F.
    SHsl hsl = rgbToHsl(colorfToArgb(owner->getColorf()));
    hsl.h = newHue;
    bool raised = false;
    if (hsl.s < dullLimit)
    {
        hsl.s = 0.5f;
        raised = true;
    }
    if (hsl.l < dullLimit)
    {
        hsl.l = 0.5f;
        raised = true;
    }
    kem::core::colorf picked = argbToColorf(hslToRgb(hsl.h, hsl.s, hsl.l));
    picked.a = 1.0f;
    // The owner must already have its square. setHue only stores the value, so the rebuild has to
    // follow it for the picture to change.
    ColorDisplayRect* square = owner->getSquare();
    square->setHue(newHue);
    square->rebuildBitmap();
    square->Refresh(false);
    owner->setColorFromArea(this, picked);
    // Otherwise saturation and lightness were kept, and the marker can stay where it is.
    if (raised)
        square->placeMarker(picked);
}

void ColorDisplayRect::onLeftUp(wxMouseEvent&)
{
    if (!capturing)
        return;
    // The toolkit may already have taken the capture away, and releasing one not held is an error.
    if (HasCapture())
        ReleaseMouse();
    capturing = false;
}

// The capture is already gone here, so only the flag is reset and nothing is released. The toolkit
// expects a window that captures the mouse to handle this event.
void ColorDisplayRect::onCaptureLost(wxMouseCaptureLostEvent&)
{
    capturing = false;
}

void ColorDisplayRect::onEnter(wxMouseEvent& event)
{
    hover = true;
    // Only a swatch draws a hover frame, so other kinds need no repaint.
    if (kind == ESwatch)
        Refresh();
    event.Skip();
}

void ColorDisplayRect::onLeave(wxMouseEvent& event)
{
    hover = false;
    if (kind == ESwatch)
        Refresh();
    event.Skip();
}
