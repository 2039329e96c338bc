// CSS length texts: the readers take any text, and what the writers produce
// reads back to the same values.
#include "core/text/kemCssText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace kem;
using namespace kem::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16))
        return 0;
    const stringc input(reinterpret_cast<const char*>(data), static_cast<u32>(size));
    {
        stringc text = input;
        s32 value = 0;
        bool percent = false;
        parseCssLength(text, value, percent);
    }
    {
        stringc text = input;
        s32 first = 0;
        s32 second = 0;
        bool firstPercent = false;
        bool secondPercent = false;
        parseCssLengthPair(text, first, second, firstPercent, secondPercent);
    }

    // The first nine bytes choose values for the writers.
    if (size < 9)
        return 0;
    s32 first;
    s32 second;
    std::memcpy(&first, data, 4);
    std::memcpy(&second, data + 4, 4);
    const bool firstPercent = data[8] & 1;
    const bool secondPercent = data[8] & 2;

    stringc pair = cssLengthPairToText(first, second, firstPercent, secondPercent);
    s32 readFirst = first == -1 ? 0 : ~first;
    s32 readSecond = second == -1 ? 0 : ~second;
    // "auto" leaves a flag as it was, so preset those as written.
    bool readFirstPercent = first == -1 ? firstPercent : !firstPercent;
    bool readSecondPercent = second == -1 ? secondPercent : !secondPercent;
    parseCssLengthPair(pair, readFirst, readSecond, readFirstPercent, readSecondPercent);
    if (readFirst != first || readSecond != second || readFirstPercent != firstPercent ||
        readSecondPercent != secondPercent)
        std::abort();

    stringc single = cssLengthToText(first, firstPercent);
    s32 readValue = ~first;
    // "none" leaves the flag as it was.
    bool readPercent = first == 0 ? firstPercent : !firstPercent;
    parseCssLength(single, readValue, readPercent);
    if (readValue != first || readPercent != firstPercent)
        std::abort();
    return 0;
}
