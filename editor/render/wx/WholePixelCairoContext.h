#pragma once

class wxDC;
struct _cairo;

namespace kem::render
{
// The Cairo context dc draws through, when it draws through one and maps
// device pixels to it by a move of whole pixels alone (what a stroke covers
// then only moves with the shape); null otherwise.
_cairo* wholePixelCairoContext(wxDC& dc);
} // namespace kem::render
