#include "core/text/LanguageFile.h"

#include "core/attributes/AttributeLabels.h"
#include "core/files/FileHelpers.h"
#include "core/text/IKemXMLReader.h"
#include "core/text/UiTexts.h"
#include "core/containers/kemArray.h"
#include "core/text/kemUtf.h"
#include "core/text/kemUtf16.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <string_view>

namespace kem::texts
{
namespace
{
bool isLanguageTag(const char* code)
{
    if (!*code)
        return false;
    for (const char* c = code; *c; ++c)
    {
        const bool letterOrDigit = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (!letterOrDigit && *c != '_' && *c != '-')
            return false;
    }
    return true;
}

// Far beyond any translation of the text table: a larger file is not one.
constexpr u32 maxLanguageFileBytes = 16 * 1024 * 1024;

// The translations live as long as the program: the text variables point
// into them, and a list never moves what it holds.
std::list<std::u16string>& loadedTexts()
{
    static std::list<std::u16string> texts;
    return texts;
}

struct TextTable
{
    core::array<const char16_t*> defaults;
    core::array<const char*> keys;
    core::array<const char16_t**> variables;

    TextTable() { registerTextTable(defaults, keys, variables); }

    // The row of the key, or -1.
    s32 rowOf(const char* key) const
    {
        for (u32 i = 0; i < keys.size(); ++i)
            if (std::strcmp(keys[i], key) == 0)
                return static_cast<s32>(i);
        return -1;
    }
};

// The toolkit reads a menu item's shortcut from the text after its tab and
// knows only its own English modifier names: it reads "Strg+X" as a plain X,
// which would take the key from typing, and so would a plain "X". A key
// without modifiers is one that types nothing ("F5", "Del").
bool hasOnlyKnownModifiers(std::u16string_view shortcut)
{
    static constexpr std::u16string_view known[] = {u"ctrl", u"alt", u"shift", u"rawctrl"};
    std::size_t start = 0;
    for (std::size_t i = 0; i < shortcut.size(); ++i)
    {
        // A separator ends a modifier; one right at a token's start is the
        // key itself ("Ctrl+-").
        if ((shortcut[i] != u'+' && shortcut[i] != u'-') || i == start)
            continue;
        std::u16string word(shortcut.substr(start, i - start));
        for (char16_t& c : word)
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
        if (std::find(std::begin(known), std::end(known), word) == std::end(known))
            return false;
        start = i + 1;
    }
    const bool typedKey = shortcut.size() - start == 1 ||
                          (shortcut.size() - start == 2 && kem::core::isHighSurrogate(shortcut[start]));
    return start > 0 || !typedKey;
}

// A translation brings its own shortcut, or none. One whose modifiers the
// toolkit cannot read keeps the built-in text's shortcut behind the
// translated label instead.
std::u16string withUsableShortcut(std::u16string_view translation, std::u16string_view builtIn)
{
    const std::size_t tab = translation.find(u'\t');
    if (tab == std::u16string_view::npos || hasOnlyKnownModifiers(translation.substr(tab + 1)))
        return std::u16string(translation);
    std::u16string text(translation.substr(0, tab));
    const std::size_t builtInTab = builtIn.find(u'\t');
    if (builtInTab != std::u16string_view::npos)
        text += builtIn.substr(builtInTab);
    return text;
}

// Walks the `str` elements. The target (a row of the text table) or the label name
// is set by a start tag and taken by the text that follows; any end tag
// forgets both, so text after a nested element inside a `str` is ignored.
void readTranslations(io::IKemXMLReader& reader, const TextTable& table)
{
    s32 target = -1;
    std::string labelName;
    while (reader.read())
    {
        switch (reader.getNodeType())
        {
        case io::EXN_ELEMENT:
        {
            if (std::strcmp(reader.getNodeName(), "str") != 0)
                break;
            const char* name = reader.getAttributeValue("name");
            if (!name)
                break;
            if (name[0] == 'p')
            {
                labelName = name + 1;
                target = -1;
            }
            else if (const s32 row = table.rowOf(name); row >= 0)
            {
                if (isTranslatableTextKey(name))
                    target = row;
            }
            // A self-closing element has no text of its own: it must not
            // leave the next text between elements as its translation.
            if (reader.isEmptyElement())
            {
                target = -1;
                labelName.clear();
            }
            break;
        }
        case io::EXN_ELEMENT_END:
            target = -1;
            labelName.clear();
            break;
        case io::EXN_TEXT:
        {
            const core::stringw text = core::utf8ToWide(reader.getNodeData());
            if (target >= 0)
            {
                const auto row = static_cast<u32>(target);
                loadedTexts().push_back(
                    withUsableShortcut(std::u16string_view(text.c_str(), text.size()), table.defaults[row]));
                *table.variables[row] = loadedTexts().back().c_str();
                target = -1;
            }
            else if (!labelName.empty())
            {
                setPropertyLabel(labelName.c_str(), text.c_str());
            }
            break;
        }
        default:
            break;
        }
    }
}
} // namespace

core::stringw languageFileName(const char* code)
{
    core::stringw name(u"quillfold_language_");
    for (const char* c = code; *c; ++c)
        name.append(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    name.append(u".xml");
    return name;
}

bool isTranslatableTextKey(const char* key)
{
    static constexpr std::string_view kFixed[] = {"sAppRegistryPath", "sAppRegKeyVersionReal", "sAppProductWebsiteURL",
                                                  "sAppProductSupportWebsiteURL",
                                                  "sAppProductAppStoreReviewWebsiteURL"};
    for (std::string_view fixed : kFixed)
        if (fixed == key)
            return false;
    return true;
}

void loadLanguageFile(const core::stringw& folder, const char* code)
{
    if (!code || std::strcmp(code, "en") == 0 || !isLanguageTag(code))
        return;
    core::stringw path = folder;
    path.append(u"/");
    path.append(languageFileName(code));
    std::string bytes;
    if (!core::readWholeSmallFile(path, maxLanguageFileBytes, bytes) || bytes.empty())
        return;
    const TextTable table;
    std::unique_ptr<io::IKemXMLReader> reader(io::createXMLReaderFromMemory(bytes.data(), bytes.size()));
    if (reader)
        readTranslations(*reader, table);
}
} // namespace kem::texts
