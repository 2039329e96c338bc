#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <string>

namespace kem::core
{
template <typename T> class array;
} // namespace kem::core

// The user's settings, one reader and one writer per value, over the settings
// file (platform/SettingsFile.h). Values are read when asked for, never
// cached. Readers answer the value's default when it is missing, too long or
// unreadable; writers answer nothing, as a setting that could not be stored
// is no reason to stop (the settings file tells the user once).
namespace kem::app
{
// Longest texts read, in UTF-16 units; a longer value reads as missing.
inline constexpr u32 maxSettingTextUnits = 254;
inline constexpr u32 maxWindowLayoutUnits = 10239;
inline constexpr u32 maxRecentFileUnits = 2047;
// Entries loadRecentFiles reads at most: one more than the list keeps after
// an addition.
inline constexpr u32 maxLoadedRecentFiles = 6;

// The four primitives under the readers and writers.
// A whole number as a signed 32-bit value: decimal, optionally negative, or
// up to 4294967295, which reads as the same 32 bits taken as signed (so
// 4294967295 is -1). False, with value untouched, when missing or not such a
// number.
bool readSettingDword(const char* valueName, s32& value);
// False, with text untouched, when missing or longer than maxUnits.
bool readSettingText(const char* valueName, u32 maxUnits, core::stringw& text);
bool writeSettingString(const char* valueName, const core::stringw& text);
bool writeSettingDword(const char* valueName, s32 value);

// Any text value of at most maxSettingTextUnits; empty when missing.
core::stringw readSettingString(const char* valueName);

// "Language": trimmed of blanks, tabs and line breaks, then its first two
// characters; empty means the system's language.
core::stringw getLanguageSetting();
void setLanguageSetting(const core::stringw& code);
// The language the texts are loaded in at start-up: the setting's code (each
// character's low byte), else the system's (systemCode).
std::string chooseLanguageCode(const core::stringw& setting, const char* systemCode);

// "LastSaveFilePath": the folder last used by Open or Save As.
core::stringw getLastSaveFolder();
void setLastSaveFolder(const core::stringw& folder);

// "UpdateCheckLastDate": "day month year" (see formatSettingsDate).
core::stringw getUpdateCheckLastDate();
void setUpdateCheckLastDate(const core::stringw& date);
// "UpdateCheckAddress": the update service's address; the maker's
// (defaultUpdateCheckAddress) when missing or empty.
core::stringw getUpdateCheckAddress();

// "windowPositions": the docking manager's perspective text.
core::stringw getWindowLayout();
void setWindowLayout(const core::stringw& layout);

// "DoNotStoreWindowPositions": true when missing, not a number, or greater
// than 0 (signed), so the layout is kept only once the options say so.
bool getDoNotStoreWindowPositions();
void setDoNotStoreWindowPositions(bool doNotStore);

// Replaces list with "recentFile1", "recentFile2", ... up to
// maxLoadedRecentFiles entries, as stored (not trimmed); the first value that
// is missing, longer than maxRecentFileUnits, empty, or only blanks, tabs and
// line breaks ends it.
void loadRecentFiles(core::array<core::stringw>& list);
// Writes the entries as "recentFile1" ... and then an empty value after the
// last, which ends the list for the reader (an empty list writes only an empty
// "recentFile1"); values with higher numbers are left and never read.
void saveRecentFiles(const core::array<core::stringw>& list);

// A local date in the stored form, three decimal numbers "day month year"
// ("%d %d %d": no leading zeros).
struct SSettingsDate
{
    s32 day = 0;
    s32 month = 0; // 1 to 12
    s32 year = 0;  // four digits
};
core::stringw formatSettingsDate(const SSettingsDate& date);
// Reads up to three numbers separated by white space as "%d %d %d" does: the
// numbers after the first one that is missing read as 0.
SSettingsDate parseSettingsDate(const core::stringw& text);
} // namespace kem::app
