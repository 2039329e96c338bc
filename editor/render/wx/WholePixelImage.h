#pragma once

#include "core/kemTypes.h"

#include <wx/gdicmn.h>

#include <vector>

struct _cairo;
struct _cairo_surface;

namespace kem::render
{
// The pixels of the 32-bit image a Cairo context draws on, where its user
// space lies on them at a whole-pixel offset, for drawing written into the
// pixels directly.
struct SWholePixelImage
{
    _cairo_surface* surface = nullptr;
    // Cairo's cairo_format_t.
    int format = 0;
    unsigned char* data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    // Where user space's origin lies on the pixels.
    s32 offsetX = 0;
    s32 offsetY = 0;
};

// Fills image with the pixels target draws on (flushed, so that what Cairo
// drew is there) and boxes with target's clip as boxes of those pixels,
// inside the image, apart from each other as Cairo gives them. False where
// target draws on no RGB24 or ARGB32 image surface at one device pixel per
// pixel, its user space is scaled, turned or moved by a part of a pixel, or
// its clip cuts a pixel.
bool wholePixelImageOf(_cairo* target, SWholePixelImage& image, std::vector<wxRect>& boxes);
} // namespace kem::render
