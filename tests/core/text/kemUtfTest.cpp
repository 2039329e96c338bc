/*
 * Checks the conversions between UTF-8 and UTF-16 on two levels. The string functions take whole
 * texts and put U+FFFD where the input is ill-formed; the range converters stop at such input
 * instead, with a result code and with both pointers showing how far they came. Small helpers
 * carry test data between standard strings and the library's, and tables of inputs with expected
 * outputs drive most tests. Two tests run through whole ranges of input and use the strict range
 * converters as the reference for the string functions.
 */
#include "core/text/kemUtf.h"

#include "core/text/kemUtf16.h"
#include "support/Utf16Checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kemutftest
{
using kem::s32;
using kem::u32;
using kem::u8;
using kem::core::appendUtf8;
using kem::core::ConversionFlags;
using kem::core::ConversionResult;
using kem::core::stringc;
using kem::core::stringw;
using kem::core::utf8ToWide;
using kem::core::wideToUtf8;

namespace
{
// The length is passed along with the pointer, so a zero byte inside the text doesn't end it:
// "a\0b" with length 3 arrives as three bytes.
stringc bytes(const std::string& text)
{
    return stringc(text.data(), static_cast<u32>(text.size()));
}

// Built from pointer and size as well, so that a comparison also sees zero bytes and whatever
// follows them.
std::string bytesOf(const stringc& text)
{
    return std::string(text.c_str(), text.size());
}

stringw units(const std::u16string& text)
{
    return stringw(text.data(), static_cast<u32>(text.size()));
}

std::u16string unitsOf(const stringw& text)
{
    return std::u16string(text.c_str(), text.size());
}
} // namespace

TEST(KemUtf, RoundTripsTextWithEmoji)
{
    // "Grüße 😀 €, 日本" in UTF-8: two-, four- and three-byte forms.
    const stringc utf8("Gr\xC3\xBC\xC3\x9F"
                       "e \xF0\x9F\x98\x80 \xE2\x82\xAC, \xE6\x97\xA5\xE6\x9C\xAC");
    const stringw wide = utf8ToWide(utf8);
    EXPECT_EQ(unitsOf(wide), u"Grüße 😀 €, 日本");
    // Six units for "Grüße" and its space, two for the emoji, one for the next space, then €, the
    // comma, a space and two ideographs: 6 + 2 + 1 + 5 = 14.
    EXPECT_EQ(wide.size(), 14u); // the emoji takes two units
    EXPECT_EQ(wideToUtf8(wide), utf8);
}

TEST(KemUtf, EveryCodePointRoundTripsAndMatchesTheRangeConverters)
{
    std::u16string all;
    // Starts at 1, so U+0000 is not part of this text.
    for (char32_t c = 1; c <= 0x10FFFF; ++c)
    {
        // A surrogate has no UTF-8 form: the strict converter would stop at it and wideToUtf8
        // would replace it, so the round trip could not hold.
        if (!kem::core::isSurrogate(c))
            kem::core::appendUtf16(all, c);
    }
    const stringw wide = units(all);
    const stringc utf8 = wideToUtf8(wide);

    // Three bytes per unit is the most UTF-8 can need: a single unit takes up to three bytes, and
    // a surrogate pair takes four for its two units.
    std::vector<u8> reference(all.size() * 3);
    const char16_t* source = all.data();
    u8* target = reference.data();
    ASSERT_EQ(kem::core::ConvertUTF16toUTF8(&source, all.data() + all.size(), &target,
                                            reference.data() + reference.size(), ConversionFlags::strictConversion),
              ConversionResult::conversionOK);
    // The buffer is larger than the result, so only the bytes up to where the converter left
    // target are compared.
    EXPECT_EQ(bytesOf(utf8), std::string(reference.begin(), reference.begin() + (target - reference.data())));
    // Compared as a plain condition, so a failure doesn't print both texts of about two million
    // units.
    EXPECT_TRUE(utf8ToWide(utf8) == wide);
}

// Ill-formed UTF-8 is replaced the way the Unicode Standard recommends and
// browsers do ("maximal subparts"): a byte that can never start a sequence
// (0x80-0xC1, 0xF5-0xFF) gives one U+FFFD each; a lead byte followed by a
// valid but incomplete prefix gives one U+FFFD for lead and prefix together,
// and the byte that broke the sequence is read again as a new start. So an
// overlong C0 80 gives two U+FFFD, a truncated E2 82 one, and an encoded
// surrogate ED A0 80 three (A0 is not allowed after ED).
TEST(KemUtf, Utf8ToWideReplacesMaximalIllFormedSubparts)
{
    const char16_t R = 0xFFFD;
    struct Case
    {
        std::string utf8;
        std::u16string wide;
    } cases[] = {
        {"", u""},
        {"\xC3\xA9", u"\u00E9"},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"ab\xC0\x80"
         "cd",
         {u'a', u'b', R, R, u'c', u'd'}},
        {"\xE2\x82", {R}},
        {"\xE2\x82x", {R, u'x'}},
        {"\xED\xA0\x80", {R, R, R}},
        {"R\xED"
         "R\x82",
         {u'R', R, u'R', R}},
        {"\xF4\x90\x80\x80", {R, R, R, R}}, // above U+10FFFF
        {"\xF0\x80\x80\xAF", {R, R, R, R}}, // overlong '/'
        {"\xF0\x9F\x98", {R}},              // emoji cut short
        {"\xF0\x9F\x98"
         "a\xF0\x9F\x98\x80",
         {R, u'a', 0xD83D, 0xDE00}},
        {"\x80\xBF", {R, R}}, // lone continuation bytes
        {"\xFE\xFF", {R, R}},
        {"\xF8\x88\x80\x80\x80", {R, R, R, R, R}}, // old five-byte form
        // The Unicode Standard's own example (table 3-8).
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", {0x61, R, R, R, 0x62, R, 0x63, R, R, 0x64}},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unitsOf(utf8ToWide(bytes(c.utf8))), c.wide) << "input size " << c.utf8.size();
}

// Each surrogate without a partner becomes one U+FFFD, EF BF BD in UTF-8. In D83D D83D DE00 only
// the first unit is replaced; the second still pairs with DE00 and gives the four bytes of the
// emoji.
TEST(KemUtf, WideToUtf8ReplacesLoneSurrogates)
{
    struct Case
    {
        std::u16string wide;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"\u20AC", "\xE2\x82\xAC"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {{0xDC00}, "\xEF\xBF\xBD"},
        {{u'a', 0xD800}, "a\xEF\xBF\xBD"},
        {{0xD800, u'a'},
         "\xEF\xBF\xBD"
         "a"},
        {{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"}, // pair in the wrong order
        {{0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {u"\u007F\u0080\u07FF\u0800\uFFFF", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
    };
    for (const auto& c : cases)
    {
        const stringc utf8 = wideToUtf8(units(c.wide));
        EXPECT_EQ(bytesOf(utf8), c.utf8);
        // The empty text owns no buffer at all.
        EXPECT_EQ(utf8.allocated_size(), c.utf8.empty() ? 0u : c.utf8.size() + 1) << "sized exactly";
        // The same bytes after what a reused buffer holds already.
        std::string appended = "<p>";
        appendUtf8(appended, c.wide.data(), static_cast<u32>(c.wide.size()));
        EXPECT_EQ(appended, "<p>" + c.utf8);
    }
}

TEST(KemUtf, EveryTwoByteInputGivesWellFormedTextAgreeingWithTheStrictConverter)
{
    for (u32 first = 0; first < 256; ++first)
    {
        for (u32 second = 0; second < 256; ++second)
        {
            const u8 input[2] = {static_cast<u8>(first), static_cast<u8>(second)};
            const stringw wide = utf8ToWide(stringc(reinterpret_cast<const char*>(input), 2));
            ASSERT_TRUE(isWellFormedUtf16(wide));

            // Two input bytes give at most two units, so the strict converter cannot run out of
            // room here and any failure comes from the input.
            char16_t reference[4];
            const u8* source = input;
            char16_t* target = reference;
            const auto result = kem::core::ConvertUTF8toUTF16(&source, input + 2, &target, reference + 4,
                                                              ConversionFlags::strictConversion);
            // Where the strict converter accepts the input, both must give the same units. Where
            // it refuses, at least one U+FFFD must show; it cannot come from valid input, as its
            // own encoding takes three bytes.
            if (result == ConversionResult::conversionOK)
                ASSERT_EQ(unitsOf(wide), std::u16string(reference, target)) << first << " " << second;
            else
                ASSERT_NE(unitsOf(wide).find(u'\uFFFD'), std::u16string::npos) << first << " " << second;
        }
    }
}

TEST(KemUtf, Utf8ToUtf16ResultCodesAndPositions)
{
    // On failure the source stays at the start of the sequence that could not be converted, not at
    // the offending byte: "x" followed by E2 82 stops at 1. A pair is never split either: with
    // room for two units, "a" and an emoji leave one unit unused and the source at 1.
    struct Case
    {
        std::string utf8;
        u32 room;
        ConversionResult result;
        s32 sourceUsed;
        std::u16string written;
    } cases[] = {
        {"a\xC3\xA9", 8, ConversionResult::conversionOK, 3, u"a\u00E9"},
        {"ab\xC0\x80"
         "cd",
         8, ConversionResult::sourceIllegal, 2, u"ab"},
        {"x\xE2\x82", 8, ConversionResult::sourceExhausted, 1, u"x"},
        {"\xED\xA0\x80", 8, ConversionResult::sourceIllegal, 0, u""},
        {"R\xED"
         "R\x82",
         8, ConversionResult::sourceIllegal, 1, u"R"},
        {"\xF8\x88\x80\x80\x80", 8, ConversionResult::sourceIllegal, 0, u""},
        {"ab", 1, ConversionResult::targetExhausted, 1, u"a"},
        {"a\xF0\x9F\x98\x80", 2, ConversionResult::targetExhausted, 1, u"a"},
        {"\xF0\x9F\x98\x80", 2, ConversionResult::conversionOK, 4, {0xD83D, 0xDE00}},
    };
    // Both modes must give the same results for this table, so the lenient one also refuses the
    // encoded surrogate ED A0 80.
    for (const auto flags : {ConversionFlags::strictConversion, ConversionFlags::lenientConversion})
    {
        for (const auto& c : cases)
        {
            const u8* begin = reinterpret_cast<const u8*>(c.utf8.data());
            const u8* source = begin;
            std::vector<char16_t> buffer(c.room);
            char16_t* target = buffer.data();
            EXPECT_EQ(
                kem::core::ConvertUTF8toUTF16(&source, begin + c.utf8.size(), &target, buffer.data() + c.room, flags),
                c.result);
            EXPECT_EQ(source - begin, c.sourceUsed);
            EXPECT_EQ(std::u16string(buffer.data(), target), c.written);
        }
    }
}

TEST(KemUtf, Utf16ToUtf8ResultCodesAndPositions)
{
    // The modes differ only for a surrogate known to be alone: lenient writes D800 before "a" as
    // the three bytes ED A0 80, strict stops there. A high surrogate at the very end is
    // sourceExhausted in both, as its low half could still follow.
    struct Case
    {
        std::u16string wide;
        // Counted in bytes: with 3, "a" takes one and the two left are too few for the three of €,
        // so the source stops at 1.
        u32 room;
        ConversionFlags flags;
        ConversionResult result;
        s32 sourceUsed;
        std::string written;
    } cases[] = {
        {u"a\u20AC", 8, ConversionFlags::strictConversion, ConversionResult::conversionOK, 2, "a\xE2\x82\xAC"},
        {{u'a', 0xD800}, 8, ConversionFlags::strictConversion, ConversionResult::sourceExhausted, 1, "a"},
        {{u'a', 0xD800}, 8, ConversionFlags::lenientConversion, ConversionResult::sourceExhausted, 1, "a"},
        {{0xD800, u'a'}, 8, ConversionFlags::strictConversion, ConversionResult::sourceIllegal, 0, ""},
        {{0xD800, u'a'},
         8,
         ConversionFlags::lenientConversion,
         ConversionResult::conversionOK,
         2,
         "\xED\xA0\x80"
         "a"},
        {{0xDC00}, 8, ConversionFlags::strictConversion, ConversionResult::sourceIllegal, 0, ""},
        {{0xDC00}, 8, ConversionFlags::lenientConversion, ConversionResult::conversionOK, 1, "\xED\xB0\x80"},
        {u"a\u20AC", 3, ConversionFlags::strictConversion, ConversionResult::targetExhausted, 1, "a"},
        {{0xD83D, 0xDE00}, 3, ConversionFlags::strictConversion, ConversionResult::targetExhausted, 0, ""},
    };
    for (const auto& c : cases)
    {
        const char16_t* begin = c.wide.data();
        const char16_t* source = begin;
        std::vector<u8> buffer(c.room);
        u8* target = buffer.data();
        EXPECT_EQ(
            kem::core::ConvertUTF16toUTF8(&source, begin + c.wide.size(), &target, buffer.data() + c.room, c.flags),
            c.result);
        EXPECT_EQ(source - begin, c.sourceUsed);
        EXPECT_EQ(std::string(buffer.data(), target), c.written);
    }
}

// Several rows sit on either side of a limit for the second byte, which depends on the lead byte.
// ED 9F BF is U+D7FF, the last code point before the surrogates, and ED A0 80 would be the first
// of them; F4 8F BF BF is U+10FFFF, and F4 90 80 80 lies just above it.
TEST(KemUtf, IsLegalUtf8)
{
    struct Case
    {
        // Exactly one sequence, judged by the length passed with it; a length of zero is not
        // legal.
        std::string sequence;
        bool legal;
    } cases[] = {
        {"a", true},
        {"\x80", false},
        {"\xC1\xBF", false}, // overlong
        {"\xC2\x80", true},
        {"\xC2\xC0", false},
        {"\xE0\x9F\xBF", false}, // overlong
        {"\xE0\xA0\x80", true},
        {"\xED\x9F\xBF", true},
        {"\xED\xA0\x80", false}, // surrogate
        {"\xED\x52\x82", false}, // found by fuzzing: ASCII after ED or F4 passed
        {"\xF4\x05\x80\x80", false},
        {"\xF0\x8F\xBF\xBF", false},
        {"\xF0\x90\x80\x80", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xF8\x88\x80\x80\x80", false}, // five bytes
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            kem::core::isLegalUTF8(reinterpret_cast<const u8*>(c.sequence.data()), static_cast<s32>(c.sequence.size())),
            c.legal)
            << "size " << c.sequence.size();
}

} // namespace kemutftest
