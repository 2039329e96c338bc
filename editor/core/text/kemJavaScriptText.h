#pragma once

#include "core/text/kemString.h"

namespace kem::core
{
// Text for the inside of a JavaScript string literal in either quote, inside
// a page's script element: the backslash and both quotes are escaped, CR, LF,
// U+2028 and U+2029 become escapes (a raw one ends the literal), and every
// "<" becomes "\x3C": no "</script>" ends the script element early, no "<!--"
// or "<script" makes the parser overlook the element's own end, and no "<?"
// or "<%" opens code when the page is published as PHP.
stringw escapeJavaScriptString(const stringw& text);
} // namespace kem::core
