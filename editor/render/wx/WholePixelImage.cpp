/*
 * Decides whether a Cairo target can be drawn on by writing its image memory directly, and
 * describes that memory and the clip in pixel coordinates. Surface type, format, transform and
 * clip are tested in turn, and the first failure returns false. By then image may already be
 * partly filled, so its fields count only after a true result.
 */
#include "render/wx/WholePixelImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace kem::render
{
namespace
{
bool wholeNumber(double value)
{
    // The bound rejects infinities and keeps the casts to s32 in range, even for a box's x plus
    // width; NaN fails the first comparison.
    return value == std::floor(value) && std::abs(value) < 1e9;
}
} // namespace

bool wholePixelImageOf(cairo_t* target, SWholePixelImage& image, std::vector<wxRect>& boxes)
{
    boxes.clear();
    if (!target)
        return false;
    // Inside a pushed group this is the group's surface, whose device offset is added to the
    // matrix offset below.
    cairo_surface_t* surface = cairo_get_group_target(target);
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_matrix_t matrix;
    cairo_get_matrix(target, &matrix);
    double scaleX = 0.0;
    double scaleY = 0.0;
    cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
    double deviceX = 0.0;
    double deviceY = 0.0;
    cairo_surface_get_device_offset(surface, &deviceX, &deviceY);
    if (matrix.xx != 1.0 || matrix.yy != 1.0 || matrix.xy != 0.0 || matrix.yx != 0.0 || scaleX != 1.0 ||
        scaleY != 1.0 || !wholeNumber(matrix.x0 + deviceX) || !wholeNumber(matrix.y0 + deviceY))
        return false;
    image.surface = surface;
    image.format = format;
    image.offsetX = static_cast<s32>(matrix.x0 + deviceX);
    image.offsetY = static_cast<s32>(matrix.y0 + deviceY);

    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(target);
    // A clip that rectangles cannot express comes back as an error status, and even that list has
    // to be destroyed.
    if (clip->status != CAIRO_STATUS_SUCCESS)
    {
        cairo_rectangle_list_destroy(clip);
        return false;
    }
    cairo_surface_flush(surface);
    image.data = cairo_image_surface_get_data(surface);
    image.stride = cairo_image_surface_get_stride(surface);
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    bool whole = image.data != nullptr;
    for (int i = 0; i < clip->num_rectangles && whole; ++i)
    {
        const cairo_rectangle_t& box = clip->rectangles[i];
        whole = wholeNumber(box.x) && wholeNumber(box.y) && wholeNumber(box.width) && wholeNumber(box.height);
        if (!whole)
            break;
        // With offsetX -8, a box at x 5 of width 10 spans -3 to 7 and is cut to 0 to 7; one left
        // empty is dropped.
        const s32 x1 = std::max(0, static_cast<s32>(box.x) + image.offsetX);
        const s32 y1 = std::max(0, static_cast<s32>(box.y) + image.offsetY);
        const s32 x2 = std::min(image.width, static_cast<s32>(box.x + box.width) + image.offsetX);
        const s32 y2 = std::min(image.height, static_cast<s32>(box.y + box.height) + image.offsetY);
        if (x1 < x2 && y1 < y2)
            boxes.emplace_back(x1, y1, x2 - x1, y2 - y1);
    }
    cairo_rectangle_list_destroy(clip);
    // One fractional box discards those already collected, while an empty clip returns true with
    // no boxes.
    if (!whole)
        boxes.clear();
    return whole;
}
} // namespace kem::render
