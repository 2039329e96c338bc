#pragma once

// How far a run's text reaches above and below its baseline on a line of the
// published page, where the run is an inline box in the CSS of its style:
// with line-height normal (a line height of 1, which the page leaves out) as
// far as its faces reach; with a line height of its own, that many times
// its font size, the font's box with the rest (the leading, less than
// nothing when the line height is smaller than the box) split above and
// below it, the upper half rounded down to a whole pixel as Chromium does.
// The line is as high as its boxes reach above and below the baseline they
// share; only the part below may hold a fraction of a pixel.

#include "core/kemTypes.h"

namespace kem::render
{
struct STextReach;
class TextStyle;
} // namespace kem::render

struct SInlineBoxReach
{
    kem::s32 above = 0;
    kem::f32 below = 0.0f;
};

// The reach of units [start, end) of a text measured into reach in style.
SInlineBoxReach inlineBoxReach(const kem::render::STextReach& reach, kem::u32 start, kem::u32 end,
                               const kem::render::TextStyle& style);
