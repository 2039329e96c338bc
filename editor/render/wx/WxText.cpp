/*
 * Converts between the engine's UTF-16 and wxString one code point at a time; a null pointer gives
 * an empty string.
 */
#include "render/wx/WxText.h"

#include "core/text/kemUtf16.h"

#include <wx/string.h>

#include <string>

namespace kem::render
{
wxString toWx(const char16_t* text)
{
    if (!text)
        return wxString();
    const u32 size = static_cast<u32>(std::char_traits<char16_t>::length(text));
    // Built whole and handed over at once: every text measured passes here.
    std::wstring units;
    units.reserve(size);
    for (u32 i = 0; i < size;)
    {
        const kem::core::CodePointAt character = kem::core::codePointAt(text, size, i);
        // The surrogate pair D83D DE00 becomes the single value 1F600, and i then moves on by 2.
        units.push_back(static_cast<wchar_t>(character.codePoint));
        i += character.units;
    }
    return wxString(units);
}

wxString toWx(const kem::core::stringw& text)
{
    return toWx(text.c_str());
}

kem::core::stringw fromWx(const wxString& text)
{
    kem::core::stringw result;
    std::u16string units;
    // Only a first estimate: a character above U+FFFF appends two units, so the buffer may still
    // grow.
    units.reserve(text.length());
    for (wxUniChar c : text)
        kem::core::appendUtf16(units, c.GetValue());
    result = units.c_str();
    return result;
}
} // namespace kem::render
