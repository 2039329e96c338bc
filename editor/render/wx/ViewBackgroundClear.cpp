#include "render/wx/ViewBackgroundClear.h"

#include "core/kemTypes.h"
#include "render/wx/WholePixelCairoContext.h"
#include "render/wx/WholePixelImage.h"
#include "render/wx/platform/StreamingPixelStores.h"

#include <wx/brush.h>
#include <wx/dc.h>

#include <cairo.h>

#include <vector>

namespace kem::render
{
bool clearViewBackground(wxDC& dc)
{
    // An opaque colour covers each pixel alike whatever the pixel held.
    const wxBrush& background = dc.GetBackground();
    if (!background.IsOk() || background.GetStyle() != wxBRUSHSTYLE_SOLID ||
        background.GetColour().Alpha() != wxALPHA_OPAQUE)
        return false;
    cairo_t* target = cairoContextOf(dc);
    SWholePixelImage image;
    std::vector<wxRect> boxes;
    if (!wholePixelImageOf(target, image, boxes))
        return false;
    if (boxes.empty())
        return true;

    // The toolkit clears the first box's first pixel as it clears them all;
    // every pixel it covers whole becomes that one.
    const wxRect& first = boxes.front();
    cairo_save(target);
    cairo_new_path(target);
    cairo_rectangle(target, first.x - image.offsetX, first.y - image.offsetY, 1, 1);
    cairo_clip(target);
    dc.Clear();
    cairo_restore(target);

    cairo_surface_flush(image.surface);
    const auto rowAt = [&image](int y)
    { return reinterpret_cast<u32*>(image.data + static_cast<ptrdiff_t>(y) * image.stride); };
    const u32 pixel = rowAt(first.y)[first.x];
    for (const wxRect& box : boxes)
        for (int y = box.y; y < box.y + box.height; ++y)
            streamPixels(rowAt(y) + box.x, static_cast<size_t>(box.width), pixel);
    finishStreamingStores();
    cairo_surface_mark_dirty(image.surface);
    return true;
}
} // namespace kem::render
