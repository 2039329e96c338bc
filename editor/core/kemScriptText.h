#pragma once

#include "core/kemString.h"

// User text made safe for the published pages' scripts.
namespace kem::core
{
// The inside of a JavaScript string literal in single or double quotes, in a
// script element of a page: the backslash and both quotes are escaped, a
// carriage return, line feed, U+2028 and U+2029 become their escapes, and
// "</" and "<!" become "<\/" and "\x3C!", so that the text can neither end
// the literal, nor the line, nor the script element around it.
stringw escapeJsString(const stringw& source);
} // namespace kem::core
