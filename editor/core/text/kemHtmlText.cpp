/*
 * Turns user text into text that is safe in HTML, and finds the stretches of HTML that a browser
 * reads as raw text. Most escaping goes through appendEscaped, which collects output in a
 * std::u16string; toString then copies it once into a stringw, which would reallocate on nearly
 * every append because it keeps no spare capacity. findRawTextContents instead walks markup with
 * the tag helpers and answers index ranges, leaving its input alone. The functions share no
 * mutable state.
 */
#include "core/text/kemHtmlText.h"

#include <string>

namespace kem::core
{
namespace
{
// Escapes units [begin, end) onto the end of `out`; one pass gives the same
// text as replacing each character in turn, '&' first. Units that stay go
// in runs.
void appendEscaped(const char16_t* begin, const char16_t* end, std::u16string& out, bool breakLines = true)
{
    // Start of the units not yet written. For "a&b" the loop writes "a", then the entity, and
    // moves run to "b", which the append after the loop writes.
    const char16_t* run = begin;
    for (const char16_t* p = begin; p < end; ++p)
    {
        const char* entity = htmlEscapeFor(*p, breakLines);
        if (!entity)
            continue;
        out.append(run, p);
        for (; *entity; ++entity)
            out += static_cast<char16_t>(*entity);
        run = p + 1;
    }
    out.append(run, end);
}

stringw toString(const std::u16string& text)
{
    return stringw(text.data(), static_cast<u32>(text.size()));
}

// Elements whose content the HTML parser takes as text up to their end tag.
constexpr const char* rawTextElements[] = {"script", "style", "xmp", "iframe", "noembed", "noframes", "noscript"};

bool startsAt(const stringw& text, u32 at, const char16_t* part)
{
    for (u32 i = at; *part; ++i, ++part)
        if (i >= text.size() || text[i] != *part)
            return false;
    return true;
}

bool isHtmlSpace(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\f';
}

// Whether the units at `at` spell `name` (any letter case) and the tag name
// ends right after it.
bool tagNameAt(const stringw& html, u32 at, const char* name)
{
    const u32 size = html.size();
    u32 i = at;
    for (const char* p = name; *p; ++p, ++i)
        if (i >= size || stringw::lowerAscii(html[i]) != static_cast<char16_t>(*p))
            return false;
    // Without this boundary check "scripts" would pass for "script". The end of the text counts as
    // a boundary, and `name` must be lower case because only the html side is lowered.
    return i >= size || isHtmlSpace(html[i]) || html[i] == u'/' || html[i] == u'>';
}

// The raw-text element whose start tag name begins at `at`, or null.
const char* rawTextElementAt(const stringw& html, u32 at)
{
    for (const char* name : rawTextElements)
        if (tagNameAt(html, at, name))
            return name;
    return nullptr;
}

// The unit after the '>' that ends the tag whose name begins at `at`
// (quoted attribute values may hold '>'); size when the tag is not closed.
u32 afterTag(const stringw& html, u32 at)
{
    const u32 size = html.size();
    char16_t quote = 0;
    char16_t previous = 0;
    for (u32 i = at; i < size; ++i)
    {
        const char16_t unit = html[i];
        if (quote)
        {
            if (unit == quote)
                quote = 0;
            continue;
        }
        if (unit == u'>')
            return i + 1;
        // A quote opens a value only when the last non-blank unit was '=', so id = "a>b" hides its
        // '>' while a stray apostrophe elsewhere in the tag does not.
        if ((unit == u'"' || unit == u'\'') && previous == u'=')
            quote = unit;
        if (!isHtmlSpace(unit))
            previous = unit;
    }
    return size;
}
} // namespace

stringw escapeHtml(const stringw& source)
{
    std::u16string out;
    out.reserve(source.size());
    appendEscaped(source.c_str(), source.c_str() + source.size(), out);
    return toString(out);
}

stringw escapeHtmlAttribute(const stringw& source)
{
    std::u16string out;
    out.reserve(source.size());
    appendEscaped(source.c_str(), source.c_str() + source.size(), out, false);
    return toString(out);
}

stringw withLessThanWrittenAs(const stringw& text, const char16_t* lessThan)
{
    if (text.findFirst(u'<') < 0)
        return text;
    std::u16string out;
    out.reserve(text.size() + 8);
    for (u32 i = 0; i < text.size(); ++i)
    {
        if (text[i] == u'<')
            out.append(lessThan);
        else
            out += text[i];
    }
    return toString(out);
}

void escapeHtmlInto(const stringw& source, stringw& target)
{
    // escapeHtml finishes its result before target is assigned, which is what lets both be one
    // string.
    target = escapeHtml(source);
}

void escapeHtmlKeepPhp(const stringw& source, stringw& target)
{
    const char16_t* text = source.c_str();
    std::u16string out;
    out.reserve(source.size());
    s32 rest = 0;
    for (;;)
    {
        const s32 blockStart = source.findNoCase("<?PHP", rest);
        if (blockStart < 0)
            break;
        const s32 closing = source.find("?>", blockStart);
        // Leaving here keeps `rest` at the end of the last complete block, so the append after the
        // loop escapes the unterminated one too.
        if (closing < 0)
            break;
        const s32 blockEnd = closing + 2;
        appendEscaped(text + rest, text + blockStart, out);
        out.append(text + blockStart, text + blockEnd);
        rest = blockEnd;
    }
    appendEscaped(text + rest, text + source.size(), out);
    // `text` points into source's buffer, so target, which may be the same string, is assigned
    // only after the last read.
    target = toString(out);
}

stringw htmlIdFromName(const stringw& name)
{
    stringw id = name;
    for (u32 i = 0; i < id.size(); ++i)
    {
        const char16_t c = id[i];
        // Units above 0x7f include both halves of a surrogate pair, so such characters stay whole.
        // Ids are not unique per name: "a b" and "a_b" both give "a_b".
        const bool kept = c > 0x7f || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                          (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.';
        if (!kept)
            id[i] = u'_';
    }
    return id;
}

array<SUnitRange> findRawTextContents(const stringw& html)
{
    array<SUnitRange> contents;
    const u32 size = html.size();
    for (u32 i = 0; i < size;)
    {
        if (html[i] != u'<')
        {
            ++i;
            continue;
        }
        if (startsAt(html, i, u"<!--"))
        {
            // "<!-->" and "<!--->" are whole comments too.
            const s32 closing = html.find(u"-->", static_cast<s32>(i) + 2);
            // An unclosed comment swallows the rest of the text, so no later element can count.
            if (closing < 0)
                break;
            i = static_cast<u32>(closing) + 3;
            continue;
        }
        // An end tag has '/' right after its '<', so it never matches a name here.
        const char* element = rawTextElementAt(html, i + 1);
        if (!element)
        {
            ++i;
            continue;
        }
        // For an unclosed start tag this is size, so the scan below does not run and no range is
        // added.
        const u32 begin = afterTag(html, i + 1);
        u32 end = begin;
        // Only an end tag of the same element stops the scan; other markup inside is content. In
        // "<xmp>a</xmp>" begin is 5 and end is 6.
        while (end < size &&
               !(html[end] == u'<' && end + 1 < size && html[end + 1] == u'/' && tagNameAt(html, end + 2, element)))
            ++end;
        if (end > begin)
            contents.push_back({begin, end});
        // Resumes on the end tag's '<', which the loop then steps over as an ordinary tag.
        i = end;
    }
    return contents;
}

void replaceTypographicQuotes(stringw& text)
{
    for (u32 i = 0; i < text.size(); ++i)
    {
        // Each replacement is one unit for one unit, so length and indexes hold during the loop.
        switch (text[i])
        {
        case u'\u201C':
        case u'\u201D':
        case u'\u201E':
            text[i] = u'"';
            break;
        case u'\u2018':
        case u'\u2019':
            text[i] = u'\'';
            break;
        default:
            break;
        }
    }
}
} // namespace kem::core
