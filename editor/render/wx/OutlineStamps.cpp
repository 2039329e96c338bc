#include "render/wx/OutlineStamps.h"

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace kem::render
{
namespace
{
// Outlines of larger rectangles are stroked as they are: their masks would
// cost more memory than the stroke costs time.
constexpr size_t MaxStampPixels = size_t(1) << 20;
// All masks together; the oldest go first.
constexpr size_t MaxKeptPixels = size_t(8) << 20;
} // namespace

struct OutlineStamps::SStamp
{
    ~SStamp() { cairo_surface_destroy(mask); }

    s32 width = 0;
    s32 height = 0;
    bool offset = false;
    s32 penWidth = 0;
    wxPenStyle style = wxPENSTYLE_SOLID;
    wxPenCap cap = wxCAP_ROUND;
    wxPenJoin join = wxJOIN_ROUND;
    size_t maskPixels = 0;
    cairo_surface_t* mask = nullptr;
};

OutlineStamps::OutlineStamps() = default;
OutlineStamps::~OutlineStamps() = default;

cairo_surface_t* OutlineStamps::findOrMake(const wxPen& pen, s32 width, s32 height, s32 margin, bool offset)
{
    for (size_t i = 0; i < stamps.size(); ++i)
    {
        const SStamp& stamp = *stamps[i];
        if (stamp.width == width && stamp.height == height && stamp.offset == offset && stamp.penWidth == pen.GetWidth() &&
            stamp.style == pen.GetStyle() && stamp.cap == pen.GetCap() && stamp.join == pen.GetJoin())
        {
            // The latest found goes last, so that the oldest is dropped first.
            std::rotate(stamps.begin() + static_cast<std::ptrdiff_t>(i),
                        stamps.begin() + static_cast<std::ptrdiff_t>(i) + 1, stamps.end());
            return stamps.back()->mask;
        }
    }
    const s32 maskWidth = width + 2 * margin;
    const s32 maskHeight = height + 2 * margin;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, maskWidth, maskHeight);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(mask);
        return nullptr;
    }
    {
        // The toolkit's own rectangle with the same pen, in opaque black:
        // the mask takes the stroke's coverage.
        cairo_t* context = cairo_create(mask);
        wxGraphicsContext* graphics = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(context);
        if (graphics)
        {
            // Lines of odd widths lie on pixel centres where the target's
            // context puts them there.
            graphics->EnableOffset(offset);
            wxGCDC stampDC(graphics);
            wxPen black(pen);
            black.SetColour(*wxBLACK);
            stampDC.SetPen(black);
            stampDC.SetBrush(*wxTRANSPARENT_BRUSH);
            stampDC.DrawRectangle(margin, margin, width, height);
        }
        cairo_destroy(context);
        if (!graphics)
        {
            cairo_surface_destroy(mask);
            return nullptr;
        }
    }
    cairo_surface_flush(mask);
    ++stampsMade;
    auto stamp = std::make_unique<SStamp>();
    stamp->width = width;
    stamp->height = height;
    stamp->offset = offset;
    stamp->penWidth = pen.GetWidth();
    stamp->style = pen.GetStyle();
    stamp->cap = pen.GetCap();
    stamp->join = pen.GetJoin();
    stamp->mask = mask;
    stamp->maskPixels = size_t(maskWidth) * size_t(maskHeight);
    keptPixels += stamp->maskPixels;
    stamps.push_back(std::move(stamp));
    while (keptPixels > MaxKeptPixels && stamps.size() > 1)
    {
        keptPixels -= stamps.front()->maskPixels;
        stamps.erase(stamps.begin());
    }
    return mask;
}

bool OutlineStamps::draw(wxDC& dc, const wxPen& pen, const wxRect& rect)
{
    if (rect.width <= 0 || rect.height <= 0 || pen.GetWidth() <= 0)
        return false;
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    if (!graphics || graphics->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return false;
    auto* target = static_cast<cairo_t*>(graphics->GetNativeContext());
    if (!target)
        return false;
    // Only a move by whole pixels keeps the stroke's coverage what the mask
    // holds.
    cairo_matrix_t matrix;
    cairo_get_matrix(target, &matrix);
    if (matrix.xx != 1.0 || matrix.yy != 1.0 || matrix.xy != 0.0 || matrix.yx != 0.0 ||
        matrix.x0 != std::floor(matrix.x0) || matrix.y0 != std::floor(matrix.y0))
        return false;
    if (size_t(rect.width) * size_t(rect.height) > MaxStampPixels)
        return false;
    // Round caps and joins reach half the width beyond the rectangle.
    const s32 margin = pen.GetWidth() + 1;
    cairo_surface_t* mask = findOrMake(pen, rect.width, rect.height, margin, graphics->OffsetEnabled());
    if (!mask)
        return false;
    const wxColour colour = pen.GetColour();
    cairo_save(target);
    cairo_set_source_rgba(target, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    cairo_mask_surface(target, mask, rect.x - margin, rect.y - margin);
    cairo_restore(target);
    return true;
}
} // namespace kem::render
