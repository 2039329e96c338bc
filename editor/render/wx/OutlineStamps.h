#pragma once

#include "core/kemTypes.h"

#include <memory>
#include <vector>

class wxDC;
class wxPen;
class wxRect;
struct _cairo_surface;

namespace kem::render
{
// Dotted and dashed rectangle outlines drawn from stamps: the toolkit strokes
// a dash pattern with round caps as one small polygon per dot, which made the
// editor's guide outlines a third of a page's repaint. The coverage of an
// outline of one size and pen is drawn once, with the toolkit's own stroke,
// into a mask kept here; each outline then lays the pen's colour through its
// mask at the outline's place, which gives the pixels the stroke gives (the
// stroke's coverage does not change with a move by whole pixels).
class OutlineStamps
{
public:
    OutlineStamps();
    ~OutlineStamps();
    OutlineStamps(const OutlineStamps&) = delete;
    OutlineStamps& operator=(const OutlineStamps&) = delete;

    // Draws what dc.DrawRectangle(rect) draws with pen and a transparent
    // brush, in device pixels. False, having drawn nothing, where no stamp
    // serves: the context is not Cairo's, it maps device pixels in another
    // way than by whole pixels, or the outline is too large to keep.
    bool draw(wxDC& dc, const wxPen& pen, const wxRect& rect);

    // How many stamps were made so far (for tests).
    s32 getStampsMade() const { return stampsMade; }

private:
    struct SStamp;
    _cairo_surface* findOrMake(const wxPen& pen, s32 width, s32 height, s32 margin, bool offset);

    std::vector<std::unique_ptr<SStamp>> stamps;
    size_t keptPixels = 0;
    s32 stampsMade = 0;
};
} // namespace kem::render
