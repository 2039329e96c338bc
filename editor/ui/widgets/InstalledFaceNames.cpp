/*
 * Keeps font faces twice, as the list given and as a set of lower-case keys, so that lookups
 * ignore case while callers still get the enumerated spelling; the family-list search asks the
 * same lookup which faces count as installed.
 */
#include "ui/widgets/InstalledFaceNames.h"

#include "render/wx/WxText.h"
#include "render/wx/platform/BrowserFontFamilies.h"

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
} // namespace

InstalledFaceNames::InstalledFaceNames(const kem::core::array<stringw>& faces) : faces(faces)
{
    // Faces that differ only in case share one key here, while the list keeps both. The list must
    // not change afterwards, or the two disagree.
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
    // The face the canvas and the browser draw the list in.
    return kem::render::browserFaceForFamilyList(familyList, [this](const stringw& face) { return contains(face); });
}
