#pragma once

#include "core/text/kemString.h"

// Language files translate the UI text table and label element attributes:
// "quillfold_language_<code>.xml" in the program's language folder, whose
// `str` elements each carry a `name` (a text key, or "p" and an attribute
// name) and the translation as their content.
namespace kem::texts
{
// Loads the file for the language code from the program's language folder,
// once at start-up before any window exists. Null or "en" keep the built-in
// English; a code that is not a plain language tag (letters, digits, "_" and
// "-") or a file that does not open changes nothing. Never reports: a file
// that stops parsing keeps what it delivered up to there. A menu text keeps
// its built-in shortcut (the part after its tab) whatever the file writes.
void loadLanguageFile(const core::stringw& folder, const char* code);

// The file name for a language code: "quillfold_language_<code>.xml".
core::stringw languageFileName(const char* code);

// Whether a language file may replace the text of that key: not the
// settings location nor the addresses the program opens.
bool isTranslatableTextKey(const char* key);
} // namespace kem::texts
