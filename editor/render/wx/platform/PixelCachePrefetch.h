#pragma once

namespace kem::render
{
// Starts bringing the cache lines of the pixels [x1, x2) x [y1, y2) of a
// 32-bit image (its first row at data, rows stride bytes apart) into the
// cache, to be written, without waiting for them. A view's pixels leave the
// cache between paints: drawing that reads back a few pixels of many lines
// (outlines' columns, glyphs) otherwise waits on memory for each line in
// turn. The box must lie inside the image.
void prefetchPixelLines(const unsigned char* data, int stride, int x1, int y1, int x2, int y2);
} // namespace kem::render
