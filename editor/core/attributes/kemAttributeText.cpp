/*
 * Reads decimal numbers, colours, bytes and pointers from text and writes bytes and colours as
 * hexadecimal, one character at a time. The three parse functions stop at the first character that
 * does not fit, which the terminator never does, so they need no length. The colour and pointer
 * parsers store their result only on success, while parseDecimal and bytesFromHex have no failure
 * answer and fall back to 0.
 */
#include "core/attributes/kemAttributeText.h"

#include <limits>

namespace kem::io::attributeText
{
namespace
{
constexpr char HexDigits[] = "0123456789abcdef";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Value of a hexadecimal digit of either case, or -1.
s32 anyCaseHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Stored binary text is always written in lower case; anything else is damage
// and reads as 0.
u8 lowerHexNibble(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<u8>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<u8>(c - 'a' + 10);
    return 0;
}
} // namespace

s32 parseDecimal(const char* text)
{
    if (!text)
        return 0;
    while (isSpace(*text))
        ++text;
    bool negative = false;
    // At most one sign is taken: "+-5" stops at the second sign and gives 0.
    if (*text == '+' || *text == '-')
    {
        negative = *text == '-';
        ++text;
    }
    // Accumulate the magnitude in 64 bits and stop growing once past the
    // range, so any number of digits is safe.
    constexpr s64 limit = static_cast<s64>(std::numeric_limits<s32>::max()) + 1;
    s64 magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
    {
        // The limit is 2147483648, so -2147483648 still fits exactly. The largest value one more
        // digit can make is 21474836489, far inside 64 bits; later digits are skipped and the
        // result is clamped below.
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (*text - '0');
    }
    const s64 value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<s32>::max())
        return std::numeric_limits<s32>::max();
    if (value < std::numeric_limits<s32>::min())
        return std::numeric_limits<s32>::min();
    return static_cast<s32>(value);
}

core::stringc hexFromBytes(const void* data, s32 count)
{
    core::stringc text;
    if (!data || count <= 0)
        return text;
    const u8* bytes = static_cast<const u8*>(data);
    text.reallocate(static_cast<u32>(count) * 2 + 1);
    for (s32 i = 0; i < count; ++i)
    {
        text.append(HexDigits[bytes[i] >> 4]);
        text.append(HexDigits[bytes[i] & 0x0F]);
    }
    return text;
}

void bytesFromHex(const core::stringc& text, void* out, s32 maxLength)
{
    if (!out || maxLength <= 0)
        return;
    u8* bytes = static_cast<u8*>(out);
    const u32 maximum = static_cast<u32>(maxLength);
    for (u32 i = 0; i < maximum; ++i)
        bytes[i] = 0;
    const u32 length = text.size();
    // The text "1fa" read into three bytes gives 1f, a0, 00: the lone "a" becomes a high nibble
    // and the last byte keeps its zero.
    for (u32 i = 0; i < maximum && 2 * static_cast<u64>(i) < length; ++i)
    {
        const u8 high = lowerHexNibble(text[2 * i]);
        if (2 * i + 1 >= length)
        {
            bytes[i] = static_cast<u8>(high << 4);
            break;
        }
        bytes[i] = static_cast<u8>((high << 4) | lowerHexNibble(text[2 * i + 1]));
    }
}

core::stringc colorHexText(u32 argb)
{
    char digits[9];
    // Filled from the back, because the lowest nibble comes off first.
    for (s32 i = 7; i >= 0; --i)
    {
        digits[i] = HexDigits[argb & 0x0F];
        argb >>= 4;
    }
    digits[8] = 0;
    return core::stringc(digits);
}

bool parseColorHex(const char* text, u32& out)
{
    if (!text)
        return false;
    while (isSpace(*text))
        ++text;
    // Characters still allowed. "0xff8000ff" spends two on the prefix, so six digits are read and
    // the value is 0x00ff8000.
    s32 width = 8;
    bool negative = false;
    if (*text == '+' || *text == '-')
    {
        negative = *text == '-';
        ++text;
        --width;
    }
    bool sawDigit = false;
    if (width >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
        // A bare "0x" still read the digit 0.
        sawDigit = true;
        text += 2;
        width -= 2;
    }
    u32 value = 0;
    for (; width > 0 && anyCaseHexValue(*text) >= 0; ++text, --width)
    {
        value = (value << 4) | static_cast<u32>(anyCaseHexValue(*text));
        sawDigit = true;
    }
    if (!sawDigit)
        return false;
    // Unsigned negation wraps, so "-1" gives 0xFFFFFFFF.
    out = negative ? 0u - value : value;
    return true;
}

bool parsePointerHex(const char* text, std::uintptr_t& out)
{
    // The tests run left to right, so no character after the terminator is read. Leading space, a
    // sign or "0X" is refused.
    if (!text || text[0] != '0' || text[1] != 'x' || anyCaseHexValue(text[2]) < 0)
        return false;
    constexpr std::uintptr_t maximum = std::numeric_limits<std::uintptr_t>::max();
    std::uintptr_t value = 0;
    for (text += 2; anyCaseHexValue(*text) >= 0; ++text)
    {
        // Another shift would push set bits out at the top. Once at the maximum, the value stays
        // there for all further digits.
        if (value > (maximum >> 4))
            value = maximum;
        else
            value = (value << 4) | static_cast<std::uintptr_t>(anyCaseHexValue(*text));
    }
    out = value;
    return true;
}
} // namespace kem::io::attributeText
