#include "ui/widgets/InstalledFaceNames.h"

#include "render/wx/WxText.h"

#include <wx/fontenum.h>

using kem::core::stringw;

namespace
{
std::u16string lowerCase(const stringw& text)
{
    stringw lower = text;
    lower.make_lower();
    return std::u16string(lower.c_str(), lower.size());
}

// The part of list up to the next comma from start; start moves behind
// that comma (to the end without one).
stringw nextFamily(const stringw& list, kem::s32& start)
{
    const kem::s32 comma = list.findNext(u',', static_cast<kem::u32>(start));
    const kem::s32 end = comma < 0 ? static_cast<kem::s32>(list.size()) : comma;
    stringw family = list.subString(start, end - start);
    start = comma < 0 ? static_cast<kem::s32>(list.size()) : comma + 1;
    return family;
}
} // namespace

InstalledFaceNames::InstalledFaceNames(const kem::core::array<stringw>& faces) : faces(faces)
{
    for (kem::u32 i = 0; i < faces.size(); ++i)
        lowerCaseFaces.insert(lowerCase(faces[i]));
}

const InstalledFaceNames& InstalledFaceNames::system()
{
    static const InstalledFaceNames installed = []
    {
        kem::core::array<stringw> names;
        for (const wxString& face : wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false))
            names.push_back(kem::render::fromWx(face));
        return InstalledFaceNames(names);
    }();
    return installed;
}

bool InstalledFaceNames::contains(const stringw& face) const
{
    return lowerCaseFaces.count(lowerCase(face)) != 0;
}

stringw InstalledFaceNames::faceForFamilies(const stringw& familyList) const
{
    const stringw arial(u"Arial");
    if (familyList.empty())
        return arial;
    if (familyList.findFirst(u',') < 0)
        return familyList;
    kem::s32 position = 0;
    const stringw first = nextFamily(familyList, position);
    if (contains(first))
        return first;
    const bool moreAfterSecond = familyList.findNext(u',', static_cast<kem::u32>(position)) >= 0;
    stringw second = nextFamily(familyList, position);
    if (second.empty())
        second = arial;
    second.trim();
    if (!moreAfterSecond || second.empty() || contains(second))
        return second;
    stringw third = nextFamily(familyList, position);
    if (third.empty())
        third = arial;
    third.trim();
    if (third.empty() || contains(third))
        return third;
    return arial;
}
