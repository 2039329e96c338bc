#pragma once

namespace kem::core
{
template <typename T> class array;
} // namespace kem::core

// Every text the user sees, one variable per key, named after its key. Each
// starts at its built-in English default; only the language loader repoints
// it, at start-up before any window exists, to a text it keeps until the
// program ends. Read the variable at the moment the text is used. The keys
// and their defaults are listed once, in UiTexts.def.
namespace kem::texts
{
#define QF_UI_TEXT(name, text) extern const char16_t* name;
#define QF_UI_TEXT_AGAIN(name)
#include "core/text/UiTexts.def"
#undef QF_UI_TEXT_AGAIN
#undef QF_UI_TEXT

// Appends one row per table entry, in table order, to each of the three arrays:
// the text the variable holds now, the key (static ASCII text) and the
// variable's address. `sPositionTypeNormal` has two rows naming one variable.
void registerTextTable(kem::core::array<const char16_t*>& defaultTexts, kem::core::array<const char*>& keys,
                       kem::core::array<const char16_t**>& variables);
} // namespace kem::texts
