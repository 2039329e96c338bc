#include "render/wx/BrowserToggleControls.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <algorithm>
#include <memory>

namespace kem::render
{
namespace
{
const wxColour border(0x76, 0x76, 0x76);
const wxColour accent(0x00, 0x75, 0xFF);
const wxColour ground(0xFF, 0xFF, 0xFF);

// The context to draw with anti-aliasing on dc: its own where it has one
// (every context of GTK 3 has), else one made for it. The context's own is
// left with the pen, brush and smoothing the context's later drawing
// expects.
class SmoothContext
{
public:
    explicit SmoothContext(wxDC& dc) : dc(dc), context(dc.GetGraphicsContext())
    {
        if (!context)
        {
            owned.reset(wxGraphicsContext::CreateFromUnknownDC(dc));
            context = owned.get();
        }
        if (!context)
            return;
        smoothing = context->GetAntialiasMode();
        context->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    }
    ~SmoothContext()
    {
        if (!context || owned)
            return;
        context->SetAntialiasMode(smoothing);
        context->SetPen(dc.GetPen());
        context->SetBrush(dc.GetBrush());
    }
    SmoothContext(const SmoothContext&) = delete;
    SmoothContext& operator=(const SmoothContext&) = delete;

    wxGraphicsContext* operator->() const { return context; }
    explicit operator bool() const { return context != nullptr; }

private:
    wxDC& dc;
    wxGraphicsContext* context;
    std::unique_ptr<wxGraphicsContext> owned;
    wxAntialiasMode smoothing = wxANTIALIAS_DEFAULT;
};

struct SSquare
{
    double x = 0;
    double y = 0;
    double side = 0;
};

// The largest square in box, centred, shrunk by half the border's width so
// the border's stroke ends at its edges.
SSquare squareIn(const wxRect& box, double borderWidth)
{
    const int side = std::min(box.width, box.height);
    SSquare square;
    square.x = box.x + (box.width - side) / 2 + borderWidth / 2;
    square.y = box.y + (box.height - side) / 2 + borderWidth / 2;
    square.side = side - borderWidth;
    return square;
}

// The common part: the ground and the border of a rounded square.
void drawFrame(SmoothContext& context, const SSquare& square, double radius, double borderWidth, const wxColour& fill,
               const wxColour* stroke)
{
    context->SetBrush(context->CreateBrush(wxBrush(fill)));
    if (stroke)
        context->SetPen(context->CreatePen(wxGraphicsPenInfo(*stroke).Width(borderWidth)));
    else
        context->SetPen(wxNullPen);
    context->DrawRoundedRectangle(square.x, square.y, square.side, square.side, radius);
}
} // namespace

void BrowserToggleControls::drawCheckBox(wxDC& dc, const wxRect& box, bool checked, double scale)
{
    draw(dc, box, false, checked, scale);
}

void BrowserToggleControls::drawRadioButton(wxDC& dc, const wxRect& box, bool checked, double scale)
{
    draw(dc, box, true, checked, scale);
}

void BrowserToggleControls::draw(wxDC& dc, const wxRect& box, bool radio, bool checked, double scale)
{
    SmoothContext context(dc);
    if (!context || box.width <= 0 || box.height <= 0)
        return;
    const double borderWidth = scale;
    const SSquare square = squareIn(box, borderWidth);
    const double s = square.side;
    if (radio)
    {
        drawFrame(context, square, s / 2, borderWidth, ground, checked ? &accent : &border);
        if (!checked)
            return;
        // The dot: a fifth in from each side.
        context->SetPen(wxNullPen);
        context->SetBrush(context->CreateBrush(wxBrush(accent)));
        context->DrawEllipse(square.x + s * 0.2, square.y + s * 0.2, s * 0.6, s * 0.6);
        return;
    }
    drawFrame(context, square, 2.0 * scale, borderWidth, checked ? accent : ground, checked ? nullptr : &border);
    if (!checked)
        return;
    // The tick: down a fifth from a fifth in at mid height, then up to a
    // fifth in from the top right corner, a sixth of the side wide.
    wxGraphicsPath tick = context->CreatePath();
    tick.MoveToPoint(square.x + s * 0.2, square.y + s * 0.5);
    tick.AddLineToPoint(square.x + s * 0.4, square.y + s * 0.7);
    tick.AddLineToPoint(square.x + s * 0.8, square.y + s * 0.2);
    context->SetBrush(wxNullBrush);
    context->SetPen(context->CreatePen(wxGraphicsPenInfo(ground).Width(s * 0.16).Cap(wxCAP_BUTT).Join(wxJOIN_MITER)));
    context->StrokePath(tick);
}
} // namespace kem::render
