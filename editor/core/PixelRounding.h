#pragma once

#include "core/kemTypes.h"

#include <cmath>
#include <limits>

namespace kem::core
{
// The program's float-to-int conversions. Both saturate: a value beyond s32
// (a huge coordinate, size or attribute from a damaged file, perhaps
// multiplied by the zoom) has no defined plain conversion, so it becomes the
// nearest limit; NaN becomes 0.

// Truncation toward zero, as attribute and style texts convert numbers.
inline s32 truncateToInt(f64 v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<s32>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<s32>::min();
    return static_cast<s32>(v);
}

// Document-to-target rounding, floor(v + 0.5), in double precision so that a
// float just below .5 is not pushed up.
inline s32 roundToInt(f64 v)
{
    return truncateToInt(std::floor(v + 0.5));
}
} // namespace kem::core
