#include "core/platform/SvgSize.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace kem::core
{
namespace
{
// Sizes beyond this are not a drawing anybody means; refusing them keeps every
// later float-to-int conversion defined.
constexpr f64 MaxSvgSide = 1.0e6;

struct SUnit
{
    const char* name;
    f64 pixels;
};

// Pixels per unit at 96 pixels per inch.
constexpr SUnit Units[] = {
    {"px", 1.0}, {"pt", 96.0 / 72.0}, {"pc", 16.0}, {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54}, {"in", 96.0},
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// from_chars takes no leading '+', which SVG numbers may have.
const char* parseNumber(const char* first, const char* last, f64& value)
{
    if (first < last && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return nullptr;
    return result.ptr;
}

// A width or height attribute in pixels; false for a percentage, a font
// relative unit or anything unreadable (the viewBox answers then).
bool parseLength(std::string_view text, f64& pixels)
{
    text = trim(text);
    f64 value = 0;
    const char* end = parseNumber(text.data(), text.data() + text.size(), value);
    if (!end)
        return false;
    const std::string_view unit = trim(std::string_view(end, size_t(text.data() + text.size() - end)));
    f64 factor = 0;
    if (unit.empty())
        factor = 1.0;
    for (const SUnit& known : Units)
        if (unit == known.name)
            factor = known.pixels;
    if (factor == 0)
        return false;
    pixels = value * factor;
    // A side too small for a float is no size either.
    return static_cast<f32>(pixels) > 0 && pixels <= MaxSvgSide;
}

// "min-x min-y width height", separated by spaces and/or one comma.
bool parseViewBox(std::string_view text, f64 (&numbers)[4])
{
    const char* cursor = text.data();
    const char* const last = text.data() + text.size();
    for (f64& number : numbers)
    {
        // One comma may separate two numbers; none may come before the first.
        bool comma = &number == numbers;
        while (cursor < last && (isSpace(*cursor) || (*cursor == ',' && !comma)))
        {
            if (*cursor == ',')
                comma = true;
            ++cursor;
        }
        cursor = parseNumber(cursor, last, number);
        if (!cursor)
            return false;
    }
    if (trim(std::string_view(cursor, size_t(last - cursor))).size() != 0)
        return false;
    return static_cast<f32>(numbers[2]) > 0 && static_cast<f32>(numbers[3]) > 0 && numbers[2] <= MaxSvgSide &&
           numbers[3] <= MaxSvgSide;
}

// Moves past `terminator`; false when the text ends first.
bool skipPast(const char*& cursor, const char* last, std::string_view terminator)
{
    const std::string_view rest(cursor, size_t(last - cursor));
    const size_t found = rest.find(terminator);
    if (found == std::string_view::npos)
        return false;
    cursor += found + terminator.size();
    return true;
}

// A DOCTYPE may hold an internal subset in brackets whose declarations
// contain '>' themselves.
bool skipDoctype(const char*& cursor, const char* last)
{
    int depth = 0;
    char quote = 0;
    for (; cursor < last; ++cursor)
    {
        const char c = *cursor;
        if (quote)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '[')
            ++depth;
        else if (c == ']' && depth > 0)
            --depth;
        else if (c == '>' && depth == 0)
        {
            ++cursor;
            return true;
        }
    }
    return false;
}

// Positions cursor just after the name of the first element; false when the
// prolog is malformed or the text ends.
bool findRootElement(const char*& cursor, const char* last)
{
    if (last - cursor >= 3 && std::memcmp(cursor, "\xEF\xBB\xBF", 3) == 0)
        cursor += 3;
    while (cursor < last)
    {
        if (isSpace(*cursor))
        {
            ++cursor;
            continue;
        }
        if (*cursor != '<')
            return false;
        const std::string_view rest(cursor, size_t(last - cursor));
        if (rest.starts_with("<?"))
        {
            if (!skipPast(cursor, last, "?>"))
                return false;
        }
        else if (rest.starts_with("<!--"))
        {
            cursor += 4;
            if (!skipPast(cursor, last, "-->"))
                return false;
        }
        else if (rest.starts_with("<!"))
        {
            if (!skipDoctype(cursor, last))
                return false;
        }
        else
        {
            ++cursor;
            return true;
        }
    }
    return false;
}

bool isNameChar(char c)
{
    return !isSpace(c) && c != '=' && c != '>' && c != '/' && c != '<' && c != '"' && c != '\'';
}
} // namespace

bool readSvgRoot(const char* data, std::size_t length, SSvgRoot& root)
{
    if (!data)
        return false;
    const char* cursor = data;
    const char* const last = data + length;
    if (!findRootElement(cursor, last))
        return false;

    const char* nameStart = cursor;
    while (cursor < last && isNameChar(*cursor))
        ++cursor;
    const std::string_view qualifiedName(nameStart, size_t(cursor - nameStart));
    std::string_view elementName = qualifiedName;
    // A namespace prefix ("svg:svg") names the same element.
    if (const size_t colon = elementName.rfind(':'); colon != std::string_view::npos)
        elementName.remove_prefix(colon + 1);
    if (elementName != "svg")
        return false;

    SSvgRoot found;
    found.name = qualifiedName;
    std::string_view widthText, heightText, viewBoxText;
    bool haveWidth = false, haveHeight = false;
    while (true)
    {
        while (cursor < last && isSpace(*cursor))
            ++cursor;
        if (cursor >= last)
            return false;
        if (*cursor == '>' || *cursor == '/')
            break;
        const char* attributeStart = cursor;
        while (cursor < last && isNameChar(*cursor))
            ++cursor;
        const std::string_view attribute(attributeStart, size_t(cursor - attributeStart));
        if (attribute.empty())
            return false;
        while (cursor < last && isSpace(*cursor))
            ++cursor;
        if (cursor >= last || *cursor != '=')
            return false;
        ++cursor;
        while (cursor < last && isSpace(*cursor))
            ++cursor;
        if (cursor >= last || (*cursor != '"' && *cursor != '\''))
            return false;
        const char quote = *cursor++;
        const char* valueStart = cursor;
        while (cursor < last && *cursor != quote)
            ++cursor;
        if (cursor >= last)
            return false;
        const std::string_view value(valueStart, size_t(cursor - valueStart));
        ++cursor;
        if (attribute == "width")
            widthText = value, haveWidth = true;
        else if (attribute == "height")
            heightText = value, haveHeight = true;
        else if (attribute == "viewBox")
            viewBoxText = value, found.viewBoxPresent = true;
        else if (attribute == "preserveAspectRatio")
            found.preserveAspectRatio = value;
    }
    found.startTagEnd = size_t(cursor - data);
    found.selfClosing = *cursor == '/';

    found.viewBoxUsable = found.viewBoxPresent && parseViewBox(viewBoxText, found.viewBox);
    f64 w = 0, h = 0;
    // Each side falls back on its own, the way the rasteriser sizes it.
    if (!(haveWidth && parseLength(widthText, w)))
        w = found.viewBoxUsable ? found.viewBox[2] : 0;
    if (!(haveHeight && parseLength(heightText, h)))
        h = found.viewBoxUsable ? found.viewBox[3] : 0;
    found.width = static_cast<f32>(w);
    found.height = static_cast<f32>(h);
    if (!(found.width > 0 && found.height > 0))
        return false;
    root = found;
    return true;
}

bool readSvgSize(const char* data, std::size_t length, f32& width, f32& height)
{
    SSvgRoot root;
    if (!readSvgRoot(data, length, root))
        return false;
    width = root.width;
    height = root.height;
    return true;
}
} // namespace kem::core
