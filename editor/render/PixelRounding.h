#pragma once

#include "core/kemTypes.h"

#include <cmath>
#include <limits>

namespace kem::render
{
// Document-to-target rounding, floor(v + 0.5), in double precision so that a
// float just below .5 is not pushed up. Saturates: a value beyond s32 (a huge
// coordinate or font size from a damaged file, multiplied by the zoom) has no
// defined conversion, and NaN becomes 0.
inline s32 roundToInt(f64 v)
{
    const f64 rounded = std::floor(v + 0.5);
    if (std::isnan(rounded))
        return 0;
    if (rounded >= 2147483647.0)
        return std::numeric_limits<s32>::max();
    if (rounded <= -2147483648.0)
        return std::numeric_limits<s32>::min();
    return static_cast<s32>(rounded);
}
} // namespace kem::render
