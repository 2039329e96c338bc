#pragma once

#include "core/kemTypes.h"

#include <wx/gdicmn.h>

#include <array>
#include <span>
#include <vector>

struct _cairo;
struct _cairo_surface;

namespace kem::render
{
// Writes one-pixel outlines (edges of whole pixels, corners covered partly)
// straight into the pixels of a Cairo image surface, each pixel as Cairo's
// fill of the outline's boxes composites it there, without a path, a fill
// or a scan converter per batch. A solid colour composited with a coverage
// changes each channel by its own value only, so what Cairo's fill does is
// read once per colour and coverage, from Cairo itself, as a table mapping
// each channel's value before to its value after, and applied pixel by
// pixel. A target that is no 32-bit image surface drawn on with Cairo's
// usual operator, or clipped other than to whole-pixel rectangles, is left
// to Cairo's fill.
class OutlinePixelWriter
{
public:
    OutlinePixelWriter();
    ~OutlinePixelWriter();
    OutlinePixelWriter(const OutlinePixelWriter&) = delete;
    OutlinePixelWriter& operator=(const OutlinePixelWriter&) = delete;

    // Draws outlines (rectangles at least 3 pixels wide and high in
    // target's user space) in the colour, one after the other: edges as a
    // whole-pixel box fill, corners as a fill of boxes cornerHeight/256 of
    // a pixel high. False, having drawn nothing, where target cannot take
    // them so.
    bool write(_cairo* target, double red, double green, double blue, double alpha, s32 cornerHeight,
               std::span<const wxRect> outlines);

private:
    // For one channel, its value after the fill by its value before.
    using SChannelTable = std::array<u8, 256>;
    struct SFill
    {
        int format = 0;
        double red = 0, green = 0, blue = 0, alpha = 0;
        s32 cornerHeight = 0;
        // By channel, from the lowest byte of a pixel up.
        std::array<SChannelTable, 4> edge{};
        std::array<SChannelTable, 4> corner{};
        // The pixel every edge pixel becomes, whatever it was (an opaque
        // colour); 0 with edgeSolid unset.
        bool edgeSolid = false;
        u32 edgePixel = 0;
        bool usable = false;
    };
    const SFill* fillFor(int format, double red, double green, double blue, double alpha, s32 cornerHeight);

    // The fills read so far, the latest last; a few colours at most.
    std::vector<SFill> fills;
    // The clip of the target in its pixels, reused.
    std::vector<wxRect> clipBoxes;
};
} // namespace kem::render
