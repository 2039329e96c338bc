// The raw-text contents of the author's HTML, found in any UTF-16 text: no
// crash, and the contents lie in order inside the text, each after the '>'
// of its start tag.
#include "core/text/kemHtmlText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace kem;
using namespace kem::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16))
        return 0;
    std::vector<char16_t> units(size / 2);
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    const stringw html(units.data(), static_cast<u32>(units.size()));
    u32 previousEnd = 0;
    for (const SUnitRange& content : findRawTextContents(html))
    {
        if (content.begin < previousEnd || content.begin >= content.end || content.end > html.size() ||
            content.begin == 0 || html[content.begin - 1] != u'>')
            std::abort();
        previousEnd = content.end;
    }
    return 0;
}
