/*
 * Writes a colour as hexadecimal text and reads such text back, with alpha left out one way and
 * forced opaque the other.
 */
#include "ui/colour/ColourText.h"

#include "core/attributes/kemAttributeText.h"

#include <cctype>

using kem::u32;
using kem::core::stringc;
using kem::core::stringw;

stringw formatColourText(u32 argb)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    stringw text;
    // Starts at the high digit of red, bits 20 to 23, so alpha is never reached: 0xFF12AB00 gives
    // 12AB00.
    for (int shift = 20; shift >= 0; shift -= 4)
        text += digits[(argb >> shift) & 0xF];
    return text;
}

std::optional<u32> parseColourText(const stringw& text)
{
    stringc ascii;
    for (u32 i = 0; i < text.size(); ++i)
        ascii += text[i] < 128 ? static_cast<char>(text[i]) : '_';
    // A sign would make "-1" white: only a text that starts with a digit
    // names a colour.
    const char* first = ascii.c_str();
    while (*first == ' ' || *first == '\t')
        ++first;
    u32 value = 0;
    if (!std::isxdigit(static_cast<unsigned char>(*first)) ||
        !kem::io::attributeText::parseColorHex(ascii.c_str(), value))
        return std::nullopt;
    // Overrides any alpha parsed: 0x80FF0000 becomes 0xFFFF0000.
    return value | 0xFF000000u;
}
