/*
 * Copies a text unit by unit into a new string, putting an escape in place of each unit that could
 * end a JavaScript string literal or disturb the script element around it.
 */
#include "core/text/kemJavaScriptText.h"

namespace kem::core
{
stringw escapeJavaScriptString(const stringw& text)
{
    stringw escaped;
    const u32 count = text.size();
    for (u32 i = 0; i < count; ++i)
    {
        const char16_t c = text[i];
        // Only source units are examined, so the backslash of an inserted escape is never doubled.
        switch (c)
        {
        case u'\\':
            escaped.append(u"\\\\");
            break;
        case u'\'':
            escaped.append(u"\\'");
            break;
        case u'"':
            escaped.append(u"\\\"");
            break;
        case u'\r':
            escaped.append(u"\\r");
            break;
        case u'\n':
            escaped.append(u"\\n");
            break;
        case u'\u2028':
            escaped.append(u"\\u2028");
            break;
        case u'\u2029':
            escaped.append(u"\\u2029");
            break;
        case u'<':
            escaped.append(u"\\x3C");
            break;
        default:
            // Surrogate halves pass through here one after the other, which keeps their pair
            // intact.
            escaped.append(c);
        }
    }
    return escaped;
}
} // namespace kem::core
