// The oldest font text, "size;x;family;Italic;Bold;Underlined", comes from
// project files: reading it takes any text, succeeds exactly when the five
// separators are there, and what it read writes back to the same style.
#include "core/text/kemUtf.h"
#include "render/TextStyle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kem;
using kem::core::stringw;
using kem::render::TextStyle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16))
        return 0;
    const stringw text = core::utf8ToWide(core::stringc(reinterpret_cast<const char*>(data), static_cast<u32>(size)));
    u32 separators = 0;
    for (u32 i = 0; i < text.size(); ++i)
        separators += text[i] == u';' ? 1 : 0;

    TextStyle style;
    const bool complete = style.fromDescription(text);
    if (complete != (separators >= 5))
        std::abort();
    if (!complete)
        return 0;
    if (style.fontFamily.findFirst(u';') >= 0 ||
        (style.flags & ~(TextStyle::Italic | TextStyle::Bold | TextStyle::Underline)) != 0)
        std::abort();

    stringw written(style.size);
    written += u";x;";
    written += style.fontFamily;
    written += (style.flags & TextStyle::Italic) ? u";Italic;" : u";;";
    written += (style.flags & TextStyle::Bold) ? u"Bold;" : u";";
    if (style.flags & TextStyle::Underline)
        written += u"Underlined";
    TextStyle again;
    if (!again.fromDescription(written) || again != style)
        std::abort();
    return 0;
}
