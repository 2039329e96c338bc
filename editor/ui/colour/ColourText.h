#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <optional>

// The text form of a colour row: red, green and blue of an ARGB colour as six
// upper-case hexadecimal digits, RRGGBB (alpha is not shown).
kem::core::stringw formatColourText(kem::u32 argb);

// The colour a row's text names, always opaque: the text read as a
// hexadecimal number of at most eight digits after leading blanks (every
// character beyond ASCII counting as none), alpha forced to 0xFF. None when the
// text names no colour (no hexadecimal digit first); the row keeps its
// colour then.
std::optional<kem::u32> parseColourText(const kem::core::stringw& text);
