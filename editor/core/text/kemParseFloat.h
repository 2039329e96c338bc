#pragma once

#include "core/kemTypes.h"

#include <string_view>

namespace kem::core
{
// Reads one decimal number from the start of a zero-terminated narrow text:
// an optional '-', digits, an optional '.' and digits, an optional 'e' or 'E'
// with an optional sign and digits. Nothing is skipped before it (a leading
// blank or '+' reads 0 and uses nothing). The value is the float nearest to
// the decimal text, whatever its length; beyond the float range it is
// infinity, below it zero. Independent of the process locale.
// Answers the position after the last character used; null text gives out 0
// and answers null.
const char* parseFloat(const char* text, f32& out);

// atoi's reading of the text's start: blanks skipped, one sign, digits up to
// the first other character; 0 without digits; clamped to the 32-bit range.
s32 readLeadingInteger(std::string_view text);
} // namespace kem::core
