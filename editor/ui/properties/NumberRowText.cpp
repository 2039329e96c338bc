/*
 * Turns the text typed into a number row into the attribute's own text form, or into a message for
 * the user. numberRowFor first picks the row's shape from the attribute's type and name;
 * readNumberRow then splits the text into parts, reads each one by that shape, and only after all
 * have been read clamps, rounds and joins them. The shape must therefore belong to the attribute
 * the text is for, as count, units and range all come from it. Nothing is kept between calls.
 */
#include "ui/properties/NumberRowText.h"

#include "core/text/UiTexts.h"
#include "core/text/kemCssText.h"
#include "core/text/kemUtf.h"
#include "model/element/BoxBounds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

using kem::core::stringw;
using kem::io::AttributeType;

namespace
{
// Rows whose numbers have a range of their own: a position typed in keeps
// the element where the page shows it (not above or left of its container,
// where only the element browser reaches it), a size never makes it vanish
// (automatic aside), a padding is never negative. Other rows leave the range
// to the element that reads them.
struct SNamedRange
{
    const char* name;
    double lowest;
    double highest;
};
constexpr double longest = boxbounds::maxBoxLength;
constexpr SNamedRange namedRanges[] = {
    {"Position", 0.0, longest},
    {"Size", 1.0, longest},
    {"Padding", 0.0, longest},
    {"Margin", -longest, longest},
};

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

std::u16string_view trimmed(std::u16string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool endsWith(std::u16string_view text, std::u16string_view end)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The parts of the text: split at commas, or, for a row of several numbers
// typed without a comma, at blanks.
std::vector<std::u16string_view> partsOf(std::u16string_view text, kem::u32 count)
{
    std::vector<std::u16string_view> parts;
    const bool commas = text.find(u',') != std::u16string_view::npos;
    if (count == 1 || commas)
    {
        // A row of one number is never split: "1,5" stays one part, which readPart then refuses at
        // the comma. With commas, an empty stretch still counts as a part, so "1,,2" gives three
        // parts and the middle one is refused for having no digit.
        for (std::size_t begin = 0;;)
        {
            const std::size_t comma = count == 1 ? std::u16string_view::npos : text.find(u',', begin);
            parts.push_back(
                trimmed(text.substr(begin, comma == std::u16string_view::npos ? text.npos : comma - begin)));
            if (comma == std::u16string_view::npos)
                return parts;
            begin = comma + 1;
        }
    }
    // A run of blanks separates once, so "10   20" gives two parts. The caller has trimmed the
    // text; a leading blank would otherwise yield an empty first part.
    for (std::size_t begin = 0; begin < text.size();)
    {
        std::size_t end = begin;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        parts.push_back(text.substr(begin, end - begin));
        while (end < text.size() && isBlank(text[end]))
            ++end;
        begin = end;
    }
    // Empty text still gives one part. As this path serves only rows of several numbers,
    // readNumberRow then reports a wrong count.
    if (parts.empty())
        parts.emplace_back();
    return parts;
}

struct SPart
{
    double value = 0.0;
    bool percent = false;
    bool automatic = false;
};

// A sign, digits with at most one decimal point (at least one digit), and
// the unit the row allows; none for anything else.
std::optional<SPart> readPart(std::u16string_view part, const SNumberRow& row)
{
    SPart read;
    // The word must match exactly, in lower case and without a sign or unit. The -1 reaches the
    // caller as it is, because automatic parts skip the clamping.
    if (row.allowsAuto && part == u"auto")
    {
        read.automatic = true;
        read.value = -1.0;
        return read;
    }
    // Only one unit is taken off, and it must touch the number: "10 px" leaves a blank behind,
    // which the loop below refuses. Rows of whole numbers accept "px" too and drop it; decimal
    // rows refuse it.
    if (row.cssLengths && endsWith(part, u"%"))
    {
        read.percent = true;
        part.remove_suffix(1);
    }
    else if ((row.cssLengths || row.whole) && endsWith(part, u"px"))
        part.remove_suffix(2);
    // Only signs, digits and the point get through, so exponents, "inf" and "nan" are refused and
    // the cast to char loses nothing. The plus is left out because std::from_chars does not accept
    // one.
    std::string ascii;
    bool digit = false;
    bool point = false;
    for (std::size_t i = 0; i < part.size(); ++i)
    {
        const char16_t c = part[i];
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else if (!((c == u'-' || c == u'+') && i == 0))
            return std::nullopt;
        if (c != u'+')
            ascii += static_cast<char>(c);
    }
    if (!digit)
        return std::nullopt;
    // The whole text must be used up, and a number too large for a double is refused here instead
    // of being clamped later.
    const auto [end, failed] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), read.value);
    if (failed != std::errc() || end != ascii.data() + ascii.size())
        return std::nullopt;
    return read;
}

