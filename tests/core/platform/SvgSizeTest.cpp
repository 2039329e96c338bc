/*
 * Checks how the size of an SVG image is read from its root element. A table of start tags runs
 * through one parameterized test, which calls readSvgSize and compares both sides, or looks for
 * untouched outputs where no size can be had. Separate tests cover the byte limit, independence
 * from the process locale, and readSvgRoot, which fills an SSvgRoot with the size, the viewBox,
 * the name and the place where the start tag ends.
 */
#include "core/platform/SvgSize.h"

#include "support/ScopedLocale.h"

#include <gtest/gtest.h>
#include <string>

namespace svgsizetest
{
using kem::f32;
using kem::core::readSvgSize;

namespace
{
struct SSizeCase
{
    // Measured by building a std::string from it, so a case cannot hold a zero byte.
    const char* text;
    bool found;
    // Expected sides in pixels at 96 to the inch: 72pt is 72 / 72 * 96 = 96, and 1pc is 16.
    // Compared only where found is true; the zeros in the failing rows are filler.
    double width;
    double height;
};

// Each side comes from its own attribute if that is usable, and otherwise from the viewBox.
// Percentages and em count as unusable. The sides are settled separately and without scaling:
// width 80 with a viewBox of 40 by 30 gives 80 by 30, not 80 by 60. If either side stays unknown
// the whole call fails, as with width 100 alone.
const SSizeCase SizeCases[] = {
    {R"(<svg width="100" height="50">)", true, 100, 50},
    {R"(<svg width="100px" height="50px"/>)", true, 100, 50},
    {R"(<svg width="72pt" height="36pt">)", true, 96, 48},
    {R"(<svg width="6pc" height="1pc">)", true, 96, 16},
    {R"(<svg width="25.4mm" height="12.7mm">)", true, 96, 48},
    {R"(<svg width="2.54cm" height="1cm">)", true, 96, 96 / 2.54},
    {R"(<svg width="1in" height="0.5in">)", true, 96, 48},
    {R"(<svg width=" 1e2 " height='+5E1'>)", true, 100, 50},
    {R"(<svg viewBox="0 0 40 30">)", true, 40, 30},
    {R"(<svg viewBox="-5,-5,40,30">)", true, 40, 30},
    // Spaces after a comma once made the reader loop forever.
    {"<svg viewBox=\" -1 , -1 ,\t50e0 ,30 \">", true, 50, 30},
    {R"(<svg width="100%" height="100%" viewBox="0 0 40 30">)", true, 40, 30},
    {R"(<svg width="80" viewBox="0 0 40 30">)", true, 80, 30},
    {R"(<svg width="2em" height="20" viewBox="0 0 40 30">)", true, 40, 20},
    {R"(<svg width="100" height="50" viewBox="0 0 1 1">)", true, 100, 50},
    {"\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- a <svg width='1' height='1'> in a comment -->\n"
     "<!DOCTYPE svg [ <!ENTITY e \"<svg>\"> ]>\n<svg:svg xmlns:svg='http://www.w3.org/2000/svg' width='7' height='8'>",
     true, 7, 8},
    // Garbage and sizes that cannot be used.
    {"", false, 0, 0},
    {"not xml at all", false, 0, 0},
    {R"(<html width="10" height="10">)", false, 0, 0},
    {R"(<svg>)", false, 0, 0},
    {R"(<svg width="100">)", false, 0, 0},
    {R"(<svg width="-4" height="5">)", false, 0, 0},
    {R"(<svg width="0" height="0">)", false, 0, 0},
    {R"(<svg width="abc" height="5">)", false, 0, 0},
    {R"(<svg width="10furlong" height="5">)", false, 0, 0},
    {R"(<svg width="nan" height="inf">)", false, 0, 0},
    {R"(<svg width="1e300" height="5">)", false, 0, 0},
    {R"(<svg viewBox="0 0 40">)", false, 0, 0},
    {R"(<svg viewBox="0 0 40 -30">)", false, 0, 0},
    // Sides too small for a float once answered a size of 0; a width of them
    // falls back on the viewBox like any unusable width.
    {R"(<svg viewBox="-4+1 +61E-51 3E1">)", false, 0, 0},
    {R"(<svg width="1e-60" height="5">)", false, 0, 0},
    {R"(<svg width="1e-60" height="5" viewBox="0 0 40 30">)", true, 40, 5},
    {R"(<svg viewBox=", 0 0 40 30">)", false, 0, 0},
    {R"(<svg viewBox="0,,0 40 30">)", false, 0, 0},
    {R"(<svg viewBox="0 0 40 30 7">)", false, 0, 0},
    {R"(<svg width="10" height="10)", false, 0, 0},
    {R"(<svg width=10 height=10>)", false, 0, 0},
    {R"(<!-- never closed <svg width="1" height="1">)", false, 0, 0},
    {R"(<?xml never closed <svg width="1" height="1">)", false, 0, 0},
};

class SvgSizeTableTest : public ::testing::TestWithParam<SSizeCase>
{
};
} // namespace

TEST_P(SvgSizeTableTest, ReadsTheRootElementsSize)
{
    const SSizeCase& c = GetParam();
    const std::string text = c.text;
    // No case expects -1, so the failure branch can tell an output left alone from one that was
    // set to 0.
    f32 width = -1, height = -1;
    EXPECT_EQ(readSvgSize(text.data(), text.size(), width, height), c.found);
    if (c.found)
    {
        // The tolerance allows for single precision: 1cm is 96 / 2.54, about 37.795, which an f32
        // holds only approximately.
        EXPECT_NEAR(width, c.width, 1e-3);
        EXPECT_NEAR(height, c.height, 1e-3);
    }
    else
    {
        EXPECT_EQ(width, -1) << "left alone on failure";
        EXPECT_EQ(height, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SvgSizeTableTest, ::testing::ValuesIn(SizeCases));

TEST(SvgSize, ReadsOnlyTheGivenBytes)
{
    const std::string text = R"(<svg width="100" height="50">)";
    f32 width = 0, height = 0;
    // The tag has 29 bytes and 19 are passed, so the input stops after the first two letters of
    // height. The rest still lies behind it in memory: a reader that ran on to the terminator
    // would find 100 by 50 and answer true.
    EXPECT_FALSE(readSvgSize(text.data(), text.size() - 10, width, height));
    EXPECT_FALSE(readSvgSize(nullptr, 10, width, height));
}

TEST(SvgSize, NumbersIgnoreTheProcessLocale)
{
    // A decimal-comma locale must not change how "12.5" reads.
    const ScopedLocale locale(ScopedLocale::decimalComma);
    // Without the locale the checks below would pass whatever the reader did, so the test is
    // reported as skipped.
    if (!locale.hasDecimalComma())
        GTEST_SKIP() << ScopedLocale::decimalComma << " is not installed (scripts/install-deps generates it)";
    const std::string text = R"(<svg width="12.5" height="0.5in">)";
    f32 width = 0, height = 0;
    EXPECT_TRUE(readSvgSize(text.data(), text.size(), width, height));
    EXPECT_FLOAT_EQ(width, 12.5f);
    // 0.5 * 96 = 48. A conversion that stopped at the point would read 0 here and 12 for the
    // width.
    EXPECT_FLOAT_EQ(height, 48.0f);
}

TEST(SvgSize, RootTellsWhatARewriterNeeds)
{
    struct
    {
        const char* text;
        bool viewBoxPresent, viewBoxUsable;
        // Only compared where viewBoxUsable is true; the other rows leave it empty.
        double viewBox[4];
        const char* preserve;
        const char* name;
        const char* afterStartTag; // the text from startTagEnd on
        bool selfClosing;
    } const cases[] = {
        {R"(<svg width="10" height="5" viewBox="-1 2 30 40" preserveAspectRatio="xMidYMid slice"><g/></svg>)",
         true,
         true,
         {-1, 2, 30, 40},
         "xMidYMid slice",
         "svg",
         "><g/></svg>",
         false},
        // The last of a repeated attribute counts.
        {R"(<svg:svg width='10' height='5' viewBox='0 0 1 1' viewBox='1 1 2 3' preserveAspectRatio='none'
              preserveAspectRatio='xMaxYMax' />)",
         true,
         true,
         {1, 1, 2, 3},
         "xMaxYMax",
         "svg:svg",
         "/>",
         true},
        {R"(<svg width="10" height="5" viewBox="0 0 -1 1">)", true, false, {}, "", "svg", ">", false},
        {R"(<svg width="10" height="5">)", false, false, {}, "", "svg", ">", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        kem::core::SSvgRoot root;
        // The checks below read root, so a failure ends the test here, and the remaining cases do
        // not run.
        ASSERT_TRUE(kem::core::readSvgRoot(text.data(), text.size(), root));
        // All cases declare 10 by 5, which shows that an unusable viewBox does not spoil a size
        // given by the attributes.
        EXPECT_FLOAT_EQ(root.width, 10.0f);
        EXPECT_FLOAT_EQ(root.height, 5.0f);
        EXPECT_EQ(root.viewBoxPresent, c.viewBoxPresent);
        EXPECT_EQ(root.viewBoxUsable, c.viewBoxUsable);
        // The flag is part of the loop condition, so an unusable viewBox compares no numbers and
        // the content of root.viewBox is left open for it.
        for (int i = 0; c.viewBoxUsable && i < 4; ++i)
            EXPECT_EQ(root.viewBox[i], c.viewBox[i]) << i;
        EXPECT_EQ(root.preserveAspectRatio, c.preserve);
        EXPECT_EQ(root.name, c.name);
        // startTagEnd is the offset of the closing bracket, or of the slash before it in a
        // self-closing tag. Text inserted there still lands inside the start tag.
        EXPECT_EQ(text.substr(root.startTagEnd), c.afterStartTag);
        EXPECT_EQ(root.selfClosing, c.selfClosing);
    }
}

} // namespace svgsizetest
