#pragma once

#include "core/kemTypes.h"

class wxPen;
struct _cairo_surface;

namespace kem::render
{
// What the toolkit's dc.DrawRectangle(margin, margin, width, height) covers
// with pen and a transparent brush, as an A8 surface of (width + 2 margin) x
// (height + 2 margin) pixels: each pixel's coverage by the stroke. Lines of
// odd widths lie on pixel centres where offset is set, as the target's
// context puts them. The caller destroys the surface; null where Cairo or
// the toolkit makes none.
_cairo_surface* toolkitOutlineCoverage(const wxPen& pen, s32 width, s32 height, s32 margin, bool offset);
} // namespace kem::render
