#pragma once

#include "core/kemTypes.h"

#include <cstddef>
#include <string_view>

namespace kem::core
{
// Reads the size of an SVG drawing from its root <svg> element: the width and
// height attributes in px (or no unit), pt, pc, mm, cm or in, at 96 pixels
// per inch; a missing, percentage or unusable one is taken from the viewBox.
// The text is outside input: only the first `length` bytes are read, numbers
// are parsed independently of the locale. Answers false (and leaves width and
// height alone) when there is no root <svg> element or no usable positive size.
bool readSvgSize(const char* data, std::size_t length, f32& width, f32& height);

// What the root <svg> element says, for a caller that rewrites it. Where an
// attribute is written twice, the last one counts (as the rasteriser has it).
struct SSvgRoot
{
    // The drawing's size, as readSvgSize answers it.
    f32 width = 0;
    f32 height = 0;
    // viewBox: present at all, and usable (four numbers, positive size):
    // min-x, min-y, width, height.
    bool viewBoxPresent = false;
    bool viewBoxUsable = false;
    f64 viewBox[4] = {};
    // The preserveAspectRatio text, empty when there is none. Views point
    // into the data the root was read from.
    std::string_view preserveAspectRatio;
    // The element's name as written ("svg", or with a namespace prefix).
    std::string_view name;
    // Offset of the '>' that ends the start tag ("/>" when selfClosing: the
    // offset of its '/').
    std::size_t startTagEnd = 0;
    bool selfClosing = false;
};

// Fills root and answers true under the same conditions as readSvgSize.
bool readSvgRoot(const char* data, std::size_t length, SSvgRoot& root);
} // namespace kem::core
