#include "model/element/SBoxShadow.h"

#include "core/kemCssText.h"
#include "model/element/CssBuilder.h"

#include <algorithm>

SBoxShadow SBoxShadow::clamped() const
{
    SBoxShadow result = *this;
    result.offsetX = std::clamp(offsetX, MinOffset, MaxOffset);
    result.offsetY = std::clamp(offsetY, MinOffset, MaxOffset);
    result.spread = std::clamp(spread, MinOffset, MaxOffset);
    result.blur = std::clamp(blur, 0, MaxBlur);
    return result;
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
