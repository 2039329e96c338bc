#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

// Values as the text the website generator writes into CSS and attributes,
// and back. All number texts are independent of the process locale.
namespace kem::core
{
// An ARGB colour as "rgba(r, g, b, a)" when allowAlpha is set and the colour
// is not opaque, else as "#RRGGBB" (upper-case hex; '#' only with withHash).
stringc colorToCSSString(u32 color, bool withHash, bool allowAlpha);

// The value with six decimals, trailing zeros dropped down to one digit after
// the point: 1 gives "1.0", 1.25 "1.25". Writes the terminated text into the
// caller's buffer of `capacity` chars and answers its length; when it does not
// fit (the largest floats need 43 chars with the terminator) the buffer gets
// the empty text (if it has room for that) and the answer is 0.
u32 floatToTrimmedText(f32 value, char* buffer, u32 capacity);
stringc floatToTrimmedText(f32 value);

// 0 gives "none"; other values their decimal text, with '%' when percent.
stringc cssLengthToText(s32 value, bool percent);
// Each value as "auto" when -1, else its decimal text (with '%' when its flag
// is set); joined by ", ". parseCssLengthPair reads it back.
stringc cssLengthPairToText(s32 first, s32 second, bool firstPercent, bool secondPercent);

// Trims the text of " \t\n\r" in place and reads it: "none" gives 0 (percent
// untouched); the empty text changes nothing (callers preset their outputs);
// otherwise percent tells whether it ends in '%' (which is then removed from
// the text) and value is its leading decimal number (0 without digits,
// clamped to the s32 range).
void parseCssLength(stringc& text, s32& value, bool& percent);
// Trims the text in place and splits it at the first ',' (else the first
// blank; without either nothing changes). Each part is trimmed: "auto" gives
// -1 (its flag untouched), an empty part changes nothing, anything else sets
// its flag and value as the last rule of parseCssLength does.
void parseCssLengthPair(stringc& text, s32& first, s32& second, bool& firstPercent, bool& secondPercent);
} // namespace kem::core
