#pragma once

#include "core/kemTypes.h"

// Code points and their UTF-16 and UTF-8 forms, for every place that walks
// the program's UTF-16 text one character at a time or builds text from code
// points. Whole-text conversions are in kemUtf.h.
namespace kem::core
{
inline constexpr char32_t replacementCharacter = 0xFFFD;
inline constexpr char32_t largestCodePoint = 0x10FFFF;

constexpr bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

constexpr bool isSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The code point of a high and a low surrogate.
constexpr char32_t combineSurrogates(char32_t high, char32_t low)
{
    return ((high - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
}

// Whether index falls between the two units of a surrogate pair of text
// (size units): a place where the text must be neither cut nor entered.
constexpr bool isInsideSurrogatePair(const char16_t* text, u32 size, s32 index)
{
    return index > 0 && static_cast<u32>(index) < size && isLowSurrogate(text[index]) &&
           isHighSurrogate(text[index - 1]);
}
// The same for a UTF-16 string (anything with c_str and size).
template <typename Text> constexpr bool isInsideSurrogatePair(const Text& text, s32 index)
{
    return isInsideSurrogatePair(text.c_str(), static_cast<u32>(text.size()), index);
}

struct CodePointAt
{
    char32_t codePoint;
    u32 units; // 2 for a surrogate pair, else 1
};

// The character that starts at text[index] (index < size). A surrogate that
// is not half of a pair starting there (a lone one, or the low half of a
// pair that starts one unit before) is U+FFFD, one unit long.
constexpr CodePointAt codePointAt(const char16_t* text, u32 size, u32 index)
{
    const char32_t unit = text[index];
    if (!isSurrogate(unit))
        return {unit, 1};
    if (isHighSurrogate(unit) && index + 1 < size && isLowSurrogate(text[index + 1]))
        return {combineSurrogates(unit, text[index + 1]), 2};
    return {replacementCharacter, 1};
}

// Units of the UTF-16 form of a code point up to U+10FFFF: 1 or 2.
constexpr u32 utf16Length(char32_t codePoint)
{
    return codePoint < 0x10000 ? 1 : 2;
}

// Writes a code point up to U+10FFFF as one or two units and answers the unit
// after them. A surrogate code point is written as it stands.
constexpr char16_t* writeUtf16(char32_t codePoint, char16_t* target)
{
    if (utf16Length(codePoint) == 1)
    {
        *target++ = static_cast<char16_t>(codePoint);
        return target;
    }
    codePoint -= 0x10000;
    *target++ = static_cast<char16_t>(0xD800 + (codePoint >> 10));
    *target++ = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    return target;
}

// Appends a code point to a container of char16_t (anything with push_back).
// Above U+10FFFF it appends U+FFFD; a surrogate code point is appended as
// the unit it is.
template <typename Units> void appendUtf16(Units& out, char32_t codePoint)
{
    if (codePoint > largestCodePoint)
        codePoint = replacementCharacter;
    char16_t units[2];
    const char16_t* end = writeUtf16(codePoint, units);
    for (const char16_t* unit = units; unit != end; ++unit)
        out.push_back(*unit);
}

// Bytes of the UTF-8 form of a code point up to U+10FFFF: 1 to 4.
constexpr u32 utf8Length(char32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000)
        return 3;
    return 4;
}

// Writes the utf8Length(codePoint) bytes of a code point up to U+10FFFF and
// answers the byte after them. A surrogate code point gets the three bytes of
// its number (only lenient range conversion wants that).
template <typename Byte> constexpr Byte* writeUtf8(char32_t codePoint, Byte* target)
{
    constexpr u8 leadMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
    const u32 length = utf8Length(codePoint);
    for (u32 i = length - 1; i > 0; --i)
    {
        target[i] = static_cast<Byte>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    target[0] = static_cast<Byte>(codePoint | leadMark[length]);
    return target + length;
}

// Appends the UTF-8 form of a code point to a container of char (anything
// with push_back). A surrogate or a value above U+10FFFF has no UTF-8 form
// and becomes U+FFFD.
template <typename Bytes> void appendUtf8(Bytes& out, char32_t codePoint)
{
    if (codePoint > largestCodePoint || isSurrogate(codePoint))
        codePoint = replacementCharacter;
    char bytes[4];
    const char* end = writeUtf8(codePoint, bytes);
    for (const char* byte = bytes; byte != end; ++byte)
        out.push_back(*byte);
}
} // namespace kem::core
