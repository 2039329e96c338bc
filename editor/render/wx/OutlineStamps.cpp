#include "render/wx/OutlineStamps.h"

#include "render/wx/ToolkitOutlineCoverage.h"
#include "render/wx/WholePixelCairoContext.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <cairo.h>

#include <algorithm>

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
    cairo_surface_t* mask = toolkitOutlineCoverage(pen, width, height, margin, offset);
    if (!mask)
        return nullptr;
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
    stamp->maskPixels = size_t(width + 2 * margin) * size_t(height + 2 * margin);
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
    // Only a move by whole pixels keeps the stroke's coverage what the mask
    // holds.
    cairo_t* target = wholePixelCairoContext(dc);
    if (!target)
        return false;
    if (size_t(rect.width) * size_t(rect.height) > MaxStampPixels)
        return false;
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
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
