#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <cstdint>

// Number and byte texts shared by the attribute classes. Everything here is
// independent of the process locale and reads only up to the text's terminator.
namespace kem::io::attributeText
{
// Leading white space, an optional sign and decimal digits; no digits gives 0,
// values outside the s32 range the nearest limit. Null gives 0.
s32 parseDecimal(const char* text);

// Two lower-case hexadecimal digits per byte, high nibble first; a count of
// 0 or less (or null data) gives the empty text.
core::stringc hexFromBytes(const void* data, s32 count);

// Zeroes maxLength bytes of out, then decodes byte i from characters 2i and
// 2i + 1 while i < maxLength and the text has a character at 2i. Characters
// other than '0'-'9' and 'a'-'f' count as 0; a missing low digit counts as 0.
void bytesFromHex(const core::stringc& text, void* out, s32 maxLength);

// Eight lower-case hexadecimal digits, alpha first.
core::stringc colorHexText(u32 argb);

// Reads a hexadecimal number of at most eight characters after leading white
// space, as a "%08x" conversion does (an optional sign and "0x" count towards
// the eight). Answers false, leaving out alone, when there is no hex digit.
bool parseColorHex(const char* text, u32& out);

// Reads "0x" followed by hexadecimal digits into a full pointer-sized value
// (a value too large for it keeps all bits set). Answers false, leaving out
// alone, when the text does not start with "0x" and a digit.
bool parsePointerHex(const char* text, std::uintptr_t& out);
} // namespace kem::io::attributeText
