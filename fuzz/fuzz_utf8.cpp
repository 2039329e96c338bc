// utf8ToWide and wideToUtf8 on arbitrary bytes: no crash, the output is always
// well formed, and well-formed input comes back exactly.
#include "core/text/kemUtf.h"
#include "core/text/kemUtf16.h"
#include "support/Utf16Checks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace kem;
using namespace kem::core;

namespace
{
// Strict conversion stops with another result at the first ill-formed sequence, so conversionOK
// means the whole text is well formed. The converted units are thrown away.
bool isWellFormedUtf8(const stringc& text)
{
    // UTF-8 never needs more UTF-16 units than it has bytes (four bytes give two units), so the
    // target cannot run out; the extra unit keeps the buffer non-empty for an empty text.
    std::vector<char16_t> scratch(text.size() + 1);
    const u8* source = reinterpret_cast<const u8*>(text.c_str());
    char16_t* target = scratch.data();
    return ConvertUTF8toUTF16(&source, source + text.size(), &target, scratch.data() + scratch.size(),
                              ConversionFlags::strictConversion) == ConversionResult::conversionOK;
}

// The UTF-16 text with each lone surrogate replaced by U+FFFD.
stringw withLoneSurrogatesReplaced(const char16_t* units, u32 count)
{
    std::vector<char16_t> out(units, units + count);
    for (u32 i = 0; i < count; ++i)
    {
        // A proper pair is stepped over whole, so its low half is not taken for a lone one. D83D
        // DE00 stays as it is; in DE00 D83D both units become U+FFFD.
        if (isHighSurrogate(out[i]) && i + 1 < count && isLowSurrogate(out[i + 1]))
            ++i;
        else if (isSurrogate(out[i]))
            out[i] = static_cast<char16_t>(replacementCharacter);
    }
    return stringw(out.data(), count);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Inputs above 1 MiB are skipped, which also keeps the cast to u32 lossless.
    if (size > (1u << 20))
        return 0;
    const u32 length = static_cast<u32>(size);

    // The bytes as UTF-8.
    const stringc utf8(reinterpret_cast<const char*>(data), length);
    const stringw wide = utf8ToWide(utf8);
    if (!isWellFormedUtf16(wide))
        std::abort();
    const stringc back = wideToUtf8(wide);
    if (!isWellFormedUtf8(back))
        std::abort();
    // Ill-formed input may come back changed, so only well-formed bytes must match exactly.
    if (isWellFormedUtf8(utf8) && back != utf8)
        std::abort();
    if (utf8ToWide(back) != wide)
        std::abort();

    // The bytes as UTF-16 units.
    std::vector<char16_t> units(length / 2);
    // Low byte first: 3D D8 gives D83D. An odd last byte is left out, so five bytes give two
    // units.
    for (u32 i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const stringw input(units.data(), static_cast<u32>(units.size()));
    const stringc encoded = wideToUtf8(input);
    if (!isWellFormedUtf8(encoded))
        std::abort();
    if (utf8ToWide(encoded) != withLoneSurrogatesReplaced(units.data(), static_cast<u32>(units.size())))
        std::abort();
    return 0;
}
