/*
 * Addresses the entries of a numbered image list by attribute names put together from a prefix and
 * a number. imageListEntryNumber turns a name back into its number, and both changing functions
 * begin with it, so a name it refuses leaves the set untouched. A move finishes its checks before
 * its first write, while a fill overwrites the names that exist and adds the others.
 */
#include "ui/properties/ImageListEntries.h"

#include "core/attributes/IAttributes.h"

#include <cstring>

using kem::s32;
using kem::s64;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
constexpr const char filePrefix[] = "ImageFile";
constexpr size_t filePrefixLength = sizeof(filePrefix) - 1;

stringc entryKey(const char* prefix, s64 n)
{
    stringc key(prefix);
    key += stringc(static_cast<s32>(n));
    return key;
}

void swapTexts(kem::io::IAttributes& attributes, const char* prefix, s32 n, s32 m)
{
    const stringc a = entryKey(prefix, n);
    const stringc b = entryKey(prefix, m);
    if (!attributes.existsAttribute(a.c_str()) || !attributes.existsAttribute(b.c_str()))
        return;
    // This copy keeps the first text, since the next line overwrites the attribute it came from.
    const stringw first = attributes.getStringW(a.c_str());
    attributes.setStringW(a.c_str(), attributes.getStringW(b.c_str()).c_str());
    attributes.setStringW(b.c_str(), first.c_str());
}
} // namespace

std::optional<s32> imageListEntryNumber(const char* name)
{
    if (!name || std::strncmp(name, filePrefix, filePrefixLength) != 0)
        return std::nullopt;
    s64 n = 0;
    for (const char* digit = name + filePrefixLength; *digit; ++digit)
    {
        if (*digit < '0' || *digit > '9')
            return std::nullopt;
        n = n * 10 + (*digit - '0');
        // Checked after each digit, so n is at most 1000000 before the next multiplication and
        // stays below 10000010 however many digits follow.
        if (n > maxImageListEntry)
            return std::nullopt;
    }
    return static_cast<s32>(n);
}

bool moveImageListEntry(kem::io::IAttributes& attributes, const char* name, bool down)
{
    const std::optional<s32> n = imageListEntryNumber(name);
    if (!n || (!down && *n == 0))
        return false;
    const s32 m = down ? *n + 1 : *n - 1;
    const stringc from = entryKey(filePrefix, *n);
    const stringc to = entryKey(filePrefix, m);
    if (!attributes.existsAttribute(from.c_str()) || !attributes.existsAttribute(to.c_str()))
        return false;
    // The last check before writing: a refused move has changed none of the three kinds of
    // attribute.
    if (attributes.getStringW(from.c_str()).empty() || attributes.getStringW(to.c_str()).empty())
        return false;
    swapTexts(attributes, filePrefix, *n, m);
    swapTexts(attributes, "ImageText", *n, m);
    swapTexts(attributes, "ImageAltText", *n, m);
    return true;
}

// With "ImageFile3" and two paths, "ImageFile3" and "ImageFile4" are written. An empty list writes
// nothing and still returns true.
bool setImageListFiles(kem::io::IAttributes& attributes, const char* name, const kem::core::array<stringw>& paths)
{
    const std::optional<s32> n = imageListEntryNumber(name);
    if (!n)
        return false;
    for (kem::u32 k = 0; k < paths.size(); ++k)
    {
        // The numbers stay far inside 32 bits: n is bounded and a list of
        // paths cannot come near two thousand million entries.
        const stringc key = entryKey(filePrefix, static_cast<s64>(*n) + k);
        if (attributes.existsAttribute(key.c_str()))
            attributes.setStringW(key.c_str(), paths[k].c_str());
        else
            attributes.addStringW(key.c_str(), paths[k].c_str());
    }
    return true;
}
