#pragma once

class wxDC;
struct _cairo;

namespace kem::render
{
// The Cairo context dc draws through; null when it draws through none.
_cairo* cairoContextOf(wxDC& dc);
// The same, when dc maps device pixels to it by a move of whole pixels alone
// (what a stroke covers then only moves with the shape); null otherwise.
_cairo* wholePixelCairoContext(wxDC& dc);
} // namespace kem::render
