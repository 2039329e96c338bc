#include "render/wx/platform/BrowserFontFamilies.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

#include <array>
#include <utility>

namespace kem::render
{
namespace
{
bool sameName(const char* a, const std::string& b)
{
    return a && ::strcasecmp(a, b.c_str()) == 0;
}

// Faces made to the metrics of another, which the browser takes for it.
constexpr std::array<std::array<const char*, 3>, 6> sameMetrics{{
    {"Arial", "Arimo", "Liberation Sans"},
    {"Times New Roman", "Tinos", "Liberation Serif"},
    {"Courier New", "Cousine", "Liberation Mono"},
    {"Cambria", "Caladea", nullptr},
    {"Calibri", "Carlito", nullptr},
    {"Symbol", "Symbol Neu", nullptr},
}};

bool ofSameMetrics(const std::string& family, const char* face)
{
    for (const auto& group : sameMetrics)
    {
        bool familyIn = false;
        bool faceIn = false;
        for (const char* name : group)
        {
            familyIn |= name && sameName(name, family);
            faceIn |= name && face && ::strcasecmp(name, face) == 0;
        }
        if (familyIn && faceIn)
            return true;
    }
    return false;
}

// The names the browser tries again under the other name when fontconfig
// does not offer the first.
constexpr std::array<std::pair<const char*, const char*>, 3> alternateNames{{
    {"Arial", "Helvetica"},
    {"Times New Roman", "Times"},
    {"Courier New", "Courier"},
}};

bool offeredUnder(const std::string& family)
{
    // fontconfig's own generic names: whatever it gives for them.
    for (const char* generic : {"sans", "serif", "monospace"})
        if (sameName(generic, family))
            return true;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool offered = false;
    FcChar8* name = nullptr;
    for (int id = 0; match && !offered && FcPatternGetString(match, FC_FAMILY, id, &name) == FcResultMatch; ++id)
    {
        const char* face = reinterpret_cast<const char*>(name);
        offered = sameName(face, family) || ofSameMetrics(family, face);
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return offered;
}
} // namespace

bool isFamilyOfferedByFontconfig(const std::string& family)
{
    if (family.empty())
        return false;
    if (offeredUnder(family))
        return true;
    for (const auto& [one, other] : alternateNames)
        if (sameName(one, family) || sameName(other, family))
            return offeredUnder(sameName(one, family) ? other : one);
    return false;
}

std::string browserFaceForGenericFamily(std::string_view family)
{
    // Chromium's default fonts on Linux.
    static constexpr std::array<std::pair<const char*, const char*>, 5> faces{{
        {"serif", "Times New Roman"},
        {"sans-serif", "Arial"},
        {"monospace", "Monospace"},
        {"cursive", "Comic Sans MS"},
        {"fantasy", "Impact"},
    }};
    for (const auto& [generic, face] : faces)
        if (family.size() == std::char_traits<char>::length(generic) &&
            ::strncasecmp(family.data(), generic, family.size()) == 0)
            return face;
    return std::string();
}
} // namespace kem::render
