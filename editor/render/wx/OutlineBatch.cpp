#include "render/wx/OutlineBatch.h"

#include "render/wx/WholePixelCairoContext.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <cmath>

namespace kem::render
{
namespace
{
// Tiles of the index of waiting footprints: a few cells of a table each.
constexpr s32 TileSide = 64;

s32 tileOf(s32 v)
{
    return v >= 0 ? v / TileSide : -((-v + TileSide - 1) / TileSide);
}

u64 tileKey(s32 x, s32 y)
{
    return (u64(static_cast<u32>(x)) << 32) | u64(static_cast<u32>(y));
}

wxPen solidPen(u32 argb, s32 width)
{
    return wxPen(wxColour((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, (argb >> 24) & 0xff), width,
                 wxPENSTYLE_SOLID);
}
} // namespace

OutlineBatch::OutlineBatch() = default;

OutlineBatch::~OutlineBatch() = default;

bool OutlineBatch::add(wxDC& target, const wxRect& rect, u32 argb, s32 penWidth)
{
    if (&target != dc || argb != color || penWidth != width)
        flush();
    if (rect.width <= 0 || rect.height <= 0 || penWidth <= 0)
        return false;
    // Footprints are compared in the context's user space: a move by whole
    // pixels keeps which of them share a pixel.
    if (!wholePixelCairoContext(target))
        return false;
    wxGraphicsContext* graphics = target.GetGraphicsContext();
    if (rects.empty())
    {
        dc = &target;
        color = argb;
        width = penWidth;
        // Whether the toolkit puts lines of this pen on pixel centres (and
        // then draws the rectangle a pixel smaller).
        target.SetPen(solidPen(color, width));
        target.SetBrush(*wxTRANSPARENT_BRUSH);
        offset = graphics->ShouldOffset();
    }
    // The stroke reaches half the pen's width beyond the rectangle's edges,
    // its round joins no further.
    const double shift = offset ? 0.5 : 0.0;
    const double shrink = offset ? 1.0 : 0.0;
    const double half = static_cast<double>(width) / 2.0;
    const SFootprint footprint{
        static_cast<s32>(std::floor(rect.x + shift - half)),
        static_cast<s32>(std::floor(rect.y + shift - half)),
        static_cast<s32>(std::ceil(rect.x + shift + (rect.width - shrink) + half)),
        static_cast<s32>(std::ceil(rect.y + shift + (rect.height - shrink) + half)),
    };
    if (overlapsWaiting(footprint))
    {
        flush();
        return add(target, rect, argb, penWidth);
    }
    rects.push_back(rect);
    remember(footprint);
    return true;
}

bool OutlineBatch::overlapsWaiting(const SFootprint& footprint) const
{
    for (s32 ty = tileOf(footprint.y1); ty <= tileOf(footprint.y2 - 1); ++ty)
        for (s32 tx = tileOf(footprint.x1); tx <= tileOf(footprint.x2 - 1); ++tx)
        {
            const auto found = tiles.find(tileKey(tx, ty));
            if (found == tiles.end())
                continue;
            for (const u32 index : found->second)
            {
                const SFootprint& other = footprints[index];
                if (footprint.x1 < other.x2 && other.x1 < footprint.x2 && footprint.y1 < other.y2 &&
                    other.y1 < footprint.y2)
                    return true;
            }
        }
    return false;
}

void OutlineBatch::remember(const SFootprint& footprint)
{
    const u32 index = static_cast<u32>(footprints.size());
    footprints.push_back(footprint);
    for (s32 ty = tileOf(footprint.y1); ty <= tileOf(footprint.y2 - 1); ++ty)
        for (s32 tx = tileOf(footprint.x1); tx <= tileOf(footprint.x2 - 1); ++tx)
            tiles[tileKey(tx, ty)].push_back(index);
}

void OutlineBatch::flush()
{
    if (rects.empty())
        return;
    wxGraphicsContext* graphics = dc->GetGraphicsContext();
    if (graphics)
    {
        // The same pen, brush and rectangles as the toolkit's DrawRectangle
        // (a pixel smaller where lines lie on pixel centres), stroked once.
        dc->SetPen(solidPen(color, width));
        dc->SetBrush(*wxTRANSPARENT_BRUSH);
        const double shrink = graphics->ShouldOffset() ? 1.0 : 0.0;
        wxGraphicsPath path = graphics->CreatePath();
        for (const wxRect& rect : rects)
            path.AddRectangle(rect.x, rect.y, rect.width - shrink, rect.height - shrink);
        graphics->StrokePath(path);
    }
    rects.clear();
    footprints.clear();
    tiles.clear();
}
} // namespace kem::render
