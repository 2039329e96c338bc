#include "model/element/SBoxShadow.h"

#include "core/text/kemCssText.h"
#include "model/element/CssBuilder.h"

#include <algorithm>
#include <cstdlib>

SBoxShadow SBoxShadow::clamped() const
{
    SBoxShadow result = *this;
    result.offsetX = std::clamp(offsetX, MinOffset, MaxOffset);
    result.offsetY = std::clamp(offsetY, MinOffset, MaxOffset);
    result.spread = std::clamp(spread, MinOffset, MaxOffset);
    result.blur = std::clamp(blur, 0, MaxBlur);
    return result;
}

kem::s32 SBoxShadow::reach() const
{
    if (!enabled)
        return 0;
    // The blurred edge lies half the blur, rounded up, beyond the box the
    // offsets and the spread make; a pixel more for its smoothed edge.
    const kem::s32 blurPad = (blur + 1) / 2;
    return std::abs(offsetX) + std::abs(offsetY) + std::abs(spread) + blurPad + 1;
}

kem::core::stringc SBoxShadow::toCss() const
{
    if (!enabled)
        return kem::core::stringc();
    CssBuilder css;
    css << "box-shadow: " << offsetX << "px " << offsetY << "px " << blur << "px " << spread << "px "
        << kem::core::colorToCSSString(color, true, true) << "; ";
    return css.str();
}
