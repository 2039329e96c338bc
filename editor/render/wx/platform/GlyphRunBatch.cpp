#include "render/wx/platform/GlyphRunBatch.h"

#include "render/wx/platform/PixelCachePrefetch.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace kem::render
{
namespace
{
// Pixels around a text's ink box that its glyphs' images may still touch:
// antialiasing reaches into the pixels the box touches, and an image may
// stand a pixel beyond the box the metrics give.
constexpr double InkMargin = 2.0;

// Groups waiting at once: a text running into the next cell or two.
constexpr size_t MaxGroups = 4;

// Beyond this many glyphs those waiting are shown before more are taken.
constexpr size_t MaxWaiting = 8192;

bool wholePixel(double v)
{
    return std::floor(v) == v;
}
} // namespace

void GlyphRunBatch::SBox::take(const SBox& other)
{
    x1 = std::min(x1, other.x1);
    y1 = std::min(y1, other.y1);
    x2 = std::max(x2, other.x2);
    y2 = std::max(y2, other.y2);
}

GlyphRunBatch::~GlyphRunBatch()
{
    flush();
}

GlyphRunBatch::SGroup* GlyphRunBatch::groupFor(cairo_scaled_font_t* font, const double (&colour)[4],
                                                     const SBox& reach, const SBox& drawn)
{
    for (size_t k = 0; k < open; ++k)
    {
        SGroup& group = groups[k];
        // Only a text right of all the group's: Cairo composites glyphs
        // one by one while each keeps off the box of those before it, and
        // through a mask over that whole box (a row or more of cells)
        // once one does not.
        if (group.font != font || !std::equal(colour, colour + 4, group.colour) || reach.x1 < group.reach.x2)
            continue;
        // Groups after it are shown after it: none of theirs may draw
        // where this text does.
        bool drawnLater = false;
        for (size_t m = k + 1; m < open && !drawnLater; ++m)
            // Its reach holds every box its texts draw.
            drawnLater =
                groups[m].reach.meets(drawn) && std::any_of(groups[m].drawn.begin(), groups[m].drawn.end(),
                                                            [&drawn](const SBox& box) { return box.meets(drawn); });
        if (!drawnLater)
            return &group;
    }
    return nullptr;
}

bool GlyphRunBatch::add(cairo_t* context, const PangoLayoutCache::SLayout& kept, double originX, double originY,
                           const double (&colour)[4], const double* clip)
{
    cairo_matrix_t textMatrix;
    cairo_get_matrix(context, &textMatrix);
    // Only where user space is the target's pixels moved are these boxes
    // those of the pixels (and Cairo's own tests see them so).
    if (textMatrix.xx != 1.0 || textMatrix.yy != 1.0 || textMatrix.xy != 0.0 || textMatrix.yx != 0.0 ||
        kept.inkWidth <= 0 || kept.inkHeight <= 0 ||
        (clip && !(wholePixel(clip[0]) && wholePixel(clip[1]) && wholePixel(clip[2]) && wholePixel(clip[3]))))
    {
        flush();
        return false;
    }
    const cairo_operator_t textOp = cairo_get_operator(context);
    if (context != target || textMatrix.x0 != matrix.x0 || textMatrix.y0 != matrix.y0 || textOp != op)
    {
        flush();
        target = cairo_reference(context);
        matrix = textMatrix;
        op = textOp;
        cairo_surface_t* surface = cairo_get_group_target(target);
        double scaleX = 0.0;
        double scaleY = 0.0;
        if (surface)
            cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
        pixels = nullptr;
        if (surface && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE && scaleX == 1.0 && scaleY == 1.0 &&
            (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 ||
             cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32))
        {
            pixels = cairo_image_surface_get_data(surface);
            stride = cairo_image_surface_get_stride(surface);
            width = cairo_image_surface_get_width(surface);
            height = cairo_image_surface_get_height(surface);
            cairo_surface_get_device_offset(surface, &pixelsX, &pixelsY);
            pixelsX += matrix.x0;
            pixelsY += matrix.y0;
        }
    }
    SBox ink;
    ink.x1 = std::floor(originX + static_cast<double>(kept.inkX) / PANGO_SCALE) - InkMargin;
    ink.y1 = std::floor(originY + static_cast<double>(kept.inkY) / PANGO_SCALE) - InkMargin;
    ink.x2 = std::ceil(originX + static_cast<double>(kept.inkX + kept.inkWidth) / PANGO_SCALE) + InkMargin;
    ink.y2 = std::ceil(originY + static_cast<double>(kept.inkY + kept.inkHeight) / PANGO_SCALE) + InkMargin;
    // A text without a clip is clipped to its ink's box: that cuts nothing.
    const SBox clipBox = clip ? SBox{clip[0], clip[1], clip[2], clip[3]} : ink;
    SBox reach = ink;
    reach.take(clipBox);
    const SBox drawn{std::max(ink.x1, clipBox.x1), std::max(ink.y1, clipBox.y1), std::min(ink.x2, clipBox.x2),
                     std::min(ink.y2, clipBox.y2)};
    fetchPixelsAhead(drawn);
    for (const PangoLayoutCache::SLayout::SRun& run : kept.runs)
    {
        cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run.font));
        SGroup* group = groupFor(font, colour, reach, drawn);
        if (!group)
        {
            if (open == MaxGroups)
                showAll();
            if (groups.size() == open)
                groups.emplace_back();
            group = &groups[open++];
            group->font = cairo_scaled_font_reference(font);
            std::copy(colour, colour + 4, group->colour);
            group->reach = reach;
        }
        else
            group->reach.take(reach);
        group->clips.push_back(clipBox);
        group->drawn.push_back(drawn);
        group->clipped = group->clipped || clip != nullptr;
        const size_t before = group->glyphs.size();
        if (clip)
            PangoLayoutCache::placeGlyphsReaching(run, originX, originY, clip[0], clip[2], group->glyphs);
        else
            PangoLayoutCache::placeGlyphs(run, originX, originY, group->glyphs);
        glyphCount += group->glyphs.size() - before;
    }
    if (glyphCount >= MaxWaiting)
        showAll();
    return true;
}

