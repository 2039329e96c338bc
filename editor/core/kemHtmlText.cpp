/*
 * Turns text into HTML-safe text and straightens typographic quotes. The escaping functions
 * collect their output in a std::u16string through appendEscaped, which asks htmlEscapeFor about
 * each unit, and convert it to a stringw at the end. escapeHtmlKeepPhp does this only for the
 * stretches between PHP blocks.
 */
#include "core/kemHtmlText.h"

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
    const char16_t* run = begin;
    for (const char16_t* p = begin; p < end; ++p)
    {
        const char* entity = htmlEscapeFor(*p, breakLines);
        if (!entity)
            continue;
        // Flushes the unchanged units before this one; the entity then replaces the unit itself,
        // and the next run starts after it.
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

// The result is complete before target is assigned, so both arguments may be the same string.
void escapeHtmlInto(const stringw& source, stringw& target)
{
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
        // A block with no closing mark is not kept: the loop ends and everything from rest on is
        // escaped, the opening mark included.
        const s32 closing = source.find("?>", blockStart);
        if (closing < 0)
            break;
        const s32 blockEnd = closing + 2;
        // For "x<?php y?>z" the block spans units 1 to 10: "x" is escaped, the block copied as it
        // stands, and rest becomes 10, leaving "z" for the call after the loop.
        appendEscaped(text + rest, text + blockStart, out);
        out.append(text + blockStart, text + blockEnd);
        rest = blockEnd;
    }
    appendEscaped(text + rest, text + source.size(), out);
    target = toString(out);
}

// Each quote is one UTF-16 unit replaced by one unit, so the length stays the same and the text
// can be changed in place.
void replaceTypographicQuotes(stringw& text)
{
    for (u32 i = 0; i < text.size(); ++i)
    {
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
