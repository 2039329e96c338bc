#pragma once

#include "core/text/kemString.h"

class wxString;

namespace kem::render
{
// The one crossing between the engine's UTF-16 text and the toolkit's
// strings. Unpaired surrogates become U+FFFD on the way into the toolkit.
wxString toWx(const kem::core::stringw& text);
wxString toWx(const char16_t* text);
kem::core::stringw fromWx(const wxString& text);
} // namespace kem::render
