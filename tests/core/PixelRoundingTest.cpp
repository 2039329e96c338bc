/*
 * Runs one table of doubles through both roundToInt and truncateToInt, so the two conversions are
 * held side by side at halves, at the ends of s32 and for values that are not finite.
 */
#include "core/PixelRounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace pixelroundingtest
{
using kem::f64;
using kem::s32;
using kem::core::roundToInt;
using kem::core::truncateToInt;

TEST(PixelRounding, RoundsHalfUpTruncatesTowardZeroAndSaturates)
{
    const s32 most = std::numeric_limits<s32>::max();
    const s32 least = std::numeric_limits<s32>::min();
    const f64 nan = std::numeric_limits<f64>::quiet_NaN();
    const f64 infinity = std::numeric_limits<f64>::infinity();
    struct Case
    {
        f64 value;
        s32 rounded, truncated;
    };
    // A half goes up, not away from zero: -2.5 rounds to -2 while -2.9 rounds to -3. 2147483648.0f
    // is one past the largest s32 and must stop there.
    const Case cases[] = {
        {2.5, 3, 2},
        {-2.5, -2, -2},
        {-2.9, -3, -2},
        // The float just below one half stays below it in double precision.
        {static_cast<f64>(0.49999997f), 0, 0},
        {2147483647.0, most, most},
        {2147483648.0f, most, most},
        {-2147483648.0, least, least},
        {1e300, most, most},
        {-1e300, least, least},
        {infinity, most, most},
        {-infinity, least, least},
        {nan, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(roundToInt(c.value), c.rounded) << c.value;
        EXPECT_EQ(truncateToInt(c.value), c.truncated) << c.value;
    }
}

} // namespace pixelroundingtest
