/*
 * Expands UiTexts.def twice, first into the text variables themselves and then into a constant
 * table of keys and variable addresses, which registerTextTable copies row by row into three
 * parallel arrays.
 */
#include "core/text/UiTexts.h"

#include "core/containers/kemArray.h"

namespace kem::texts
{
#define QF_UI_TEXT(name, text) const char16_t* name = text;
// Empty in this pass, since defining the same variable twice would not compile; the table below
// still gives the repeated entry its row.
#define QF_UI_TEXT_AGAIN(name)
#include "core/text/UiTexts.def"
#undef QF_UI_TEXT_AGAIN
#undef QF_UI_TEXT

namespace
{
struct TextRow
{
    const char* key;
    const char16_t** variable;
};

// The key is spelled from the variable name so the two can never drift apart.
constexpr TextRow kTextRows[] = {
#define QF_UI_TEXT(name, text) TextRow{#name, &name},
#define QF_UI_TEXT_AGAIN(name) TextRow{#name, &name},
#include "core/text/UiTexts.def"
#undef QF_UI_TEXT_AGAIN
#undef QF_UI_TEXT
};

} // namespace

void registerTextTable(kem::core::array<const char16_t*>& defaultTexts, kem::core::array<const char*>& keys,
                       kem::core::array<const char16_t**>& variables)
{
    for (const TextRow& row : kTextRows)
    {
        defaultTexts.push_back(*row.variable);
        keys.push_back(row.key);
        variables.push_back(row.variable);
    }
}
} // namespace kem::texts
