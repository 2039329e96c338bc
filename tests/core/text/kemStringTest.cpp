#include "core/text/kemString.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kemstringtest
{
using kem::s32;
using kem::u32;
using kem::core::stringc;
using kem::core::stringw;

template <typename Text, typename Value> constexpr bool appendsWithPlus = requires(Text text, Value value)
{
    text += value;
};

TEST(KemString, NullAssignmentEmptiesAndKeepsCapacity)
{
    stringc s("hello");
    const u32 capacity = s.allocated_size();
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.size(), 0u);
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_EQ(s.allocated_size(), capacity);
}

// Every way to an empty string (made empty, copied from or cut to an empty
// one, moved from) owns no buffer, and each behaves as an ordinary string
// afterwards: what is written into one never shows in another.
TEST(KemString, EmptyStringsOwnNoBufferAndStayIndependent)
{
    stringw made;
    stringw copied(made);
    stringw cut = stringw(u"abc").subString(1, 0);
    stringw source(u"moved");
    stringw moved(std::move(source));
    stringw fromEmptyText(u"");
    for (const stringw* empty : {&made, &copied, &cut, &source, &fromEmptyText})
    {
        EXPECT_TRUE(empty->empty());
        EXPECT_EQ(empty->allocated_size(), 0u);
        EXPECT_EQ(empty->c_str()[0], u'\0');
    }
    EXPECT_EQ(moved, u"moved");

    made.append(u'x');
    copied += u"yz";
    cut.append(stringw(u"w"));
    source = u"again";
    fromEmptyText.append(fromEmptyText);
    fromEmptyText.make_lower();
    EXPECT_EQ(made, u"x");
    EXPECT_EQ(copied, u"yz");
    EXPECT_EQ(cut, u"w");
    EXPECT_EQ(source, u"again");
    EXPECT_TRUE(fromEmptyText.empty());
    EXPECT_EQ(stringw().c_str()[0], u'\0') << "the shared terminator is never written";
    EXPECT_EQ(stringc().size(), 0u);
}

TEST(KemString, AssigningOwnBufferChangesNothing)
{
    stringc s("hello");
    s = s.c_str();
    EXPECT_EQ(s, "hello");
    s = s;
    EXPECT_EQ(s, "hello");
}

TEST(KemString, WidthConversionsSignExtendAndKeepLowByte)
{
    const char narrow[] = {static_cast<char>(0xE9), 0};
    stringw w(narrow);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0], 0xFFE9);
    stringc n(u"\u20AC");
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(n[0]), 0xAC);
    stringw fromNull(static_cast<const char*>(nullptr));
    EXPECT_TRUE(fromNull.empty());
}

