#include "core/text/kemCssText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace kem::core
{
namespace
{
// Holds "%.6f" of any float: 39 integer digits, sign, point and six decimals.
constexpr std::size_t fixedTextCapacity = 64;

// "%.6f" without the locale's decimal separator.
u32 fixedSixDecimals(double value, char* text)
{
    const auto result = std::to_chars(text, text + fixedTextCapacity - 1, value, std::chars_format::fixed, 6);
    const u32 length = result.ec == std::errc() ? static_cast<u32>(result.ptr - text) : 0;
    text[length] = 0;
    return length;
}

// Drops trailing zeros of a text with a decimal point, keeping one digit
// after the point.
u32 trimTrailingZeros(char* text, u32 length)
{
    if (!std::memchr(text, '.', length))
        return length;
    while (length >= 2 && text[length - 1] == '0' && text[length - 2] != '.')
        --length;
    text[length] = 0;
    return length;
}

// Two upper-case hex digits at text; answers the place after them.
char* putHexByte(char* text, u32 byte)
{
    constexpr char digits[] = "0123456789ABCDEF";
    *text++ = digits[(byte >> 4) & 0xF];
    *text++ = digits[byte & 0xF];
    return text;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Leading blanks, an optional sign, then digits up to the first other
// character; no digits reads 0, values beyond s32 the nearest limit.
s32 readDecimal(const char* text)
{
    while (isBlank(*text))
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    constexpr s64 limit = static_cast<s64>(std::numeric_limits<s32>::max()) + 1;
    s64 magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        magnitude = std::min<s64>(magnitude * 10 + (*text - '0'), limit);
    if (negative)
        return static_cast<s32>(-magnitude);
    return static_cast<s32>(std::min<s64>(magnitude, limit - 1));
}

void readLength(const stringc& text, s32& value, bool& percent)
{
    percent = text.lastChar() == '%';
    value = readDecimal(text.c_str());
}

// One half of a pair; "auto" is the pair's word for "not set".
void readPairPart(stringc part, s32& value, bool& percent)
{
    part.trim();
    if (part == "auto")
        value = -1;
    else if (!part.empty())
        readLength(part, value, percent);
}

stringc pairPartText(s32 value, bool percent)
{
    if (value == -1)
        return stringc("auto");
    stringc text(value);
    if (percent)
        text.append('%');
    return text;
}
} // namespace

stringc colorToCSSString(u32 color, bool withHash, bool allowAlpha)
{
    const u32 alpha = color >> 24;
    const u32 red = (color >> 16) & 0xFF;
    const u32 green = (color >> 8) & 0xFF;
    const u32 blue = color & 0xFF;
    if (allowAlpha && alpha < 255)
    {
        char alphaText[fixedTextCapacity] = "0";
        if (alpha != 0)
        {
            // Divided in single precision, as the written pages always had it.
            const f32 opacity = static_cast<f32>(alpha) / 255.0f;
            trimTrailingZeros(alphaText, fixedSixDecimals(opacity, alphaText));
        }
        stringc text("rgba(");
        text.appendNumber(red);
        text += ", ";
        text.appendNumber(green);
        text += ", ";
        text.appendNumber(blue);
        text += ", ";
        text += alphaText;
        text += ")";
        return text;
    }
    // Made whole at once: pages ask for colours for every run they write.
    char text[8] = {};
    char* end = withHash ? text + 1 : text;
    text[0] = '#';
    end = putHexByte(putHexByte(putHexByte(end, red), green), blue);
    return stringc(text, static_cast<u32>(end - text));
}

u32 floatToTrimmedText(f32 value, char* buffer, u32 capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    char text[fixedTextCapacity];
    const u32 length = trimTrailingZeros(text, fixedSixDecimals(value, text));
    if (length == 0 || length >= capacity)
    {
        buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, text, length + 1);
    return length;
}

stringc floatToTrimmedText(f32 value)
{
    char text[fixedTextCapacity];
    floatToTrimmedText(value, text, sizeof(text));
    return stringc(text);
}

stringc cssLengthToText(s32 value, bool percent)
{
    if (value == 0)
        return stringc("none");
    stringc text(value);
    if (percent)
        text.append('%');
    return text;
}

stringc cssLengthPairToText(s32 first, s32 second, bool firstPercent, bool secondPercent)
{
    stringc text = pairPartText(first, firstPercent);
    text += ", ";
    text += pairPartText(second, secondPercent);
    return text;
}

void parseCssLength(stringc& text, s32& value, bool& percent)
{
    text.trim();
    if (text == "none")
    {
        value = 0;
    }
    else if (!text.empty())
    {
        readLength(text, value, percent);
        // The caller's text is left as the number alone, like its trimming.
        if (percent)
            text = text.subString(0, static_cast<s32>(text.size()) - 1);
    }
}

void parseCssLengthPair(stringc& text, s32& first, s32& second, bool& firstPercent, bool& secondPercent)
{
    text.trim();
    s32 separator = text.findFirst(',');
    if (separator < 0)
        separator = text.findFirst(' ');
    if (separator < 0)
        return;
    readPairPart(text.subString(0, separator), first, firstPercent);
    readPairPart(text.subString(separator + 1, static_cast<s32>(text.size()) - separator - 1), second, secondPercent);
}
} // namespace kem::core
