#pragma once

#include "core/kemTypes.h"

#include <wx/gdicmn.h>

#include <unordered_map>
#include <vector>

class wxDC;

namespace kem::render
{
// Solid rectangle outlines of one pen stroked together as one path: a table's
// grid is thousands of rectangles, and stroking each alone (with the pen set
// anew each time) was a third of the table's repaint. One stroke of many
// outlines gives the pixels the strokes one by one give as long as no two of
// them touch a pixel in common (a corner's antialiased pixel would take the
// colour once instead of twice), so an outline that would share a pixel with
// one waiting has those drawn first.
class OutlineBatch
{
public:
    OutlineBatch();
    ~OutlineBatch();
    OutlineBatch(const OutlineBatch&) = delete;
    OutlineBatch& operator=(const OutlineBatch&) = delete;

    // Takes what dc.DrawRectangle(rect) would draw with a solid pen of that
    // colour (0xAARRGGBB) and width and a transparent brush, in device
    // pixels, drawing the outlines waiting first where they must go before
    // it. False, having taken nothing (the waiting ones drawn), where the
    // context is not Cairo's or maps device pixels other than by whole
    // pixels: the caller draws it alone.
    bool add(wxDC& dc, const wxRect& rect, u32 color, s32 width);
    // Draws the outlines waiting, on the context they were given for.
    void flush();
    bool empty() const { return rects.empty(); }

private:
    // Pixels an outline may touch, [x1, x2) x [y1, y2).
    struct SFootprint
    {
        s32 x1, y1, x2, y2;
    };
    bool overlapsWaiting(const SFootprint& footprint) const;
    void remember(const SFootprint& footprint);

    wxDC* dc = nullptr;
    u32 color = 0;
    s32 width = 0;
    bool offset = false;
    std::vector<wxRect> rects;
    std::vector<SFootprint> footprints;
    // The waiting footprints by the tiles they touch, so that a table's
    // thousands of cells are checked against their neighbours only.
    std::unordered_map<u64, std::vector<u32>> tiles;
};
} // namespace kem::render
