#pragma once

#include "core/kemString.h"

namespace kem::core
{
// Text for the inside of a JavaScript string literal in either quote, inside
// a page's script element: the backslash and both quotes are escaped, CR, LF,
// U+2028 and U+2029 become escapes (a raw one ends the literal), "</"
// becomes "<\/" so that no "</script>" ends the script element early, and the
// "<" of "<!" and "<script" becomes "\x3C", so that no "<!--" or "<script"
// makes the parser overlook the element's own end.
stringw escapeJavaScriptString(const stringw& text);
} // namespace kem::core
