#include "core/text/kemFileNameText.h"

#include "core/files/FileHelpers.h"
#include "core/text/kemUtf16.h"

namespace kem::core
{
namespace
{
// Every character of text that keep refuses becomes one '_': a character
// outside the basic plane is two units, and two underscores for it would
// make one character look like two in the published name.
template <typename Keep> void replaceRefusedCharacters(stringw& text, Keep&& keep)
{
    u32 kept = 0;
    for (u32 i = 0; i < text.size();)
    {
        const CodePointAt character = codePointAt(text.c_str(), text.size(), i);
        const char16_t unit = text[i];
        text[kept++] = character.units == 1 && keep(unit) ? unit : u'_';
        i += character.units;
    }
    if (kept < text.size())
        text = text.subString(0, static_cast<s32>(kept));
}

bool isLetterOrDigit(char16_t unit)
{
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9');
}

bool isFileNameUnit(char16_t unit)
{
    return isLetterOrDigit(unit) || unit == u'.' || unit == u'-';
}

bool isOnlyDots(const stringw& text)
{
    for (u32 i = 0; i < text.size(); ++i)
        if (text[i] != u'.')
            return false;
    return true;
}

// Only dots (the empty name included) carries nothing worth keeping; a
// leading dot would hide the file or climb out of the target folder, and
// what follows it is still the user's name.
stringw& keepInsideFolder(stringw& text)
{
    if (isOnlyDots(text))
        text = u"unnamed";
    else if (text[0] == u'.')
        text = u"_" + text;
    return text;
}
} // namespace

void sanitizeFileName(stringw& text)
{
    // Unit by unit, so a name keeps its length in UTF-16 units whatever it
    // holds.
    for (u32 i = 0; i < text.size(); ++i)
        if (!isFileNameUnit(text[i]))
            text[i] = u'_';
}

stringw& makeFileNameFromText(stringw& text)
{
    sanitizeFileName(text);
    return keepInsideFolder(text);
}

stringw& makePublishedFileName(stringw& text)
{
    replaceRefusedCharacters(text, isFileNameUnit);
    return keepInsideFolder(text);
}

void safeFileNameOf(const stringw& path, stringw& base, stringw& extension)
{
    base = getFileBasename(path, false, &extension);
    makeFileNameFromText(base);
    sanitizeFileName(extension);
}

stringw safeFileNameOf(const stringw& path)
{
    stringw base;
    stringw extension;
    safeFileNameOf(path, base, extension);
    return extension.empty() ? base : base + stringw(u".") + extension;
}

stringw publishedFileName(stringw name)
{
    name.make_lower();
    makePublishedFileName(name);
    return name;
}

stringw makeSafeFileBaseName(const stringw& text)
{
    stringw safe = text;
    safe.trim();
    replaceRefusedCharacters(safe, isLetterOrDigit);
    safe.make_lower();
    return safe;
}
} // namespace kem::core
