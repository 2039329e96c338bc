#include "core/kemFileNameText.h"

#include "core/FileHelpers.h"

namespace kem::core
{
namespace
{
bool isFileNameUnit(char16_t unit)
{
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9') ||
           unit == u'.' || unit == u'-';
}

bool isOnlyDots(const stringw& text)
{
    for (u32 i = 0; i < text.size(); ++i)
        if (text[i] != u'.')
            return false;
    return true;
}
} // namespace

void sanitizeFileName(stringw& text)
{
    for (u32 i = 0; i < text.size(); ++i)
        if (!isFileNameUnit(text[i]))
            text[i] = u'_';
}

stringw& makeFileNameFromText(stringw& text)
{
    sanitizeFileName(text);
    // Only dots (the empty name included) carries nothing worth keeping; a
    // leading dot would hide the file or climb out of the target folder, and
    // what follows it is still the user's name.
    if (isOnlyDots(text))
        text = u"unnamed";
    else if (text[0] == u'.')
        text = u"_" + text;
    return text;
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
    makeFileNameFromText(name);
    return name;
}

stringw makeSafeFileBaseName(const stringw& text)
{
    stringw safe = text;
    safe.trim();
    for (u32 i = 0; i < safe.size(); ++i)
    {
        const char16_t unit = safe[i];
        const bool letterOrDigit =
            (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9');
        if (!letterOrDigit)
            safe[i] = u'_';
    }
    safe.make_lower();
    return safe;
}
} // namespace kem::core
