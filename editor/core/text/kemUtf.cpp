#include "core/text/kemUtf.h"

#include "core/text/kemUtf16.h"

#include <cstring>

namespace kem::core
{
namespace
{
// Trailing bytes a lead byte announces, as the reference routines count them:
// 5- and 6-byte forms are announced and then rejected by isLegalUTF8.
u32 trailingBytesOf(u8 lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// Decodes UTF-8 replacing each maximal ill-formed subpart by one U+FFFD (the
// Unicode Standard's recommended practice, also what browsers do): a byte that
// can never start a sequence is one subpart, and a valid prefix cut short by a
// bad byte or by the end is one subpart, the bad byte being looked at afresh.
// Answers the number of units; with `write` clear it only counts, so the
// output can be allocated at its exact size first.
template <bool write> std::size_t decodeUtf8(const u8* source, const u8* sourceEnd, char16_t* target)
{
    std::size_t count = 0;
    while (source < sourceEnd)
    {
        // ASCII runs dominate markup and most prose: take them eight at a time.
        while (sourceEnd - source >= 8)
        {
            u64 block;
            std::memcpy(&block, source, 8);
            if (block & 0x8080808080808080ull)
                break;
            if constexpr (write)
                for (int i = 0; i < 8; ++i)
                    target[count + i] = source[i];
            source += 8;
            count += 8;
        }
        if (source == sourceEnd)
            break;

        const u8 lead = *source++;
        if (lead < 0x80)
        {
            if constexpr (write)
                target[count] = lead;
            ++count;
            continue;
        }
        u32 trailing;
        u32 codePoint;
        // Bounds of the first continuation byte; they exclude overlong forms,
        // surrogates and values above U+10FFFF.
        u8 lower = 0x80;
        u8 upper = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            trailing = 1;
            codePoint = lead & 0x1F;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            trailing = 2;
            codePoint = lead & 0x0F;
            if (lead == 0xE0)
                lower = 0xA0;
            else if (lead == 0xED)
                upper = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            trailing = 3;
            codePoint = lead & 0x07;
            if (lead == 0xF0)
                lower = 0x90;
            else if (lead == 0xF4)
                upper = 0x8F;
        }
        else
        {
            if constexpr (write)
                target[count] = static_cast<char16_t>(replacementCharacter);
            ++count;
            continue;
        }

        bool complete = true;
        for (u32 i = 0; i < trailing; ++i)
        {
            if (source == sourceEnd || *source < lower || *source > upper)
            {
                complete = false;
                break;
            }
            codePoint = (codePoint << 6) | (*source++ & 0x3F);
            lower = 0x80;
            upper = 0xBF;
        }
        if (!complete)
            codePoint = replacementCharacter;
        if constexpr (write)
            writeUtf16(codePoint, target + count);
        count += utf16Length(codePoint);
    }
    return count;
}

// Exact UTF-8 size of UTF-16 text whose lone surrogates become U+FFFD.
// Counted without decoding: this walk is a third of wideToUtf8's time.
u64 utf8SizeOf(const char16_t* source, const char16_t* sourceEnd)
{
    u64 size = 0;
    while (source < sourceEnd)
    {
        const u32 unit = *source++;
        if (unit < 0x80)
            size += 1;
        else if (unit < 0x800)
            size += 2;
        else if (isHighSurrogate(unit) && source < sourceEnd && isLowSurrogate(*source))
        {
            ++source;
            size += 4;
        }
        else
            size += 3;
    }
    return size;
}

void encodeUtf8(const char16_t* source, const char16_t* sourceEnd, char* target)
{
    const u32 length = static_cast<u32>(sourceEnd - source);
    for (u32 i = 0; i < length;)
    {
        const u32 unit = source[i];
        if (unit < 0x80)
        {
            *target++ = static_cast<char>(unit);
            ++i;
            continue;
        }
        const CodePointAt character = codePointAt(source, length, i);
        target = writeUtf8(character.codePoint, target);
        i += character.units;
    }
}
} // namespace

ConversionResult ConvertUTF16toUTF8(const char16_t** sourceStart, const char16_t* sourceEnd, u8** targetStart,
                                    u8* targetEnd, ConversionFlags flags)
{
    const bool strict = flags == ConversionFlags::strictConversion;
    ConversionResult result = ConversionResult::conversionOK;
    const char16_t* source = *sourceStart;
    u8* target = *targetStart;
    while (source < sourceEnd)
    {
        const char16_t* characterStart = source;
        u32 codePoint = *source++;
        if (isHighSurrogate(codePoint))
        {
            if (source == sourceEnd)
            {
                // The other half may still come with the next piece of input.
                source = characterStart;
                result = ConversionResult::sourceExhausted;
                break;
            }
            if (isLowSurrogate(*source))
                codePoint = combineSurrogates(codePoint, *source++);
            else if (strict)
            {
                source = characterStart;
                result = ConversionResult::sourceIllegal;
                break;
            }
        }
        else if (strict && isLowSurrogate(codePoint))
        {
            source = characterStart;
            result = ConversionResult::sourceIllegal;
            break;
        }

        if (targetEnd - target < static_cast<std::ptrdiff_t>(utf8Length(codePoint)))
        {
            source = characterStart;
            result = ConversionResult::targetExhausted;
            break;
        }
        target = writeUtf8(codePoint, target);
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF8toUTF16(const u8** sourceStart, const u8* sourceEnd, char16_t** targetStart,
                                    char16_t* targetEnd, ConversionFlags flags)
{
    const bool strict = flags == ConversionFlags::strictConversion;
    ConversionResult result = ConversionResult::conversionOK;
    const u8* source = *sourceStart;
    char16_t* target = *targetStart;
    while (source < sourceEnd)
    {
        const u32 trailing = trailingBytesOf(*source);
        if (sourceEnd - source < static_cast<std::ptrdiff_t>(trailing) + 1)
        {
            result = ConversionResult::sourceExhausted;
            break;
        }
        if (!isLegalUTF8(source, static_cast<s32>(trailing) + 1))
        {
            result = ConversionResult::sourceIllegal;
            break;
        }
        // isLegalUTF8 allows at most 3 trailing bytes.
        constexpr u8 payloadMask[4] = {0x7F, 0x1F, 0x0F, 0x07};
        u32 codePoint = source[0] & payloadMask[trailing];
        for (u32 i = 1; i <= trailing; ++i)
            codePoint = (codePoint << 6) | (source[i] & 0x3F);

        if (target >= targetEnd)
        {
            result = ConversionResult::targetExhausted;
            break;
        }
        if (codePoint > largestCodePoint || isSurrogate(codePoint))
        {
            // Unreachable after isLegalUTF8; kept so the contract does not
            // depend on that check.
            if (strict)
            {
                result = ConversionResult::sourceIllegal;
                break;
            }
            *target++ = static_cast<char16_t>(replacementCharacter);
        }
        else if (targetEnd - target < static_cast<std::ptrdiff_t>(utf16Length(codePoint)))
        {
            result = ConversionResult::targetExhausted;
            break;
        }
        else
            target = writeUtf16(codePoint, target);
        source += trailing + 1;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool isLegalUTF8(const u8* source, s32 length)
{
    if (!source || length < 1 || length > 4)
        return false;
    const u8 lead = source[0];
    for (s32 i = length - 1; i >= 2; --i)
        if (source[i] < 0x80 || source[i] > 0xBF)
            return false;
    if (length >= 2)
    {
        // Every lead needs a continuation byte here: testing only the bound
        // that depends on the lead would let ASCII through after ED or F4.
        const u8 second = source[1];
        if (second < 0x80 || second > 0xBF)
            return false;
        switch (lead)
        {
        case 0xE0:
            if (second < 0xA0)
                return false;
            break;
        case 0xED:
            if (second > 0x9F)
                return false;
            break;
        case 0xF0:
            if (second < 0x90)
                return false;
            break;
        case 0xF4:
            if (second > 0x8F)
                return false;
            break;
        default:
            break;
        }
    }
    if (lead >= 0x80 && lead < 0xC2)
        return false;
    return lead <= 0xF4;
}

stringw utf8ToWide(const stringc& text)
{
    const u8* source = reinterpret_cast<const u8*>(text.c_str());
    const u8* sourceEnd = source + text.size();
    // Never more units than bytes, so the count fits a string.
    const u32 length = static_cast<u32>(decodeUtf8<false>(source, sourceEnd, nullptr));
    if (length == 0)
        return stringw();
    return stringw::filledBy(length, [&](char16_t* units) { decodeUtf8<true>(source, sourceEnd, units); });
}

void appendUtf8(std::string& out, const char16_t* text, u32 size)
{
    if (!text || size == 0)
        return;
    const u64 bytes = utf8SizeOf(text, text + size);
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(bytes));
    encodeUtf8(text, text + size, out.data() + start);
}

stringc wideToUtf8(const stringw& text)
{
    const char16_t* source = text.c_str();
    const char16_t* sourceEnd = source + text.size();
    const u64 size = utf8SizeOf(source, sourceEnd);
    // A string counts its units in 32 bits, terminator included.
    if (size == 0 || size >= 0xFFFFFFFFull)
        return stringc();
    return stringc::filledBy(static_cast<u32>(size), [&](char* bytes) { encodeUtf8(source, sourceEnd, bytes); });
}
} // namespace kem::core
