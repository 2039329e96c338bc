/*
 * Runs parseFloat over tables that pair a text with the float it must give and the count of
 * characters it must use, then over texts made by std::to_chars. A check presets the output, calls
 * the parser and compares both the stored value and the distance between the returned pointer and
 * the start of the text. Rounding, range limits, the sign of zero, and null are covered, and the
 * last test samples bit patterns to show that a float survives the trip to text and back.
 */
#include "core/text/kemParseFloat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace kemparsefloattest
{
using kem::f32;
using kem::u32;
using kem::core::parseFloat;

namespace
{
constexpr f32 infinity = std::numeric_limits<f32>::infinity();
}

TEST(KemParseFloat, ValuesAndCharactersUsed)
{
    struct Case
    {
        const char* text;
        f32 value;
        // Characters taken from the start of the text, so "12.5e-1x" counts 7 and stops at the
        // 'x'. Zero means the text does not begin with a number.
        int used;
    } cases[] = {
        {"12.5e-1x", 1.25f, 7},
        {"+1", 0.0f, 0}, // nothing is skipped before the number
        {" 1", 0.0f, 0},
        {"", 0.0f, 0},
        {"abc", 0.0f, 0},
        {"7", 7.0f, 1},
        {"-2.75;", -2.75f, 5},
        {"5.", 5.0f, 2},
        {".5", 0.5f, 2},
        {".", 0.0f, 1},
        {"1e", 1.0f, 2}, // an exponent mark without digits is used and scales by 1
        {"1e+", 1.0f, 3},
        {"1E2", 100.0f, 3},
        {"2.5e+3", 2500.0f, 6},
        {"14pt", 14.0f, 2},
        {"16777217", 16777216.0f, 8},
        {"0.1", 0.1f, 3},
        {"3.4028235e38", std::numeric_limits<f32>::max(), 12},
        {"1.401298464324817e-45", std::numeric_limits<f32>::denorm_min(), 21},
        // More fraction digits than a table of powers holds.
        {"0.12345678901234567890123", 0.12345678901234567890123f, 25},
        {"3.14159265358979323846264338327950288", 3.14159265358979323846264338327950288f, 37},
        // Just above the midpoint between 1 and the next float: rounding
        // through double would give 1.
        {"1.00000005960464477550", 1.00000011920928955078125f, 22},
        {"1234567890123456789012345678901234567890e-30", 1234567890.123456789f, 44},
        {"0.000000000000000000000000000000000000000000000000001e50", 0.1f, 56},
        // Zero stays zero whatever the exponent; beyond the range gives
        // infinity, below it zero.
        {"0e39", 0.0f, 4},
        {"0.000e99999999999", 0.0f, 17},
        {"1e39", infinity, 4},
        {"3.4028236e38", infinity, 12},
        {"1e-50", 0.0f, 5},
        {"1e2147483648", infinity, 12},
        {"1e-99999999999999999999", 0.0f, 23},
        {"100000000000000000000000000000000000000000000000000", infinity, 51},
    };
    for (const auto& c : cases)
    {
        // The preset differs from zero, so a row such as "abc" also proves that parseFloat stores
        // 0 when it uses no characters.
        f32 value = 7.0f;
        const char* end = parseFloat(c.text, value);
        EXPECT_EQ(value, c.value) << c.text;
        // -0.0f and 0.0f compare equal, so the value check alone would let a wrong sign on zero
        // pass.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
        EXPECT_EQ(end - c.text, c.used) << c.text;
    }
}

// The sign counts as used even when no digit follows: "-x" stops after one character and still
// yields negative zero.
TEST(KemParseFloat, MinusSignIsKeptEvenOnZeroAndInfinity)
{
    struct Case
    {
        const char* text;
        f32 value;
        int used;
    } cases[] = {
        {"-0", -0.0f, 2},    {"-", -0.0f, 1},      {"-x", -0.0f, 1},        {"-+1", -0.0f, 1},
        {"-0e39", -0.0f, 5}, {"-1e-50", -0.0f, 6}, {"-1e39", -infinity, 5}, {"-.5", -0.5f, 3},
    };
    for (const auto& c : cases)
    {
        f32 value = 7.0f;
        const char* end = parseFloat(c.text, value);
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_TRUE(std::signbit(value)) << c.text;
        EXPECT_EQ(end - c.text, c.used) << c.text;
    }
}

TEST(KemParseFloat, NullTextGivesZeroAndNull)
{
    f32 value = 7.0f;
    EXPECT_EQ(parseFloat(nullptr, value), nullptr);
    EXPECT_EQ(value, 0.0f);
}

TEST(KemParseFloat, ShortestTextOfAFloatReadsBackExactly)
{
    // A spread of bit patterns over the whole finite range, denormals included.
    for (unsigned bits = 1; bits < 0x7F800000u; bits += 0x7FFF1u)
    {
        // The odd step varies the low mantissa bits along with the exponent, giving about 4080
        // samples below the pattern of infinity.
        f32 expected;
        std::memcpy(&expected, &bits, sizeof(expected));
        for (const auto format : {std::chars_format::general, std::chars_format::fixed})
        {
            char text[80];
            // One byte is held back because std::to_chars writes no terminator, and parseFloat,
            // given only a pointer, needs the zero stored at result.ptr.
            const auto result = std::to_chars(text, text + sizeof(text) - 1, expected, format);
            ASSERT_EQ(result.ec, std::errc());
            *result.ptr = 0;
            f32 value = 0.0f;
            const char* end = parseFloat(text, value);
            ASSERT_EQ(value, expected) << text;
            ASSERT_EQ(end, result.ptr) << text;
        }
    }
}

} // namespace kemparsefloattest