stringw numberText(double value, bool whole)
{
    // The cast cuts off any fraction, so values have to be rounded before they come here.
    if (whole)
        return stringw(std::to_string(static_cast<long long>(value)).c_str());
    // Decimal numbers are written with the precision of a float; the row's limits of 3.0e38 either
    // way stay inside what a float can hold.
    return stringw(kem::core::floatToTrimmedText(static_cast<float>(value)));
}

stringw filledIn(const char16_t* text, std::initializer_list<std::pair<const char16_t*, stringw>> fields)
{
    stringw message(text);
    for (const auto& [field, value] : fields)
        message.replaceAll(stringw(field), value);
    return message;
}
} // namespace

// The type sets count, number form and units, starting from the defaults of one whole number in
// the 32-bit range. The name can then replace the range.
std::optional<SNumberRow> numberRowFor(AttributeType type, const char* name)
{
    SNumberRow row;
    switch (type)
    {
    case kem::io::EAT_INT:
        break;
    case kem::io::EAT_VECTOR3D:
        row.count = 3;
        [[fallthrough]];
    case kem::io::EAT_FLOAT:
        row.whole = false;
        row.lowest = -3.0e38;
        row.highest = 3.0e38;
        break;
    case kem::io::EAT_POSITION2D:
        row.count = 2;
        break;
    case kem::io::EAT_RECT:
        row.count = 4;
        break;
    case kem::io::EAT_STRING:
        // The element's position and size as the grid shows them: a CSS
        // length pair.
        if (!name || (std::strcmp(name, "Position") != 0 && std::strcmp(name, "Size") != 0))
            return std::nullopt;
        // whole keeps its default of true, so CSS lengths are rounded as well, percentages
        // included.
        row.count = 2;
        row.cssLengths = true;
        row.allowsAuto = std::strcmp(name, "Size") == 0;
        break;
    default:
        return std::nullopt;
    }
    // Matched by name alone, whatever the type, so this overrides the range set in the switch
    // above.
    for (const SNamedRange& range : namedRanges)
        if (name && std::strcmp(name, range.name) == 0)
        {
            row.lowest = range.lowest;
            row.highest = range.highest;
        }
    return row;
}

// For a "Size" text row, "10.6px 50%" splits at the blank and gives the value "11, 50%" with the
// numbers 11 and 50, while "auto, 0" gives "auto, 1" with -1 and 1, as the lowest size is 1. On
// either problem value stays unset and numbers stays empty.
SNumberRowReading readNumberRow(const stringw& text, const SNumberRow& row, const stringw& label,
                                const stringw& example)
{
    SNumberRowReading reading;
    const std::vector<std::u16string_view> parts =
        partsOf(trimmed(std::u16string_view(text.c_str(), text.size())), row.count);
    if (parts.size() != row.count)
    {
        reading.problem =
            filledIn(kem::texts::sNumberRowCount,
                     {{u"%1", text}, {u"%2", label}, {u"%3", numberText(row.count, true)}, {u"%4", example}});
        return reading;
    }
    std::vector<SPart> read;
    for (const std::u16string_view part : parts)
    {
        const std::optional<SPart> number = readPart(part, row);
        if (!number)
        {
            reading.problem =
                filledIn(kem::texts::sNumberRowNotANumber,
                         {{u"%1", stringw(std::u16string(part).c_str())}, {u"%2", label}, {u"%4", example}});
            return reading;
        }
        read.push_back(*number);
    }
    stringw value;
    for (SPart& part : read)
    {
        if (!part.automatic)
        {
            part.value = std::clamp(part.value, row.lowest, row.highest);
            // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
            if (row.whole)
                part.value = std::round(part.value);
        }
        reading.numbers.push_back(part.value);
        if (!value.empty())
            value += u", ";
        value += part.automatic ? stringw(u"auto") : numberText(part.value, row.whole);
        if (part.percent)
            value += u"%";
    }
    reading.value = value;
    return reading;
}
