#pragma once

// The translated names of element attributes that the property window shows,
// kept apart from the UI text table: a language file may carry them, keyed by
// the attribute's own name. Filled at start-up, before any window exists;
// read by the property window while it builds its rows. GUI thread only.
namespace kem::texts
{
// The label of exactly that attribute name, or null when there is none (a
// null name has none). Valid until the label of that name is set again or
// the labels are cleared.
const char16_t* translatePropertyLabel(const char* attributeName);
// Sets (a null label removes) the label of one attribute name.
void setPropertyLabel(const char* attributeName, const char16_t* label);
void clearPropertyLabels();
} // namespace kem::texts
