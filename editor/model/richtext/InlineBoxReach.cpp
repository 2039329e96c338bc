#include "model/richtext/InlineBoxReach.h"

#include "render/TextReach.h"
#include "render/TextStyle.h"

#include <cmath>

using kem::f64;
using kem::s32;

namespace
{
// Chromium keeps lengths in sixty-fourths of a pixel, cut off towards zero:
// a font size of 10 pt (13.33 pixels) and the line height made from it.
f64 inSixtyFourths(f64 pixels)
{
    // Past the float noise of a factor such as 0.9, which the page writes
    // as a decimal.
    return std::floor(pixels * 64.0 + 1e-6) / 64.0;
}

// The factor as the page writes it: six decimals at most.
f64 publishedFactor(kem::f32 lineHeight)
{
    return std::round(static_cast<f64>(lineHeight) * 1e6) / 1e6;
}
} // namespace

SInlineBoxReach inlineBoxReach(const kem::render::STextReach& reach, kem::u32 start, kem::u32 end,
                               const kem::render::TextStyle& style)
{
    SInlineBoxReach box;
    if (std::fabs(style.lineHeight - 1.0f) <= 0.000001f || !std::isfinite(style.lineHeight))
    {
        s32 below = 0;
        reach.reachOf(start, end, box.above, below);
        box.below = static_cast<kem::f32>(below);
        return box;
    }
    // Points to CSS pixels.
    const f64 fontSize = inSixtyFourths(static_cast<f64>(style.size) * 4.0 / 3.0);
    const f64 lineHeight = inSixtyFourths(fontSize * publishedFactor(style.lineHeight));
    const f64 leading = lineHeight - static_cast<f64>(reach.ascent + reach.descent);
    const s32 leadingAbove = static_cast<s32>(std::floor(leading / 2.0));
    box.above = reach.ascent + leadingAbove;
    box.below = static_cast<kem::f32>(static_cast<f64>(reach.descent) + leading - leadingAbove);
    return box;
}
