#pragma once

// The labels a language file gives element attributes, shown by the property
// window in place of the attribute names the model stores. Filled only by the
// language loader at start-up; read-only afterwards. Every pointer answered
// stays valid until the program ends.
namespace kem::texts
{
// The label of exactly that attribute name (case-sensitive), or null.
const char16_t* translatePropertyLabel(const char* attributeName);

// The first attribute name, in the labels' key order (byte by byte, each
// byte compared as a signed value, a prefix first), whose label equals
// label exactly; null for none, an empty map or a null label.
// Kept for the documented interface, though nothing in the program calls it.
const char* findAttributeForLabel(const char16_t* label);

// The loader's entry: sets or replaces the label of one attribute name.
void setPropertyLabel(const char* attributeName, const char16_t* label);

// Forgets every label; for tests that load more than one language file.
void clearPropertyLabels();
} // namespace kem::texts
