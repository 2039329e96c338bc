#pragma once

#include "core/text/kemString.h"

#include <optional>
#include <vector>

// The options dialog's list of languages: "Automatic", then one entry per
// language file of the program, read from the file's first bytes.
namespace kem::app
{
// The entry a language file's head offers, "<lang> - <oname> (<name>)", from
// the first `lang="`, `name="` and `oname="` in the text (a plain search, so
// `name` must come before `oname`; a missing one is empty, values are UTF-8);
// none unless the lang value has exactly two characters.
std::optional<core::stringw> languageListEntry(const char* head);

// The entry for the file at path from at most its first 1024 bytes; none
// when it does not open or offers no entry.
std::optional<core::stringw> readLanguageListEntry(const core::stringw& path);

// "Automatic" and the entries of the *.xml files in the folder, in the order
// the file system lists them; only "Automatic" without the folder.
std::vector<core::stringw> listLanguages(const core::stringw& folder);

// The list index to select for the language setting: 0 ("Automatic") for an
// empty setting, the first entry from index 1 on whose first two characters
// are the setting's, -1 for none (a one-character setting selects nothing).
int findLanguageEntry(const std::vector<core::stringw>& entries, const core::stringw& setting);

// The language code a list selection stands for: empty for "Automatic" or
// no selection, else the entry's first two characters.
core::stringw languageCodeOfEntry(const std::vector<core::stringw>& entries, int selection);
} // namespace kem::app
