/*
 * Pins down how wrapText splits a text into lines: where it breaks, and the top, widths, index and
 * soft break flag each line gets. The tests use a recording renderer with simple metrics, so the
 * expected numbers can be worked out by hand, and keep a measuring scope open around the calls.
 * Most cases sit in a table run by one parameterized test, which passes its result to expectLines.
 * Separate tests cover the shown width, appending to a filled list, and values too large for s32.
 */
#include "render/WebRenderer.h"

#include "render/ScopedRenderTarget.h"
#include "render/TextStyle.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace wraptexttest
{
using kem::s32;
using kem::core::array;
using kem::core::stringw;
using kem::render::ScopedRenderBegin;
using kem::render::SWrappedTextLine;
using kem::render::TextStyle;
using kem::test::RecordingRenderer;

namespace
{
// Size 10 in the recording renderer: 7 pixels per unit, lines 12 high.
TextStyle size10()
{
    TextStyle style;
    style.size = 10;
    return style;
}

struct Line
{
    // Includes the blanks or line feed that end the line, so the lines joined together give the
    // whole text again.
    std::u16string text;
    s32 y;
    // Counts the trailing blanks and line feed too: "ab " is 3 units of 7, so 21.
    s32 width;
    s32 lineIndex;
    // Tells how the line begins, not how it ends: true after a wrap, false on the first line and
    // after a line feed.
    bool softBreak;
};

// Checks the lines starting at index from; those before it were in the list already. A failed
// ASSERT leaves just this helper, and the calling test goes on.
void expectLines(const array<SWrappedTextLine>& lines, const std::vector<Line>& expected, kem::u32 from = 0)
{
    ASSERT_EQ(lines.size() - from, expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const SWrappedTextLine& line = lines[from + static_cast<kem::u32>(i)];
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(line.text, stringw(expected[i].text.c_str()));
        EXPECT_EQ(line.x, 0);
        EXPECT_EQ(line.y, expected[i].y);
        EXPECT_EQ(line.width, expected[i].width);
        EXPECT_EQ(line.height, 12);
        EXPECT_EQ(line.lineIndex, expected[i].lineIndex);
        EXPECT_EQ(line.softBreak, expected[i].softBreak);
    }
}

struct WrapCase
{
    // Becomes part of the test's name, so it must be unique in the table and consist of letters
    // and digits, as googletest requires.
    const char* name;
    const char16_t* text;
    s32 maxWidth;
    bool wrap;
    std::vector<Line> lines;
};

class WrapText : public ::testing::TestWithParam<WrapCase>
{
};
} // namespace

TEST_P(WrapText, BreaksIntoTheExpectedLines)
{
    RecordingRenderer renderer;
    // The scope is held in a named variable so that it lasts until the test ends and not just for
    // this statement.
    const ScopedRenderBegin measuring = ScopedRenderBegin::measuring(&renderer);
    array<SWrappedTextLine> lines;
    renderer.wrapText(stringw(GetParam().text), size10(), GetParam().maxWidth, GetParam().wrap, lines);
    expectLines(lines, GetParam().lines);
}

// With 7 pixels per unit, "ab cd" needs 35 and breaks at a limit of 25 into 21 and 14. Trailing
// blanks don't count against the limit: "abc" fits in 21 although its line is 28 wide with the
// space. Words are never split, so a long one runs past the limit, and as the first word it leaves
// no empty line before it. A final line feed adds no line, and an empty text gives none.
INSTANTIATE_TEST_SUITE_P(
    Table, WrapText,
    ::testing::Values(
        WrapCase{"TwoWordsWrapped", u"ab cd", 25, true, {{u"ab ", 0, 21, 0, false}, {u"cd", 12, 14, 1, true}}},
        WrapCase{"TwoWordsWithoutWrapping", u"ab cd", 25, false, {{u"ab cd", 0, 35, 0, false}}},
        WrapCase{"EverythingFits", u"ab cd ef", 100, true, {{u"ab cd ef", 0, 56, 0, false}}},
        WrapCase{"TwoLineFeeds",
                 u"a\n\nb",
                 100,
                 true,
                 {{u"a\n", 0, 14, 0, false}, {u"\n", 12, 7, 1, false}, {u"b", 24, 7, 2, false}}},
        WrapCase{"TrailingLineFeedMakesNoEmptyLine", u"ab\n", 100, true, {{u"ab\n", 0, 21, 0, false}}},
        WrapCase{"FirstLongWordStaysOnTheFirstLine",
                 u"abcdefgh ij",
                 20,
                 true,
                 {{u"abcdefgh ", 0, 63, 0, false}, {u"ij", 12, 14, 1, true}}},
        WrapCase{"LaterLongWordGetsALineOfItsOwn",
                 u"ab abcdefgh cd",
                 30,
                 true,
                 {{u"ab ", 0, 21, 0, false}, {u"abcdefgh ", 12, 63, 1, true}, {u"cd", 24, 14, 2, true}}},
        WrapCase{
            "TabsStayAtTheEndOfTheirWords", u"a\tb c", 28, true, {{u"a\tb ", 0, 28, 0, false}, {u"c", 12, 7, 1, true}}},
        WrapCase{"SpacesEndingALineStandPastTheWidth",
                 u"abc   d",
                 28,
                 true,
                 {{u"abc   ", 0, 42, 0, false}, {u"d", 12, 7, 1, true}}},
        WrapCase{"AWordFitsWithoutItsSpace", u"abc d", 21, true, {{u"abc ", 0, 28, 0, false}, {u"d", 12, 7, 1, true}}},
        WrapCase{"LineFeedBeginsAHardLine",
                 u"ab\ncd ef",
                 30,
                 true,
                 {{u"ab\n", 0, 21, 0, false}, {u"cd ", 12, 21, 1, false}, {u"ef", 24, 14, 2, true}}},
        WrapCase{"BreaksAfterAHyphenBetweenLetters",
                 u"ab-cd",
                 25,
                 true,
                 {{u"ab-", 0, 21, 0, false}, {u"cd", 12, 14, 1, true}}},
        WrapCase{"AHyphenBeforeADigitBinds", u"ab-5", 25, true, {{u"ab-5", 0, 28, 0, false}}},
        WrapCase{"SurrogatePairCountsOnce", u"\U0001F600 a", 100, true, {{u"\U0001F600 a", 0, 21, 0, false}}},
        WrapCase{"EmptyText", u"", 100, true, {}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// What a line shows, as a browser centres it: without the blanks or the
// line feed ending it.
TEST(WrapTextLines, TheShownWidthLeavesOutWhatEndsTheLine)
{
    RecordingRenderer renderer;
    const ScopedRenderBegin measuring = ScopedRenderBegin::measuring(&renderer);
    array<SWrappedTextLine> lines;
    // "ab cd" is 35 wide and fits in 40, while adding "ef" would not. The two blanks after "cd"
    // bring the line to 49 but are left out of the shown 35. "gh-ij" fits whole, so its hyphen
    // causes no break.
    renderer.wrapText(stringw(u"ab cd  ef\ngh-ij"), size10(), 40, true, lines);
    std::vector<std::pair<std::u16string, s32>> shown;
    for (const SWrappedTextLine& line : lines)
        shown.emplace_back(std::u16string(line.text.c_str()), line.shownWidth);
    EXPECT_EQ(shown, (std::vector<std::pair<std::u16string, s32>>{{u"ab cd  ", 35}, {u"ef\n", 14}, {u"gh-ij", 35}}));
}

TEST(WrapTextLines, AppendsWithoutContinuingTheCallersLastLine)
{
    RecordingRenderer renderer;
    const ScopedRenderBegin measuring = ScopedRenderBegin::measuring(&renderer);
    array<SWrappedTextLine> lines;
    SWrappedTextLine earlier;
    earlier.text = u"earlier";
    lines.push_back(earlier);
    renderer.wrapText(stringw(u"ab cd"), size10(), 25, true, lines);
    EXPECT_EQ(lines[0].text, stringw(u"earlier"));
    // The new lines start again at top 0 and index 0, and the first is no soft break, although the
    // list already held a line.
    expectLines(lines, {{u"ab ", 0, 21, 0, false}, {u"cd", 12, 14, 1, true}}, 1);
}

TEST(WrapTextLines, HugeWidthsAndTopsSaturateInsteadOfOverflowing)
{
    RecordingRenderer renderer;
    const ScopedRenderBegin measuring = ScopedRenderBegin::measuring(&renderer);
    TextStyle huge;
    huge.size = std::numeric_limits<s32>::max(); // 1503238553 per unit, lines s32 max high
    const s32 most = std::numeric_limits<s32>::max();

    array<SWrappedTextLine> lines;
    // Even two units come to 3006477106, past the s32 maximum, so each of the three lines reaches
    // the largest width.
    renderer.wrapText(stringw(u"ab cd\nef"), huge, most, true, lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].width, most);
    EXPECT_EQ(lines[1].y, most);
    EXPECT_EQ(lines[1].width, most);
    // The limit is itself the s32 maximum. A width clamped before the comparison would equal the
    // limit and seem to fit, so this break depends on comparing the true sum.
    EXPECT_TRUE(lines[1].softBreak);
    EXPECT_EQ(lines[2].y, most); // two line heights
    EXPECT_EQ(lines[2].width, most);

    // wrapText appends, so the earlier lines have to go before the count is checked again.
    lines.clear();
    renderer.wrapText(stringw(u"ab cd"), huge, most, false, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].width, most);
}

} // namespace wraptexttest
