/*
 * Pins the exact results of the helpers for CSS values, file names and HTML text, mostly through
 * tables whose rows are fed to one function each time round a loop. Several helpers change the
 * string they are given, so the loops build a new string for each call and then inspect it.
 * Outputs of the length parsers are preset to unusual values, which separates "left alone" from
 * "written". The CSS tests also send formatted text back through the parser, and the last test
 * repeats number checks under a locale with a decimal comma.
 */
#include "core/text/kemCssText.h"
#include "core/text/kemFileNameText.h"
#include "core/text/kemHtmlText.h"
#include "core/text/kemParseFloat.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kemtextutilstest
{
using kem::f32;
using kem::s32;
using kem::u32;
using kem::core::stringc;
using kem::core::stringw;

// The color is packed as alpha, red, green, blue from the top byte down. An alpha below 255 gives
// the rgba form when allowed, with alpha divided by 255: 0x80 is 128, and 128 / 255 prints as
// 0.501961. Full alpha, or alpha not allowed, gives six hex digits, and the alpha byte is dropped.
TEST(KemCssText, ColorToCssString)
{
    struct Case
    {
        u32 color;
        bool withHash;
        bool allowAlpha;
        const char* text;
    } cases[] = {
        {0x80FF0000, true, true, "rgba(255, 0, 0, 0.501961)"},
        {0x80FF0000, true, false, "#FF0000"},
        {0xFF0A0B0C, true, true, "#0A0B0C"},
        {0x00000000, true, true, "rgba(0, 0, 0, 0)"},
        {0x33102030, true, true, "rgba(16, 32, 48, 0.2)"},
        {0x01FFFFFF, true, true, "rgba(255, 255, 255, 0.003922)"},
        {0xFEABCDEF, false, false, "ABCDEF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kem::core::colorToCSSString(c.color, c.withHash, c.allowAlpha), c.text) << c.text;
}

// Trailing zeros go, but one digit stays after the point, so 100 reads "100.0". The text has no
// exponent form: 1e-7 is too small to leave a digit and becomes "0.0".
TEST(KemCssText, FloatToTrimmedTextKeepsOneDecimal)
{
    struct Case
    {
        f32 value;
        const char* text;
    } cases[] = {
        {2.5f, "2.5"},   {100.0f, "100.0"}, {1.0f, "1.0"},
        {1.25f, "1.25"}, {0.0f, "0.0"},     {-0.125f, "-0.125"},
        {0.1f, "0.1"},   {1e-7f, "0.0"},    {16777216.0f, "16777216.0"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(kem::core::floatToTrimmedText(c.value), c.text);
        char buffer[32];
        // The buffer overload returns the length without the terminator, and must agree with the
        // overload that returns a string.
        EXPECT_EQ(kem::core::floatToTrimmedText(c.value, buffer, sizeof(buffer)), std::strlen(c.text));
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST(KemCssText, FloatToTrimmedTextNeverOverrunsTheBuffer)
{
    // This text has 42 characters: the minus sign, 39 digits and ".0". The capacities below are
    // chosen around that length.
    const stringc huge = kem::core::floatToTrimmedText(-3.4028235e38f);
    EXPECT_EQ(huge, "-340282346638528859811704183484516925440.0");

    // Guard bytes after the capacity must stay untouched.
    char buffer[48];
    // 42 holds the characters but not the terminator and must fail; 43 is the smallest capacity
    // that succeeds.
    for (u32 capacity : {0u, 1u, 8u, 32u, 42u, 43u})
    {
        std::memset(buffer, '#', sizeof(buffer));
        const u32 length = kem::core::floatToTrimmedText(-3.4028235e38f, buffer, capacity);
        // Starting at the capacity checks the bytes just past the permitted room, on success and
        // on failure alike.
        for (u32 i = capacity; i < sizeof(buffer); ++i)
            ASSERT_EQ(buffer[i], '#') << "capacity " << capacity;
        if (capacity > huge.size())
        {
            EXPECT_EQ(length, huge.size());
            EXPECT_STREQ(buffer, huge.c_str());
        }
        else
        {
            EXPECT_EQ(length, 0u);
            // With capacity 0 not even a terminator may be written. The buffer then holds nothing
            // but '#', and reading it as a string would run past its end.
            if (capacity > 0)
            {
                EXPECT_STREQ(buffer, "");
            }
        }
    }
    // A failed call returns 0, while "1234.5" needs 6 characters plus the terminator and fits in 8
    // bytes.
    char small[8];
    EXPECT_EQ(kem::core::floatToTrimmedText(3e38f, small, sizeof(small)), 0u);
    EXPECT_EQ(kem::core::floatToTrimmedText(1234.5f, small, sizeof(small)), 6u);
    EXPECT_STREQ(small, "1234.5");
}

// A single length of 0 percent reads "none", but in a pair it reads "0%". In a pair -1 means
// "auto" and its percent flag adds no sign.
TEST(KemCssText, LengthTexts)
{
    EXPECT_EQ(kem::core::cssLengthToText(0, true), "none");
    EXPECT_EQ(kem::core::cssLengthToText(15, true), "15%");
    EXPECT_EQ(kem::core::cssLengthToText(-4, false), "-4");
    EXPECT_EQ(kem::core::cssLengthPairToText(-1, -1, true, true), "auto, auto");
    EXPECT_EQ(kem::core::cssLengthPairToText(-1, 50, false, true), "auto, 50%");
    EXPECT_EQ(kem::core::cssLengthPairToText(0, -7, true, false), "0%, -7");
}

// Blank text leaves both outputs alone, whereas text without a number, such as "abc", stores 0.
// Numbers beyond the range of s32 are clamped: 99999999999 gives 2147483647.
TEST(KemCssText, ParseCssLength)
{
    struct Case
    {
        const char* text;
        s32 value;
        bool percent;
        // What the caller's string holds after the call, since parseCssLength strips outer blanks
        // and one '%' from it in place.
        const char* trimmed;
    } cases[] = {
        // Outputs are preset to 99 and true, so untouched ones show.
        // A trailing '%' leaves the caller's text with the number alone.
        {" 40% ", 40, true, "40"},
        {"none", 0, true, "none"},
        {"abc", 0, false, "abc"},
        {"", 99, true, ""},
        {" \t\r\n", 99, true, ""},
        {"-12px", -12, false, "-12px"},
        {"%", 0, true, ""},
        {"99999999999", 2147483647, false, "99999999999"},
        {"-99999999999%", -2147483647 - 1, true, "-99999999999"},
        {"5%%", 5, true, "5%"},     // only the last one
        {"None", 0, false, "None"}, // only the exact word
    };
    for (const auto& c : cases)
    {
        stringc text(c.text);
        s32 value = 99;
        bool percent = true;
        kem::core::parseCssLength(text, value, percent);
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(percent, c.percent) << c.text;
        EXPECT_EQ(text, c.trimmed) << c.text;
    }
}

// The text is split at a comma, or at a blank if it has no comma. Without either, as in "12", all
// four outputs keep their presets; an empty half, as in "7,", leaves only its own two outputs
// unchanged.
TEST(KemCssText, ParseCssLengthPair)
{
    struct Case
    {
        const char* text;
        s32 first;
        s32 second;
        bool firstPercent;
        bool secondPercent;
    } cases[] = {
        // Outputs are preset to 99, 98, true, true.
        {"auto, 30%", -1, 30, true, true},
        {"12", 99, 98, true, true},
        {"10 20", 10, 20, false, false},
        {"10%,20", 10, 20, true, false},
        {" 5% , auto ", 5, -1, true, true},
        {"7,", 7, 98, false, true},
        {", 8", 99, 8, true, false},
        // The comma wins over the blank.
        {"1 2,3", 1, 3, false, false},
        {"", 99, 98, true, true},
    };
    for (const auto& c : cases)
    {
        stringc text(c.text);
        s32 first = 99;
        s32 second = 98;
        bool firstPercent = true;
        bool secondPercent = true;
        kem::core::parseCssLengthPair(text, first, second, firstPercent, secondPercent);
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
        EXPECT_EQ(firstPercent, c.firstPercent) << c.text;
        EXPECT_EQ(secondPercent, c.secondPercent) << c.text;
    }
}

// Formats a pair and parses it again, including "auto" and both ends of the s32 range, so the
// writer and the parser must agree on separator, percent sign and "auto".
TEST(KemCssText, LengthPairTextReadsBack)
{
    struct Case
    {
        s32 first;
        s32 second;
        bool firstPercent;
        bool secondPercent;
    } cases[] = {
        {-1, 50, false, true}, {0, 0, false, false}, {100, -1, true, false}, {-2147483647 - 1, 2147483647, true, true}};
    for (const auto& c : cases)
    {
        stringc text = kem::core::cssLengthPairToText(c.first, c.second, c.firstPercent, c.secondPercent);
        s32 first = 0;
        s32 second = 0;
        // "auto" carries no percent sign and the parser leaves that flag as it was. The flags
        // therefore start from the row's values; a preset of true would fail the row with -1 and
        // false.
        bool firstPercent = c.firstPercent;
        bool secondPercent = c.secondPercent;
        kem::core::parseCssLengthPair(text, first, second, firstPercent, secondPercent);
        EXPECT_EQ(first, c.first) << text.c_str();
        EXPECT_EQ(second, c.second) << text.c_str();
        EXPECT_EQ(firstPercent, c.firstPercent) << text.c_str();
        EXPECT_EQ(secondPercent, c.secondPercent) << text.c_str();
    }
}

// Each UTF-16 unit that is not kept becomes one '_'. The three at the end come from one unit for
// U+00E9 and two for U+1F600.
TEST(KemFileNameText, SanitizeKeepsLettersDigitsDotAndDash)
{
    stringw text(u"a/b\\c:d*e?f\"g<h>i|j k.L-9\u00E9\U0001F600");
    kem::core::sanitizeFileName(text);
    EXPECT_EQ(text, stringw(u"a_b_c_d_e_f_g_h_i_j_k.L-9___"));
    stringw empty;
    kem::core::sanitizeFileName(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(KemFileNameText, FileNamesCleanEachUnitAndPublishedNamesEachCharacter)
{
    // A character outside the basic plane is two units but one character; a
    // surrogate without its other half is one. A name made from text keeps
    // its length in units; a published name shows one '_' per character.
    const char16_t lowAlone[] = {u'a', 0xDE00, u'b', 0};
    // The high half is followed only by the terminator, which must not be taken as its partner.
    const char16_t highAtEnd[] = {u'a', 0xD83D, 0};
    // A low half before a high half is no pair, so even the published name shows two '_' here.
    const char16_t swapped[] = {u'a', 0xDE00, 0xD83D, u'b', 0};
    struct Case
    {
        const char16_t* text;
        const char16_t* sanitized;
        const char16_t* published;
        // The base name replaces the dot as well, so "b.png" ends as "b_png", and it counts
        // characters as the published name does.
        const char16_t* baseName;
    } cases[] = {
        {u"a\U0001F600b.png", u"a__b.png", u"a_b.png", u"a_b_png"},
        {u"\U0001F600\U0001F4A9", u"____", u"__", u"__"},
        {u"\U0001F600", u"__", u"_", u"_"},
        {lowAlone, u"a_b", u"a_b", u"a_b"},
        {highAtEnd, u"a_", u"a_", u"a_"},
        {swapped, u"a__b", u"a__b", u"a__b"},
    };
    for (const auto& c : cases)
    {
        stringw text(c.text);
        kem::core::sanitizeFileName(text);
        // c refers into the array, so &c - cases is the row index. It identifies a failing row
        // whose text may hold unpaired surrogates.
        EXPECT_EQ(text, stringw(c.sanitized)) << "case " << (&c - cases);
        stringw named(c.text);
        EXPECT_EQ(kem::core::makeFileNameFromText(named), stringw(c.sanitized)) << "case " << (&c - cases);
        stringw published(c.text);
        EXPECT_EQ(kem::core::makePublishedFileName(published), stringw(c.published)) << "case " << (&c - cases);
        EXPECT_EQ(kem::core::makeSafeFileBaseName(stringw(c.text)), stringw(c.baseName)) << "case " << (&c - cases);
    }
    stringw name(u"\U0001F600.html");
    EXPECT_EQ(kem::core::makeFileNameFromText(name), stringw(u"__.html"));
    // The blank and the emoji give one '_' each, hence two before ".html".
    EXPECT_EQ(kem::core::publishedFileName(u"News \U0001F600.HTML"), stringw(u"news__.html"));
    EXPECT_EQ(kem::core::publishedFileName(u"\U0001F600.HTML"), stringw(u"_.html"));
}

// Names that are empty or made only of dots become "unnamed", and any other leading dot gets a '_'
// in front. For "../etc" the slash is replaced first, giving ".._etc", and the prefix makes it
// "_.._etc".
TEST(KemFileNameText, MakeFileNameNeverGivesAnEmptyHiddenOrDotName)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* name;
    } cases[] = {
        {u"\u00DCber uns?", u"_ber_uns_"},
        {u"", u"unnamed"},
        {u".", u"unnamed"},
        {u"..", u"unnamed"},
        {u"...", u"unnamed"},
        {u".htaccess", u"_.htaccess"},
        {u"../etc", u"_.._etc"},
        {u"index.html", u"index.html"},
        {u"?", u"_"},
    };
    for (const auto& c : cases)
    {
        stringw text(c.text);
        stringw& answer = kem::core::makeFileNameFromText(text);
        // The function edits its argument and returns a reference to that same string, not to a
        // copy.
        EXPECT_EQ(&answer, &text);
        EXPECT_EQ(text, stringw(c.name));
    }
}

// Both '/' and '\\' separate folders, and only what follows the last one is cleaned. A path ending
// in a separator leaves an empty component, which becomes "unnamed". Letter case is kept, unlike
// in a published name.
TEST(KemFileNameText, LastPathComponentBecomesASafeNameInsideItsFolder)
{
    struct Case
    {
        const char16_t* path;
        const char16_t* name;
    } cases[] = {
        {u"/home/a/logo.png", u"logo.png"},
        {u"C:\\pics\\My Logo.PNG", u"My_Logo.PNG"},
        {u"/pics/..", u"unnamed"},
        {u"/pics/.", u"unnamed"},
        {u"/pics/", u"unnamed"},
        {u"", u"unnamed"},
        {u"/x/.hidden.png", u"_.hidden.png"},
        {u"/x/a.p/g", u"g"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kem::core::safeFileNameOf(stringw(c.path)), stringw(c.name)) << "case " << (&c - cases);
}

// Published names are lower-cased and replace other characters with '_', so different names can
// meet: U+00DC and '?' both lead to "_ber". Comparing published names reveals such a clash.
TEST(KemFileNameText, NamesThatPublishToOnePlaceHaveOnePublishedName)
{
    EXPECT_EQ(kem::core::publishedFileName(u"News"), kem::core::publishedFileName(u"news"));
    EXPECT_EQ(kem::core::publishedFileName(u"My Page.HTML"), stringw(u"my_page.html"));
    EXPECT_EQ(kem::core::publishedFileName(u"\u00DCber"), kem::core::publishedFileName(u"?ber"));
    EXPECT_EQ(kem::core::publishedFileName(u".."), stringw(u"unnamed"));
}

// Blanks at the ends are trimmed before the rest is replaced, so they leave no '_'. An empty
// result stays empty here; callers do not get the "unnamed" that makeFileNameFromText supplies.
TEST(KemFileNameText, SafeFileBaseNameKeepsOnlyLowerCaseLettersDigitsAndUnderscores)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* name;
    } cases[] = {
        {u"My Holiday", u"my_holiday"},
        {u" \t\r\nMy Holiday \n", u"my_holiday"},
        {u"JPG", u"jpg"},
        {u" \t ", u""},
        {u"", u""},
        {u"a.b-c/d\\e", u"a_b_c_d_e"},
        {u"..", u"__"},
        {u"\u00C9t\u00E9\U0001F600", u"_t__"},
        {u"Qfd_3", u"qfd_3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kem::core::makeSafeFileBaseName(stringw(c.text)), stringw(c.name))
            << stringc(stringw(c.text)).c_str();
}

// Only '\n' turns into a break, so the '\r' of a "\r\n" pair remains in front of it. Existing
// entities are not recognised: the '&' of "&lt;" is escaped again. Apostrophes stay as they are.
TEST(KemHtmlText, EscapeHtml)
{
    struct Case
    {
        const char16_t* source;
        const char16_t* html;
    } cases[] = {
        {u"a<b & c", u"a&lt;b &amp; c"},
        {u"say \"hi\"", u"say &quot;hi&quot;"},
        {u"one\ntwo\r\n", u"one<br/>two\r<br/>"},
        {u"&lt;", u"&amp;lt;"},
        {u"it's > 2", u"it's &gt; 2"},
        {u"", u""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(kem::core::escapeHtml(stringw(c.source)), stringw(c.html));
        // The old content shows that the result replaces the target instead of being appended to
        // it.
        stringw target(u"old");
        kem::core::escapeHtmlInto(stringw(c.source), target);
        EXPECT_EQ(target, stringw(c.html));
    }
    // Source and target may be the same string, so the source must not be lost before it has been
    // read in full.
    stringw same(u"<&>");
    kem::core::escapeHtmlInto(same, same);
    EXPECT_EQ(same, stringw(u"&lt;&amp;&gt;"));
}

// Differs from escapeHtml in leaving '\n' alone, because a <br/> inside an attribute value would
// become part of the value. Apostrophes are not escaped, so the result suits values in double
// quotes.
TEST(KemHtmlText, EscapeHtmlAttributeKeepsLineBreaks)
{
    struct Case
    {
        const char16_t* source;
        const char16_t* value;
    } cases[] = {
        {u"a\" onclick=\"x", u"a&quot; onclick=&quot;x"},
        {u"<b>&amp;", u"&lt;b&gt;&amp;amp;"},
        {u"one\ntwo 'x'", u"one\ntwo 'x'"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kem::core::escapeHtmlAttribute(stringw(c.source)), stringw(c.value));
}

// A block is copied unchanged from "<?php", in any letter case, through its "?>". An opening
// without a closing "?>" is treated as plain text and escaped, as the "<?php open" row shows.
TEST(KemHtmlText, EscapeHtmlKeepsPhpBlocks)
{
    struct Case
    {
        const char16_t* source;
        const char16_t* html;
    } cases[] = {
        {u"x<y <?php if ($a<2) echo 1; ?> z>w", u"x&lt;y <?php if ($a<2) echo 1; ?> z&gt;w"},
        {u"a <?PHP b", u"a &lt;?PHP b"},
        {u"<?Php 1<2 ?><b><?php \"\" ?>&", u"<?Php 1<2 ?>&lt;b&gt;<?php \"\" ?>&amp;"},
        {u"<?php ok ?> and <?php open", u"<?php ok ?> and &lt;?php open"},
        {u"no php <here>", u"no php &lt;here&gt;"},
    };
    for (const auto& c : cases)
    {
        stringw target;
        kem::core::escapeHtmlKeepPhp(stringw(c.source), target);
        EXPECT_EQ(target, stringw(c.html));
    }
}

// An end tag counts only when the whole name matches: "</scripts>" stays part of the content,
// while "</script >" closes it. An element left open runs to the end of the text, and an empty one
// gives no entry. Tags inside comments are skipped, but "<!-->" and "<!--->" are complete
// comments, so the script after them is found. A '>' within a quoted attribute does not end the
// tag; title and textarea are not included.
TEST(KemHtmlText, RawTextContentsAreTheInsidesOfScriptStyleAndTheirLike)
{
    struct Case
    {
        const char16_t* html;
        // The insides expected, in document order.
        std::vector<std::u16string> contents;
    } cases[] = {
        {u"<meta content=\"\u00E9\"><script>var a = '\u00E9';</script><p>\u00E9</p>", {u"var a = '\u00E9';"}},
        {u"<STYLE type=\"text/css\">p { content: \"\u00E9\" }</Style ><style></style>", {u"p { content: \"\u00E9\" }"}},
        {u"<script data-x=\"a>b\" src='c>d'>x</script>", {u"x"}},
        {u"<script>a</scripts></script ><script>b", {u"a</scripts>", u"b"}},
        {u"<xmp>1</xmp><iframe>2</iframe><noembed>3</noembed><noframes>4</noframes><noscript>5</noscript>",
         {u"1", u"2", u"3", u"4", u"5"}},
        {u"<!-- <script>no</script> --><script>yes</script>", {u"yes"}},
        {u"<!--><script>yes</script><!---><style>too</style>", {u"yes", u"too"}},
        {u"<!-- <script>open comment", {}},
        {u"<scripted>no</scripted><title>\u00E9</title><textarea>\u00E9</textarea>", {}},
        {u"<script src=\"open", {}},
        {u"<script/>x</script>", {u"x"}},
        {u"<", {}},
        {u"", {}},
    };
    for (const auto& c : cases)
    {
        const stringw html(c.html);
        std::vector<std::u16string> contents;
        // A range holds unit offsets into html, with end one past the last unit, so the two
        // pointers form an ordinary iterator pair.
        for (const kem::core::SUnitRange& range : kem::core::findRawTextContents(html))
            contents.emplace_back(html.c_str() + range.begin, html.c_str() + range.end);
        EXPECT_EQ(contents, c.contents) << "case " << (&c - cases);
    }
}

// Low, left and right double quotes all become '"' and single ones become an apostrophe.
// Guillemets are left as they are.
TEST(KemHtmlText, ReplaceTypographicQuotes)
{
    stringw text(u"\u201Cx\u201D \u201Ey\u201C \u2018z\u2019 \u00AB\u00BB");
    kem::core::replaceTypographicQuotes(text);
    EXPECT_EQ(text, stringw(u"\"x\" \"y\" 'z' \u00AB\u00BB"));
}

// The printf and strtod families take their decimal mark from the C locale, so helpers relying on
// them would write "0,5" here and break CSS and stored numbers.
TEST(KemTextLocale, NumberTextsIgnoreADecimalCommaLocale)
{
    const ScopedLocale locale(ScopedLocale::decimalComma);
    // Without a locale that really uses a comma the checks below would prove nothing, so the test
    // is reported as skipped.
    if (!locale.hasDecimalComma())
        GTEST_SKIP() << ScopedLocale::decimalComma << " is not installed (scripts/install-deps generates it)";

    EXPECT_EQ(stringc(0.5), "0.500000");
    EXPECT_EQ(kem::core::floatToTrimmedText(2.5f), "2.5");
    EXPECT_EQ(kem::core::colorToCSSString(0x80FF0000, true, true), "rgba(255, 0, 0, 0.501961)");
    f32 value = 0.0f;
    const char* text = "0.5";
    // A parser expecting a comma would stop at the point, having used one character and read 0;
    // all three must be used.
    EXPECT_EQ(kem::core::parseFloat(text, value), text + 3);
    EXPECT_EQ(value, 0.5f);
}

} // namespace kemtextutilstest
