#pragma once

class wxDC;

namespace kem::render
{
// Clears what dc's clip lets through as dc.Clear() does with dc's opaque
// background colour, but has the toolkit clear one pixel alone and writes
// that pixel over the rest with stores that go straight to memory. A fill
// first reads each line of pixels into the cache, and a whole view's
// pixels are no longer there from the paint before: streamed, the clear
// takes about half as long, and the paint after it no longer (the drawing
// that follows reads back only the lines it draws on). False, having cleared
// nothing, where dc draws through no 32-bit Cairo image surface at one
// device pixel per pixel, is clipped other than to whole pixels or clears
// with no opaque colour: the caller clears as usual.
bool clearViewBackground(wxDC& dc);
} // namespace kem::render
