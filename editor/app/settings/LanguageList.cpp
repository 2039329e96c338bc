/*
 * Turns the XML files of a folder into a list of language rows and converts between a row's index
 * and a stored language setting. Only the head of a file is searched, as plain text. Row 0 stands
 * for the automatic choice and an empty setting; later rows begin with their two-character code,
 * which both conversions rely on.
 */
#include "app/settings/LanguageList.h"

#include "core/files/IReadFile.h"
#include "core/files/kemFileSystem.h"
#include "core/text/kemUtf.h"
#include "render/wx/WxText.h"

#include <wx/dir.h>

#include <array>
#include <cstring>

namespace kem::app
{
namespace
{
constexpr u32 kHeadBytes = 1024;

// The value after the first `key` followed by a double quote, up to the next
// double quote (or the end of the text).
core::stringw quotedValueAfter(const char* head, const char* key)
{
    // The quote belongs to the pattern, so the value starts right after the match.
    const std::string pattern = std::string(key) + "\"";
    const char* found = std::strstr(head, pattern.c_str());
    if (!found)
        return {};
    const char* begin = found + pattern.size();
    const char* end = std::strchr(begin, '"');
    const std::size_t length = end ? static_cast<std::size_t>(end - begin) : std::strlen(begin);
    return core::utf8ToWide(core::stringc(begin, static_cast<u32>(length)));
}
} // namespace

std::optional<core::stringw> languageListEntry(const char* head)
{
    const core::stringw lang = quotedValueAfter(head, "lang=");
    // A missing lang gives an empty code, so the file gets no row.
    if (lang.size() != 2)
        return std::nullopt;
    // For example, lang="de" name="German" oname="Deutsch" gives "de - Deutsch (German)".
    core::stringw entry = lang;
    entry.append(u" - ");
    entry.append(quotedValueAfter(head, "oname="));
    entry.append(u" (");
    entry.append(quotedValueAfter(head, "name="));
    entry.append(u")");
    return entry;
}

std::optional<core::stringw> readLanguageListEntry(const core::stringw& path)
{
    io::IReadFile* file = io::createReadFile(path);
    if (!file)
        return std::nullopt;
    // One byte more than is read, so the head always ends in a terminator.
    std::array<char, kHeadBytes + 1> head{};
    const s32 got = file->read(head.data(), kHeadBytes);
    file->drop();
    // A failed or empty read leaves an empty text, which yields no entry.
    head[got > 0 ? static_cast<std::size_t>(got) : 0] = '\0';
    return languageListEntry(head.data());
}

std::vector<core::stringw> listLanguages(const core::stringw& folder)
{
    std::vector<core::stringw> entries{core::stringw(u"Automatic")};
    const wxString folderName = render::toWx(folder);
    if (!wxDir::Exists(folderName))
        return entries;
    wxDir dir(folderName);
    wxString name;
    // Rows keep the order the folder gives, so an index fits this list only.
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, "*.xml", wxDIR_FILES); more; more = dir.GetNext(&name))
    {
        core::stringw path = folder;
        path.append(u"/");
        path.append(render::fromWx(name));
        if (std::optional<core::stringw> entry = readLanguageListEntry(path))
            entries.push_back(*entry);
    }
    return entries;
}

int findLanguageEntry(const std::vector<core::stringw>& entries, const core::stringw& setting)
{
    if (setting.empty())
        return 0;
    if (setting.size() < 2)
        return -1;
    // Starts past "Automatic", whose first letters are no code; a setting "de-AT" finds the "de"
    // row.
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (entries[i].size() >= 2 && entries[i][0] == setting[0] && entries[i][1] == setting[1])
            return static_cast<int>(i);
    return -1;
}

core::stringw languageCodeOfEntry(const std::vector<core::stringw>& entries, int selection)
{
    // Row 0 and a -1 for nothing found both give an empty setting.
    if (selection <= 0 || static_cast<std::size_t>(selection) >= entries.size())
        return {};
    return entries[static_cast<std::size_t>(selection)].subString(0, 2);
}
} // namespace kem::app
