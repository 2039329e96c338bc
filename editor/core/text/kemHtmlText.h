#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"

// User text made safe for HTML content.
namespace kem::core
{
// "&", ">", "<" and '"' become entities and a line feed "<br/>"; apostrophes
// and carriage returns stay. The '&' of an inserted entity is never escaped
// again.
stringw escapeHtml(const stringw& source);
// What escapeHtml (breakLines set) or escapeHtmlAttribute puts in place of
// unit c; null for a unit that stays as it is. Inline: asked of every unit
// of every page's text.
inline const char* htmlEscapeFor(char16_t c, bool breakLines)
{
    if (c > u'>')
        return nullptr;
    switch (c)
    {
    case u'&':
        return "&amp;";
    case u'>':
        return "&gt;";
    case u'<':
        return "&lt;";
    case u'"':
        return "&quot;";
    case u'\n':
        return breakLines ? "<br/>" : nullptr;
    default:
        return nullptr;
    }
}
// As escapeHtml; target is replaced by the result (it may be the source).
void escapeHtmlInto(const stringw& source, stringw& target);
// As escapeHtmlInto, except that each block from "<?php" (any letter case) to
// the next "?>" is kept as it is; an unterminated block is escaped like the
// rest. Target is replaced by the result.
// Kept for the documented interface, though nothing in the program calls it.
void escapeHtmlKeepPhp(const stringw& source, stringw& target);

// User text for the inside of a double-quoted attribute value: "&", "<",
// ">" and '"' become entities; everything else (line breaks included) stays.
stringw escapeHtmlAttribute(const stringw& source);

// The user's attributes and CSS, which are not code: every '<' becomes
// lessThan ("&lt;" in a tag, "\\3C " in a style element, where references
// mean nothing), so that neither PHP (which runs from "<?" on, in any page it
// serves) nor the HTML parser (which ends a style element at "</") takes any
// of it for its own. A browser reads both back as the '<' typed.
stringw withLessThanWrittenAs(const stringw& text, const char16_t* lessThan);

// A valid HTML id, fit for a link's fragment as it stands, made from a name
// the user typed (a named anchor's): ASCII letters, digits, "-", "_", "." and
// every character past ASCII stay, every other unit (white space, quotes,
// "<", "#", "%" and the like) becomes "_". Empty for an empty name, which
// gives no id.
stringw htmlIdFromName(const stringw& name);

// Units [begin, end) of a text.
struct SUnitRange
{
    u32 begin = 0;
    u32 end = 0;
};

// In the author's own HTML (head code, code elements): the contents of the
// raw-text elements (script, style, and xmp, iframe, noembed, noframes,
// noscript, which browsers read alike), where no character reference is
// decoded. In order, not empty, not overlapping; a content without its end
// tag runs to the end of the text; nothing inside a comment counts.
array<SUnitRange> findRawTextContents(const stringw& html);

// In place: the curly and low double quotation marks become '"', the curly
// single ones the apostrophe.
void replaceTypographicQuotes(stringw& text);
} // namespace kem::core
