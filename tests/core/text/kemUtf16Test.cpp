#include "core/text/kemUtf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kemutf16test
{
using kem::u32;
using kem::core::appendUtf16;
using kem::core::appendUtf8;
using kem::core::codePointAt;

namespace
{
TEST(KemUtf16, CodePointAtReadsPairsAndReplacesLoneSurrogates)
{
    const struct
    {
        std::u16string text;
        u32 index;
        char32_t codePoint;
        u32 units;
    } cases[] = {
        {u"a", 0, U'a', 1},
        {u"\u00E9", 0, 0xE9, 1},
        {u"\uFFFF", 0, 0xFFFF, 1},
        {u"\U0001F600", 0, 0x1F600, 2},
        {u"x\U0010FFFF", 1, 0x10FFFF, 2},
        {u"\U0001F600", 1, 0xFFFD, 1},            // the low half on its own
        {{0xD83D}, 0, 0xFFFD, 1},                 // high surrogate at the end
        {{0xD83D, u'a'}, 0, 0xFFFD, 1},           // high surrogate before a character
        {{0xD83D, 0xD83D, 0xDE00}, 0, 0xFFFD, 1}, // high surrogate before another high
        {{0xDE00, 0xD83D}, 0, 0xFFFD, 1},         // low before high is no pair
    };
    for (const auto& c : cases)
    {
        const auto character = codePointAt(c.text.data(), static_cast<u32>(c.text.size()), c.index);
        EXPECT_EQ(character.codePoint, c.codePoint) << (&c - cases);
        EXPECT_EQ(character.units, c.units) << (&c - cases);
    }
}

TEST(KemUtf16, AppendsCodePointsAsUtf16AndUtf8)
{
    const struct
    {
        char32_t codePoint;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {U'a', u"a", "a"},
        {0x7FF, u"\u07FF", "\xDF\xBF"},
        {0x800, u"\u0800", "\xE0\xA0\x80"},
        {0xFFFD, u"\uFFFD", "\xEF\xBF\xBD"},
        {0x10000, u"\U00010000", "\xF0\x90\x80\x80"},
        {0x10FFFF, u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {0x110000, u"\uFFFD", "\xEF\xBF\xBD"}, // beyond Unicode
        {0xD800, {0xD800}, "\xEF\xBF\xBD"},    // UTF-16 keeps the unit, UTF-8 has no form for it
    };
    for (const auto& c : cases)
    {
        std::u16string utf16;
        appendUtf16(utf16, c.codePoint);
        EXPECT_EQ(utf16, c.utf16) << std::hex << u32(c.codePoint);
        std::vector<char> utf8(1, '>');
        appendUtf8(utf8, c.codePoint);
        EXPECT_EQ(std::string(utf8.begin(), utf8.end()), ">" + c.utf8) << std::hex << u32(c.codePoint);
    }
}
} // namespace

} // namespace kemutf16test
