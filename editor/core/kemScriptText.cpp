/*
 * Escapes text for a JavaScript string literal in one pass, so the backslashes it adds are never
 * escaped again.
 */
#include "core/kemScriptText.h"

namespace kem::core
{
stringw escapeJsString(const stringw& source)
{
    stringw out;
    const u32 size = source.size();
    for (u32 i = 0; i < size; ++i)
    {
        const char16_t c = source[i];
        // A '<' at the very end sees null here and is copied unchanged.
        const char16_t next = i + 1 < size ? source[i + 1] : u'\0';
        switch (c)
        {
        case u'\\':
            out.append(u"\\\\");
            break;
        case u'"':
            out.append(u"\\\"");
            break;
        case u'\'':
            out.append(u"\\'");
            break;
        case u'\n':
            out.append(u"\\n");
            break;
        case u'\r':
            out.append(u"\\r");
            break;
        // Before ES2019 these two ended a line even inside a string literal.
        case 0x2028:
            out.append(u"\\u2028");
            break;
        case 0x2029:
            out.append(u"\\u2029");
            break;
        case u'<':
            // "</script" would end the element and "<!--" change how the
            // browser reads the rest of it.
            if (next == u'/')
                out.append(u"<\\");
            else if (next == u'!')
                out.append(u"\\x3C");
            else
                out.append(c);
            // Only the '<' is written; the next round copies the '/' or '!' itself, so "</" comes
            // out as "<\/".
            break;
        default:
            out.append(c);
        }
    }
    return out;
}
} // namespace kem::core