void GlyphRunBatch::fetchPixelsAhead(const SBox& box) const
{
    if (!pixels)
        return;
    const auto inside = [](double v, int size)
    { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(size))); };
    prefetchPixelLines(pixels, stride, inside(std::floor(box.x1 + pixelsX), width),
                         inside(std::floor(box.y1 + pixelsY), height), inside(std::ceil(box.x2 + pixelsX), width),
                         inside(std::ceil(box.y2 + pixelsY), height));
}

void GlyphRunBatch::show(SGroup& group)
{
    if (!group.glyphs.empty())
    {
        // As each text was shown alone: its clip, colour and run's font in
        // a saved state.
        cairo_save(target);
        if (group.clipped)
        {
            cairo_new_path(target);
            for (const SBox& box : group.clips)
                cairo_rectangle(target, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
            cairo_clip(target);
        }
        cairo_set_source_rgba(target, group.colour[0], group.colour[1], group.colour[2], group.colour[3]);
        cairo_set_scaled_font(target, group.font);
        cairo_show_glyphs(target, group.glyphs.data(), static_cast<int>(group.glyphs.size()));
        cairo_restore(target);
        ++showCount;
    }
    cairo_scaled_font_destroy(group.font);
    group.font = nullptr;
    group.clips.clear();
    group.drawn.clear();
    group.glyphs.clear();
    group.clipped = false;
}

void GlyphRunBatch::showAll()
{
    for (size_t k = 0; k < open; ++k)
        show(groups[k]);
    open = 0;
    glyphCount = 0;
}

void GlyphRunBatch::flush()
{
    if (!target)
        return;
    showAll();
    cairo_destroy(target);
    target = nullptr;
}
} // namespace kem::render
