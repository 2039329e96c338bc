#pragma once

#include "core/kemTypes.h"

#include <cstddef>

namespace kem::core
{
// Reads the size of an SVG drawing from its root <svg> element: the width and
// height attributes in px (or no unit), pt, pc, mm, cm or in, at 96 pixels
// per inch; a missing, percentage or unusable one is taken from the viewBox.
// The text is outside input: only the first `length` bytes are read, numbers
// are parsed independently of the locale. Answers false (and leaves width and
// height alone) when there is no root <svg> element or no usable positive size.
bool readSvgSize(const char* data, std::size_t length, f32& width, f32& height);
} // namespace kem::core
