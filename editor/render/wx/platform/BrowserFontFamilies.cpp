/*
 * Decides which face stands for a CSS family name by running fontconfig's matching and accepting
 * the result only when its family name equals the requested one or is listed as metrically equal.
 * A list is walked left to right: each entry is first mapped if generic, then tested, and the
 * first that passes ends the walk. Answers are kept in a table shared by the threads that ask.
 */
#include "render/wx/platform/BrowserFontFamilies.h"

#include "core/text/kemUtf.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

#include <array>
#include <mutex>
#include <unordered_map>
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

// Both names must sit in the same group, in either order. The null that pads the shorter groups is
// skipped before any comparison.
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
    // fontconfig expects both substitutions on the pattern before matching. FcFontMatch then
    // returns its nearest font even for an unknown name, so a match alone proves nothing and its
    // family has to be compared.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool offered = false;
    FcChar8* name = nullptr;
    // A font can carry several family names, so each is tried until one fits or the index runs
    // out. The strings belong to the match, which is therefore destroyed only after the loop.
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
    // Asked for every family list a text or the toolbar's family list draws
    // in; the answers hold for the run, as the toolkit's list of faces does.
    // Threads measuring at once ask too (fontconfig answers several).
    static std::mutex answering;
    static std::unordered_map<std::string, bool> answers;
    {
        // The lock covers only the lookup, not the slow matching. Two threads may both work out
        // the same new name; the later emplace then leaves the first entry in place.
        const std::lock_guard<std::mutex> locked(answering);
        if (const auto known = answers.find(family); known != answers.end())
            return known->second;
    }
    // Pairs work in both directions. If "Helvetica" is matched to Liberation Sans it fails at
    // first, being in no metrics group; asked again as "Arial" it passes. The answer is stored
    // under the name originally asked for.
    bool offered = offeredUnder(family);
    for (const auto& [one, other] : alternateNames)
        if (!offered && (sameName(one, family) || sameName(other, family)))
            offered = offeredUnder(sameName(one, family) ? other : one);
    const std::lock_guard<std::mutex> locked(answering);
    answers.emplace(family, offered);
    return offered;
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
    // Lengths are compared first because a string_view need not end in a null and strncasecmp
    // alone would accept a mere prefix.
    for (const auto& [generic, face] : faces)
        if (family.size() == std::char_traits<char>::length(generic) &&
            ::strncasecmp(family.data(), generic, family.size()) == 0)
            return face;
    return std::string();
}
kem::core::stringw browserFaceForFamilyList(const kem::core::stringw& list,
                                            const std::function<bool(const kem::core::stringw&)>& installed)
{
    using kem::core::stringw;
    if (list.empty())
        return stringw(u"Arial");
    // For "Georgia, serif" (14 units) the comma at 7 moves from to 8, and the last entry sets it
    // to 15, which ends the loop.
    u32 from = 0;
    while (from <= list.size())
    {
        const s32 comma = list.findNext(u',', from);
        const s32 end = comma < 0 ? static_cast<s32>(list.size()) : comma;
        stringw name = list.subString(static_cast<s32>(from), end - static_cast<s32>(from));
        from = static_cast<u32>(end) + 1;
        name.trim();
        if (name.size() >= 2 && (name[0] == u'"' || name[0] == u'\'') && name[name.size() - 1] == name[0])
            name = name.subString(1, static_cast<s32>(name.size()) - 2);
        if (name.empty())
            continue;
        const std::string utf8 = kem::core::wideToUtf8(name).c_str();
        const std::string generic = browserFaceForGenericFamily(utf8);
        if (!generic.empty())
        {
            // The caller's installed is not consulted for a generic name; if its face is not
            // offered, the next entry gets its turn.
            if (isFamilyOfferedByFontconfig(generic))
                return kem::core::utf8ToWide(kem::core::stringc(generic.c_str()));
            continue;
        }
        if (installed(name) || isFamilyOfferedByFontconfig(utf8))
            return name;
    }
    return kem::core::utf8ToWide(kem::core::stringc(browserStandardFace));
}
} // namespace kem::render
