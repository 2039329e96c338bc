#include "render/wx/WxText.h"

#include <wx/string.h>

namespace kem::render
{
wxString toWx(const char16_t* text)
{
    wxString result;
    if (!text)
        return result;
    for (const char16_t* p = text; *p; ++p)
    {
        char32_t cp = *p;
        if (cp >= 0xD800 && cp <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF)
        {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        }
        else if (cp >= 0xD800 && cp <= 0xDFFF)
        {
            cp = 0xFFFD;
        }
        result.append(wxUniChar(static_cast<wxUint32>(cp)));
    }
    return result;
}

wxString toWx(const kem::core::stringw& text)
{
    return toWx(text.c_str());
}

kem::core::stringw fromWx(const wxString& text)
{
    kem::core::stringw result;
    std::u16string units;
    units.reserve(text.length());
    for (wxUniChar c : text)
    {
        const wxUint32 cp = c.GetValue();
        if (cp >= 0x10000 && cp <= 0x10FFFF)
        {
            units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
        else if (cp > 0x10FFFF)
            units.push_back(u'\uFFFD');
        else
            units.push_back(static_cast<char16_t>(cp));
    }
    result = units.c_str();
    return result;
}
} // namespace kem::render
