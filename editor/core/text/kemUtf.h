#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <string>

namespace kem::core
{
// Outcome of a range conversion. The codes keep the values of the Unicode
// Consortium's reference routines, which some callers compare as numbers.
enum class ConversionResult : s32
{
    conversionOK = 0,    // the whole source was converted
    sourceExhausted = 1, // the source ends inside a character
    targetExhausted = 2, // no room for the next character
    sourceIllegal = 3,   // a sequence or surrogate that may not be converted
};

enum class ConversionFlags : s32
{
    strictConversion = 0,
    lenientConversion = 1, // lone surrogates are converted on their own
};

// Range converters with the reference routines' contract: they stop at the
// first character they cannot convert and leave *sourceStart and *targetStart
// just after the last character converted. Ill-formed UTF-8 always stops
// them, in both modes. They write no terminator.
ConversionResult ConvertUTF16toUTF8(const char16_t** sourceStart, const char16_t* sourceEnd, u8** targetStart,
                                    u8* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF8toUTF16(const u8** sourceStart, const u8* sourceEnd, char16_t** targetStart,
                                    char16_t* targetEnd, ConversionFlags flags);

// Whether `length` bytes (1 to 4) form one well-formed UTF-8 sequence: no
// overlong form, no surrogate, nothing above U+10FFFF.
bool isLegalUTF8(const u8* source, s32 length);

// Whole-text conversions for everything that reads or writes UTF-8. They never
// stop early: each maximal ill-formed subpart of the UTF-8 (and each lone
// surrogate of the UTF-16) becomes one U+FFFD and conversion goes on, so the
// output is always well formed. The empty text gives the empty text.
stringw utf8ToWide(const stringc& text);
stringc wideToUtf8(const stringw& text);
// The UTF-8 of size units of text, as wideToUtf8 makes it, added to the end
// of out: a writer that converts many small pieces reuses one buffer.
void appendUtf8(std::string& out, const char16_t* text, u32 size);
} // namespace kem::core