TEST(KemString, NumberTexts)
{
    struct Case
    {
        s32 value;
        const char* text;
    } cases[] = {{0, "0"}, {-45, "-45"}, {-2147483647 - 1, "-2147483648"}, {2147483647, "2147483647"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(stringc(c.value), c.text);
        EXPECT_EQ(stringw(c.value), stringw(c.text));
    }
    EXPECT_EQ(stringc(4294967295u), "4294967295");
    EXPECT_EQ(stringc(1.5), "1.500000");
    EXPECT_EQ(stringw(-0.25), u"-0.250000");
    // Far longer than any fixed buffer of the old formatter.
    EXPECT_EQ(stringc(1e300).size(), 301u + 7u);
    stringc s("n=");
    s.appendNumber(-7);
    s.appendNumber(8u);
    EXPECT_EQ(s, "n=-78");
}

TEST(KemString, AppendingACharacterAppendsItself)
{
    stringw wide(u"a");
    wide += 'x';
    wide += u'y';
    wide += static_cast<char>(0xE9); // widened as every narrow byte is
    EXPECT_EQ(std::u16string(wide.c_str()), u"axy\uFFE9");
    stringc narrow("a");
    narrow += static_cast<kem::u8>(65);
    narrow += static_cast<signed char>('b');
    narrow += 'c';
    EXPECT_STREQ(narrow.c_str(), "aAbc");
    // A number never slips in as a character either: it has its own call.
    static_assert(!appendsWithPlus<stringc, s32>);
    static_assert(!appendsWithPlus<stringw, u32>);
    static_assert(!appendsWithPlus<stringw, double>);
}

TEST(KemString, AppendGrowsExactly)
{
    stringc s("ab");
    s.append('c');
    EXPECT_EQ(s.allocated_size(), 4u);
    s.append(s);
    EXPECT_EQ(s, "abcabc");
    s.append(static_cast<const char*>(nullptr));
    EXPECT_EQ(s, "abcabc");
    s.append(s.c_str() + 4);
    EXPECT_EQ(s, "abcabcbc");
}

TEST(KemString, AppendToItselfWithSpareRoomStaysTerminated)
{
    // Both ways a string keeps more room than it uses: a null assignment and
    // a reallocate beyond its size. The copy must not overtake itself.
    stringc emptied("abcdef");
    emptied = static_cast<const char*>(nullptr);
    emptied.append('a');
    emptied.append(emptied);
    EXPECT_EQ(emptied.size(), 2u);
    EXPECT_STREQ(emptied.c_str(), "aa");

    stringw roomy(u"xyz");
    roomy.reallocate(16);
    roomy.append(roomy);
    EXPECT_EQ(roomy, u"xyzxyz");
    EXPECT_EQ(roomy.c_str()[6], 0);
    EXPECT_EQ(roomy.allocated_size(), 16u);
}

TEST(KemString, ReallocateSmallerKeepsTerminator)
{
    stringc s("abcdef");
    s.reallocate(3);
    EXPECT_EQ(s.size(), 2u);
    EXPECT_STREQ(s.c_str(), "ab");
}

TEST(KemString, SubString)
{
    const stringc s("abcdef");
    EXPECT_EQ(s.subString(2, 100), "cdef");
    EXPECT_TRUE(s.subString(6, 1).empty());
    EXPECT_TRUE(s.subString(0, 0).empty());
    EXPECT_TRUE(s.subString(-1, 3).empty());
    EXPECT_EQ(s.subString(1, 2), "bc");
}

TEST(KemString, Searches)
{
    const stringc s("abcdef");
    EXPECT_EQ(s.find(""), -1);
    EXPECT_EQ(s.find(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(s.find("cd", 3), -1);
    EXPECT_EQ(s.find("cd", 1), 2);
    EXPECT_EQ(s.find("abcdefg"), -1);
    EXPECT_EQ(stringc("x<?php").findNoCase("<?PHP", 0), 1);
    EXPECT_EQ(stringw(u"x<?php").findNoCase("<?PHP", 0), 1);
    EXPECT_EQ(stringw(u"\u00e9t\u00e9").find("t"), 1);
    EXPECT_EQ(s.findFirst('c'), 2);
    EXPECT_EQ(s.findNext('c', 3), -1);
    EXPECT_EQ(s.findNext('a', 7), -1);
    EXPECT_EQ(stringc("abca").findLast('a'), 3);
    EXPECT_EQ(stringc("abca").findLast('a', 2), 0);
    EXPECT_EQ(stringc("abca").findLast('z'), -1);
    EXPECT_TRUE(stringw(u"index.html").startsWith(u"index"));
    EXPECT_TRUE(stringw(u"index").startsWith(u""));
    EXPECT_FALSE(stringw(u"in").startsWith(u"index"));
    EXPECT_FALSE(stringw(u"in").startsWith(static_cast<const char16_t*>(nullptr)));
}

TEST(KemString, TrimAndReplace)
{
    stringc blanks(" \t \t");
    blanks.trim();
    EXPECT_TRUE(blanks.empty());
    stringc s(" a b ");
    s.trim();
    EXPECT_EQ(s, "a b");
    stringc r("aba");
    r.replaceAll("a", "aa");
    EXPECT_EQ(r, "aabaa");
    r.replaceAll("", "x");
    EXPECT_EQ(r, "aabaa");
    stringw lower(u"AbC\u00C4");
    lower.make_lower();
    EXPECT_EQ(lower, u"abc\u00C4");
}

TEST(KemString, Comparisons)
{
    EXPECT_TRUE(stringc("ab") < stringc("abc"));
    EXPECT_TRUE(stringc("abc") < stringc("abd"));
    EXPECT_FALSE(stringc("b") < stringc("abc"));
    // Bytes compare unsigned, so UTF-8 text sorts by code point (U+007A
    // before U+00E9, whose first byte is 0xC3) as the same text does in a wide
    // string; signed bytes would put every non-ASCII letter before 'a'.
    EXPECT_TRUE(stringc("z") < stringc("\xC3\xA9"));
    EXPECT_FALSE(stringc("\xC3\xA9") < stringc("z"));
    EXPECT_TRUE(stringc("ab\x7F") < stringc("ab\x80"));
    EXPECT_TRUE(stringw(u"z") < stringw(u"\u00E9"));
    EXPECT_FALSE(stringc("abc") == static_cast<const char*>(nullptr));
    EXPECT_TRUE(stringc("AbC").equalsIgnoreCase(stringc("aBc")));
    EXPECT_NE(stringc("abc"), stringc("abd"));
}

} // namespace kemstringtest
