/*
 * Converts between the program's setting values and the texts SettingsFile keeps by name. The
 * getters read through readSettingText or readSettingDword, which report failure and leave their
 * output alone, so a default set beforehand survives; the setters write through writeSettingString
 * or writeSettingDword and drop the result. The recent files go to SettingsFile directly, because
 * the list is read and written as a whole. The date functions at the end only convert text and
 * never touch the file.
 */
#include "app/settings/SettingsStore.h"

#include "app/update/UpdateCheckProtocol.h"
#include "app/platform/SettingsFile.h"
#include "core/containers/kemArray.h"

#include <charconv>
#include <limits>
#include <string>
#include <vector>

namespace kem::app
{
namespace
{
using core::stringw;

// Must name the same four characters as isLineSpace: trim() uses this text, the recent-file check
// uses the function.
constexpr const char16_t* lineSpace = u" \t\r\n";

bool isLineSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// True for an empty text as well, which is how loadRecentFiles recognises the empty value that
// ends the list.
bool isOnlyLineSpace(const stringw& text)
{
    for (u32 i = 0; i < text.size(); ++i)
        if (!isLineSpace(text[i]))
            return false;
    return true;
}

// The ASCII digits of text with an optional leading '-', as bytes; false for
// anything else.
bool asciiNumber(const stringw& text, std::string& out)
{
    for (u32 i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        // A minus counts only at the start: "-5" passes, "5-3" does not. A lone "-" passes too and
        // is refused by from_chars in readSettingDword. Since nothing but digits can follow, that
        // call has no unread rest to check.
        if (!((c >= u'0' && c <= u'9') || (c == u'-' && i == 0)))
            return false;
        out += static_cast<char>(c);
    }
    return !out.empty();
}

stringw recentFileValueName(u32 number)
{
    stringw name(u"recentFile");
    name.appendNumber(number);
    return name;
}

// Narrows each unit to one byte, so it suits only ASCII names such as those recentFileValueName
// builds.
std::string asciiName(const stringw& name)
{
    std::string bytes;
    for (u32 i = 0; i < name.size(); ++i)
        bytes += static_cast<char>(name[i]);
    return bytes;
}

// "%d": white space, an optional sign, digits. False when no number starts at
// position; a number beyond s32 is taken as missing too.
bool scanNumber(const stringw& text, u32& position, s32& value)
{
    // Works on a copy, so position and value change only on success. In "5 12 2024" the first call
    // leaves position at 1, the second skips the blank, reads 12 and leaves it at 4.
    u32 i = position;
    while (i < text.size() && (isLineSpace(text[i]) || text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    std::string digits;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        digits += static_cast<char>(text[i++]);
    const size_t signLength = digits.size();
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        digits += static_cast<char>(text[i++]);
    // Nothing was added after the sign, if there was one: "-" and "+ 5" hold no number.
    if (digits.size() == signLength)
        return false;
    // from_chars takes a minus but no plus, so a leading plus is stepped over. digits[0] exists,
    // as at least one digit was read.
    const char* begin = digits.data() + (digits[0] == '+' ? 1 : 0);
    s32 number = 0;
    if (std::from_chars(begin, digits.data() + digits.size(), number).ec != std::errc())
        return false;
    value = number;
    position = i;
    return true;
}
} // namespace

bool readSettingDword(const char* valueName, s32& value)
{
    stringw text;
    std::string digits;
    if (!SettingsFile().read(valueName, text) || !asciiNumber(text, digits))
        return false;
    // 64 bits hold both the signed and the unsigned 32-bit range, so the limits can be checked
    // before narrowing: 2147483648 passes and becomes -2147483648, 4294967296 is refused. Digits
    // too long even for 64 bits fail in from_chars.
    s64 number = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ec != std::errc() ||
        number < std::numeric_limits<s32>::min() || number > std::numeric_limits<u32>::max())
        return false;
    // The stored 32 bits, read as signed: a value written as unsigned counts
    // as the negative number with the same bits.
    value = static_cast<s32>(static_cast<u32>(number));
    return true;
}

bool readSettingText(const char* valueName, u32 maxUnits, stringw& text)
{
    stringw read;
    // The limit is inclusive: with maxSettingTextUnits, 254 units pass and 255 do not.
    if (!SettingsFile().read(valueName, read) || read.size() > maxUnits)
        return false;
    text = read;
    return true;
}

bool writeSettingString(const char* valueName, const stringw& text)
{
    return SettingsFile().write({{valueName, text}});
}

bool writeSettingDword(const char* valueName, s32 value)
{
    stringw text;
    text.appendNumber(value);
    return SettingsFile().write({{valueName, text}});
}

stringw readSettingString(const char* valueName)
{
    stringw text;
    // The result can be dropped because text stays empty on failure; missing, too long and stored
    // empty look alike to the caller.
    readSettingText(valueName, maxSettingTextUnits, text);
    return text;
}

stringw getLanguageSetting()
{
    stringw code = readSettingString("Language");
    // Trimming has to come before the cut: " de" cut first would leave only "d" of the code.
    code.trim(lineSpace);
    return code.size() > 2 ? code.subString(0, 2) : code;
}

void setLanguageSetting(const stringw& code)
{
    writeSettingString("Language", code);
}

std::string chooseLanguageCode(const core::stringw& setting, const char* systemCode)
{
    std::string code;
    for (u32 i = 0; i < setting.size(); ++i)
        code += static_cast<char>(setting[i] & 0xFF);
    // The system's code is taken whole, not cut to two characters. With an empty setting and a
    // null systemCode the result is empty.
    if (code.empty() && systemCode)
        code = systemCode;
    return code;
}

stringw getLastSaveFolder()
{
    return readSettingString("LastSaveFilePath");
}

void setLastSaveFolder(const stringw& folder)
{
    writeSettingString("LastSaveFilePath", folder);
}

stringw getUpdateCheckLastDate()
{
    return readSettingString("UpdateCheckLastDate");
}

void setUpdateCheckLastDate(const stringw& date)
{
    writeSettingString("UpdateCheckLastDate", date);
}

stringw getUpdateCheckAddress()
{
    const stringw address = readSettingString("UpdateCheckAddress");
    // A stored address over the length limit reads as empty and so gives the default too.
    return address.empty() ? stringw(defaultUpdateCheckAddress) : address;
}

stringw getWindowLayout()
{
    stringw layout;
    // Not readSettingString, whose limit of 254 units would make a longer perspective read as
    // missing.
    readSettingText("windowPositions", maxWindowLayoutUnits, layout);
    return layout;
}

void setWindowLayout(const stringw& layout)
{
    writeSettingString("windowPositions", layout);
}

bool getDoNotStoreWindowPositions()
{
    s32 value = 0;
    // The negated read makes a failure count as true. A stored 4294967295 reads as -1 and
    // therefore gives false.
    return !readSettingDword("DoNotStoreWindowPositions", value) || value > 0;
}

void setDoNotStoreWindowPositions(bool doNotStore)
{
    writeSettingDword("DoNotStoreWindowPositions", doNotStore ? 1 : 0);
}

void loadRecentFiles(core::array<stringw>& list)
{
    list.clear();
    // One read of the file for the whole list, so a write in between cannot
    // mix two lists.
    const SettingsFile file;
    // Ends at the first unusable value instead of skipping it, since values behind the end mark
    // may be left over from a longer list.
    for (u32 number = 1; number <= maxLoadedRecentFiles; ++number)
    {
        stringw path;
        if (!file.read(asciiName(recentFileValueName(number)).c_str(), path) || path.size() > maxRecentFileUnits ||
            isOnlyLineSpace(path))
            break;
        list.push_back(path);
    }
}

void saveRecentFiles(const core::array<stringw>& list)
{
    // All names must be in place before values takes pointers into them, as a growing vector may
    // move its strings. For two paths there are three names, and the third gets the empty end
    // mark.
    std::vector<std::string> names;
    for (u32 number = 1; number <= list.size() + 1; ++number)
        names.push_back(asciiName(recentFileValueName(number)));
    std::vector<SSettingValue> values;
    for (u32 i = 0; i <= list.size(); ++i)
        values.push_back({names[i].c_str(), i < list.size() ? list[i] : stringw()});
    // One call for all values, the counterpart of the single read in loadRecentFiles.
    SettingsFile().write(values.data(), static_cast<u32>(values.size()));
}

stringw formatSettingsDate(const SSettingsDate& date)
{
    stringw text;
    text.appendNumber(date.day);
    text += u" ";
    text.appendNumber(date.month);
    text += u" ";
    text.appendNumber(date.year);
    return text;
}

SSettingsDate parseSettingsDate(const stringw& text)
{
    SSettingsDate date;
    u32 position = 0;
    // Stops at the first missing number, leaving the later fields at 0: "7 x 2024" gives day 7,
    // month 0, year 0. Ranges are not checked, so the result need not be a real date.
    if (scanNumber(text, position, date.day) && scanNumber(text, position, date.month))
        scanNumber(text, position, date.year);
    return date;
}
} // namespace kem::app
