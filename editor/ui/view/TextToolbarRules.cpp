/*
 * Holds the text toolbar's decisions as functions that keep no state: they read constant tables
 * and their arguments and return a result. Typed input passes through parseFontSize, which refuses
 * what it cannot accept, or cleanFamilyText, which repairs it instead. fontListItems builds the
 * family list from the document, the table here and the installed faces.
 */
#include "ui/view/TextToolbarRules.h"

#include "core/text/UiTexts.h"
#include "render/TextStyle.h"

#include <algorithm>
#include <charconv>
#include <string>

using kem::s32;
using kem::core::stringw;
using kem::render::TextStyle;

namespace texttoolbar
{
namespace
{
constexpr const char* sizes[] = {"6",  "7",  "8",  "10", "11", "12", "13", "14", "15", "16", "18", "20", "22", "24",
                                 "26", "28", "32", "36", "40", "44", "48", "54", "60", "66", "72", "80", "88", "96"};

constexpr const char16_t* families[] = {
    u"Arial, Helvetica, sans-serif",
    u"Arial Black, Gadget, sans-serif",
    u"Baskerville, Baskerville Old Face, Garamond, Times New Roman, serif",
    u"Bahnschrift, DIN Alternate, Franklin Gothic Medium, sans-serif-condensed, sans-serif",
    u"Century Gothic, CenturyGothic, AppleGothic, sans-serif",
    u"Comic Sans MS, Chalkboard SE, Comic Neue, sans-serif",
    u"Courier New, Courier, monospace",
    u"Georgia, serif",
    u"Gill Sans, Gill Sans MT, Calibri, sans-serif",
    u"Impact, Charcoal, sans-serif",
    u"Lucida Console, Monaco, monospace",
    u"Lucida Sans Unicode, Lucida Grande, sans-serif",
    u"Palatino Linotype, Book Antiqua3, Palatino, serif",
    u"Segoe, Segoe UI, Helvetica Neue, sans-serif",
    u"Segoe Print, Bradley Hand, Chilanka, TSCu_Comic, casual, cursive",
    u"Tahoma, Geneva, sans-serif",
    u"Times New Roman, Times, serif",
    u"Trebuchet MS, Helvetica, sans-serif",
    u"Verdana, Geneva, sans-serif",
    u"Symbol",
    u"Webdings",
    u"Wingdings, Zapf Dingbats",
    u"MS Sans Serif, Geneva, sans-serif",
    u"MS Serif, New York, serif",
};

struct SAlignmentTool
{
    int tool;
    s32 alignment;
};
constexpr SAlignmentTool alignmentTools[] = {
    {alignLeftToolId, TextStyle::AlignLeft},
    {alignRightToolId, TextStyle::AlignRight},
    {alignCenterToolId, TextStyle::AlignCenter},
    {justifyToolId, TextStyle::Justify},
};

// Only these four characters count; a non-breaking space does not, so parseFontSize refuses a size
// that has one.
bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
} // namespace

std::span<const char* const> sizeItems()
{
    return sizes;
}

std::span<const char16_t* const> standardFamilies()
{
    return families;
}

s32 shownAlignment(s32 flags)
{
    // The order decides when several flags are set: centre together with justify shows centre.
    for (s32 flag : {TextStyle::AlignRight, TextStyle::AlignCenter, TextStyle::Justify})
        if (flags & flag)
            return flag;
    return TextStyle::AlignLeft;
}

s32 alignmentOfTool(int toolId)
{
    for (const SAlignmentTool& row : alignmentTools)
        if (row.tool == toolId)
            return row.alignment;
    return 0;
}

std::optional<s32> parseFontSize(const stringw& text)
{
    std::string digits;
    size_t i = 0;
    const size_t length = text.size();
    while (i < length && isBlank(text[i]))
        ++i;
    size_t end = length;
    while (end > i && isBlank(text[end - 1]))
        --end;
    // Counts characters, not value: "012" passes as 12, "0012" is refused. Three digits at most
    // also keep the number far from overflow.
    if (end == i || end - i > 3)
        return std::nullopt;
    for (; i < end; ++i)
    {
        // Signs and decimal points fail here, so "-5" and "1.5" give no size.
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        digits += static_cast<char>(text[i]);
    }
    s32 value = 0;
    // The result needs no check, as digits holds one to three decimal digits by now.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Catches "0", "00" and "000".
    if (value < 1)
        return std::nullopt;
    return value;
}

stringw cleanFamilyText(const stringw& text)
{
    std::u16string kept;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        // Control characters go too, so a tab between two names vanishes instead of becoming a
        // space.
        if (c == u'"' || c == u';' || c == u'<' || c == u'>' || c == u'{' || c == u'}' || c == u'\\' || c < 0x20)
            continue;
        kept += c;
    }
    // Trimming must follow the dropping, which can expose a blank: "Arial ;" first becomes "Arial
    // " and only then "Arial". If nothing is left, start equals end and the result is empty.
    size_t start = 0;
    while (start < kept.size() && isBlank(kept[start]))
        ++start;
    size_t end = kept.size();
    while (end > start && isBlank(kept[end - 1]))
        --end;
    return stringw(kept.substr(start, end - start).c_str());
}

kem::core::array<stringw> fontListItems(const kem::core::array<stringw>& documentFamilies, bool moreFontsOffered,
                                        const kem::core::array<stringw>& installedFaces)
{
    kem::core::array<stringw> items;
    // A document family that is also a standard one appears twice. With two document families, the
    // standard ones take indexes 2 to 25 and what follows starts at 26.
    for (kem::u32 i = 0; i < documentFamilies.size() && i < 5; ++i)
        items.push_back(documentFamilies[i].empty() ? stringw(defaultFamily) : documentFamilies[i]);
    for (const char16_t* family : families)
        items.push_back(stringw(family));
    // installedFaces is not read in this case.
    if (moreFontsOffered)
    {
        items.push_back(stringw(kem::texts::sMoreNonWebsafeFontsEntry));
        return items;
    }
    // Sorting works on a copy, as the caller's array is const.
    std::vector<stringw> sorted;
    for (kem::u32 i = 0; i < installedFaces.size(); ++i)
        sorted.push_back(installedFaces[i]);
    std::sort(sorted.begin(), sorted.end());
    for (stringw& face : sorted)
        items.push_back(std::move(face));
    return items;
}
} // namespace texttoolbar
