/*
 * Clears the clip of a wxDC with its opaque solid background colour by letting the toolkit clear a
 * single pixel, reading that pixel back and storing it over the rest of the clip. The brush,
 * surface, offsets and clip are checked first, and a false return comes before any pixel is
 * written. The clip becomes boxes in surface pixels, while Cairo calls keep using user
 * coordinates, so the offset is added in one direction and taken off in the other.
 */
#include "render/wx/StreamedClear.h"

#include "core/kemTypes.h"
#include "render/wx/WholePixelCairoContext.h"
#include "render/wx/platform/StreamingPixelStores.h"

#include <wx/brush.h>
#include <wx/dc.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kem::render
{
namespace
{
// The bound keeps a tested value within int for the casts that follow. It also turns away
// infinity, which equals its own floor; NaN fails the first test.
bool isWholeNumber(double value)
{
    return value == std::floor(value) && std::abs(value) < 1e9;
}

// A clip box in the surface's pixels.
struct SClearedBox
{
    // x2 and y2 lie one past the last pixel, so x2 - x1 is the width.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
} // namespace

bool clearByStreaming(wxDC& dc)
{
    // An opaque colour covers each pixel alike whatever the pixel held.
    const wxBrush& background = dc.GetBackground();
    if (!background.IsOk() || background.GetStyle() != wxBRUSHSTYLE_SOLID ||
        background.GetColour().Alpha() != wxALPHA_OPAQUE)
        return false;
    cairo_t* target = wholePixelCairoContext(dc);
    if (!target)
        return false;
    // Between a push and a pop of a group, drawing lands on the group's surface, not on the
    // context's original target.
    cairo_surface_t* surface = cairo_get_group_target(target);
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    // Both formats take 32 bits per pixel, so one u32 copies a whole pixel.
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return false;
    double scaleX = 0.0;
    double scaleY = 0.0;
    cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
    double deviceX = 0.0;
    double deviceY = 0.0;
    cairo_surface_get_device_offset(surface, &deviceX, &deviceY);
    cairo_matrix_t matrix;
    cairo_get_matrix(target, &matrix);
    if (scaleX != 1.0 || scaleY != 1.0 || !isWholeNumber(matrix.x0 + deviceX) || !isWholeNumber(matrix.y0 + deviceY))
        return false;
    // User position plus offset gives the surface pixel: with x0 = 10 and a device offset of -4,
    // user x 3 is pixel 9.
    const int offsetX = static_cast<int>(matrix.x0 + deviceX);
    const int offsetY = static_cast<int>(matrix.y0 + deviceY);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!data)
        return false;

    // The clip as boxes of the surface's pixels (Cairo gives them apart
    // from each other); none at all when it cuts a pixel.
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(target);
    // Cairo reports an error status where the clip cannot be given as rectangles.
    bool whole = clip->status == CAIRO_STATUS_SUCCESS;
    std::vector<SClearedBox> boxes;
    for (int i = 0; whole && i < clip->num_rectangles; ++i)
    {
        const cairo_rectangle_t& r = clip->rectangles[i];
        whole = isWholeNumber(r.x) && isWholeNumber(r.y) && isWholeNumber(r.width) && isWholeNumber(r.height);
        // Cut to the surface: x = -5, width 20 and offset 2 on a surface 10 pixels wide give x1 =
        // 0 and x2 = 10.
        const SClearedBox box{std::max(0, static_cast<int>(r.x) + offsetX),
                              std::max(0, static_cast<int>(r.y) + offsetY),
                              std::min(width, static_cast<int>(r.x + r.width) + offsetX),
                              std::min(height, static_cast<int>(r.y + r.height) + offsetY)};
        if (whole && box.x1 < box.x2 && box.y1 < box.y2)
            boxes.push_back(box);
    }
    cairo_rectangle_list_destroy(clip);
    if (!whole)
        return false;
    // Nothing shows through the clip, so the clear is already done.
    if (boxes.empty())
        return true;

    // The toolkit clears the first box's first pixel as it clears them all;
    // every pixel it covers whole becomes that one.
    const SClearedBox& first = boxes.front();
    cairo_save(target);
    // A path left on the context would otherwise become part of the one-pixel clip.
    cairo_new_path(target);
    cairo_rectangle(target, first.x1 - offsetX, first.y1 - offsetY, 1, 1);
    cairo_clip(target);
    dc.Clear();
    cairo_restore(target);

    // Cairo must finish its pending drawing before the pixel is read from memory.
    cairo_surface_flush(surface);
    const auto rowAt = [data, stride](int y)
    { return reinterpret_cast<u32*>(data + static_cast<ptrdiff_t>(y) * stride); };
    const u32 pixel = rowAt(first.y1)[first.x1];
    for (const SClearedBox& box : boxes)
        for (int y = box.y1; y < box.y2; ++y)
            streamPixels(rowAt(y) + box.x1, static_cast<size_t>(box.x2 - box.x1), pixel);
    finishStreamingStores();
    cairo_surface_mark_dirty(surface);
    return true;
}
} // namespace kem::render
