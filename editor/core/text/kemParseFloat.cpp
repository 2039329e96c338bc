#include "core/text/kemParseFloat.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace kem::core
{
namespace
{
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAtoiBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

const char* parseFloat(const char* text, f32& out)
{
    out = 0.0f;
    if (!text)
        return nullptr;

    // First find which characters belong to the number, then let the library
    // round the decimal text: std::from_chars is locale-independent, exact for
    // any number of digits and allocates nothing. Every digit of a run is used,
    // so a caller reading on never starts in the middle of a number.
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    const char* numberStart = p;

    // Enough to place the first non-zero digit when the value leaves the range.
    bool anyNonZero = false;
    s64 integerDigits = 0;   // after the leading zeros
    s64 zerosAfterPoint = 0; // before the first non-zero digit, when integerDigits is 0
    for (; isDigit(*p); ++p)
    {
        anyNonZero = anyNonZero || *p != '0';
        if (anyNonZero)
            ++integerDigits;
    }
    if (*p == '.')
    {
        for (++p; isDigit(*p); ++p)
        {
            if (!anyNonZero && *p == '0')
                ++zerosAfterPoint;
            anyNonZero = anyNonZero || *p != '0';
        }
    }
    s64 exponent = 0;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        const bool negativeExponent = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        constexpr s64 exponentLimit = std::numeric_limits<s32>::max();
        for (; isDigit(*p); ++p)
            if (exponent < exponentLimit)
                exponent = std::min(exponent * 10 + (*p - '0'), exponentLimit);
        if (negativeExponent)
            exponent = -exponent;
    }

    f32 value = 0.0f;
    // Without a non-zero digit the value is 0 whatever the exponent says.
    if (anyNonZero)
    {
        f32 parsed = 0.0f;
        const auto result = std::from_chars(numberStart, p, parsed);
        if (result.ec == std::errc())
            value = parsed;
        else if (result.ec == std::errc::result_out_of_range)
        {
            // The value lies in [10^(m-1), 10^m): a positive m can only have
            // overflowed, any other only underflowed.
            const s64 magnitude = (integerDigits > 0 ? integerDigits : -zerosAfterPoint) + exponent;
            value = magnitude > 0 ? std::numeric_limits<f32>::infinity() : 0.0f;
        }
    }
    out = negative ? -value : value;
    return p;
}

s32 readLeadingInteger(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isAtoiBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Past the 32-bit range the value only needs to stay beyond it.
    constexpr s64 beyond = s64(std::numeric_limits<s32>::max()) + 2;
    s64 value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = std::min(beyond, value * 10 + (text[i] - '0'));
    if (negative)
        value = -value;
    value = std::clamp<s64>(value, std::numeric_limits<s32>::min(), std::numeric_limits<s32>::max());
    return static_cast<s32>(value);
}
} // namespace kem::core
