#include "core/kemJavaScriptText.h"

namespace kem::core
{
namespace
{
// Whether text from `at` on starts with "!" or, in any case, "script".
bool opensCommentOrScript(const stringw& text, u32 at)
{
    if (at < text.size() && text[at] == u'!')
        return true;
    const char16_t* script = u"script";
    for (u32 k = 0; k < 6; ++k)
    {
        if (at + k >= text.size())
            return false;
        char16_t c = text[at + k];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != script[k])
            return false;
    }
    return true;
}
} // namespace

stringw escapeJavaScriptString(const stringw& text)
{
    stringw escaped;
    const u32 count = text.size();
    for (u32 i = 0; i < count; ++i)
    {
        const char16_t c = text[i];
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
        case u'/':
            escaped.append(i > 0 && text[i - 1] == u'<' ? u"\\/" : u"/");
            break;
        case u'<':
        {
            // "<!--" and "<script" inside a script element change how the
            // parser reads what follows, so that the element's own
            // "</script>" would no longer end it.
            escaped.append(opensCommentOrScript(text, i + 1) ? u"\\x3C" : u"<");
            break;
        }
        default:
            escaped.append(c);
        }
    }
    return escaped;
}
} // namespace kem::core
