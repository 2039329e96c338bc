// The "Font" text of single-font elements comes from project files: reading
// it takes any text, resets what it says it resets, and the style it gives
// writes CSS whose declarations nothing in the text can break out of.
#include "core/text/kemUtf.h"
#include "render/TextStyle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kem;
using kem::core::stringw;
using kem::render::TextStyle;

namespace
{
// Each declaration ends in "; ", and no character that could close the
// value, the style block or an HTML attribute appears.
void checkCss(const stringw& css)
{
    if (css.size() < 2 || css[css.size() - 2] != u';' || css[css.size() - 1] != u' ')
        std::abort();
    for (u32 i = 0; i < css.size(); ++i)
    {
        const char16_t c = css[i];
        if (c == u'"' || c == u'<' || c == u'>' || c == u'{' || c == u'}')
            std::abort();
        if (c == u';' && (i + 1 >= css.size() || css[i + 1] != u' '))
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16))
        return 0;
    const stringw text = core::utf8ToWide(core::stringc(reinterpret_cast<const char*>(data), static_cast<u32>(size)));

    TextStyle fresh;
    fresh.fromCss(text);
    if (fresh.size < 1 || (fresh.color >> 24) != 0xff ||
        (fresh.flags & ~(TextStyle::Italic | TextStyle::Bold | TextStyle::Underline)) != 0)
        std::abort();

    // Whatever a style held before, the text alone decides size, flags,
    // family and colour.
    TextStyle used;
    used.size = 77;
    used.flags = TextStyle::LineThrough | TextStyle::AlignCenter | TextStyle::Bold;
    used.fontFamily = stringw(u"Earlier");
    used.color = 0x12345678;
    used.fromCss(text);
    if (used != fresh)
        std::abort();

    for (int form = 0; form < 8; ++form)
        checkCss(fresh.toCss(form & 1, form & 2, form & 4));
    return 0;
}
