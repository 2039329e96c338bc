// The new-site list's pure parts: description files, companion files,
// labels, the list's order and its cells.

#include "dialogs/TemplateListing.h"

#include "core/text/kemUtf.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace templatelistingtest
{
namespace listing = templatelisting;
using kem::s32;
using kem::core::stringw;

namespace
{
// Input bytes and the reading expected of them; the flags tell an absent key from one that is
// present with the value 0 or an empty label.
struct SDescriptionCase
{
    std::string bytes;
    bool hasPriority;
    s32 priority;
    bool hasLabel;
    std::string label;
};

class DescriptionFile : public ::testing::TestWithParam<SDescriptionCase>
{
};

TEST_P(DescriptionFile, GivesPriorityAndLabelAsWritten)
{
    const SDescriptionCase& c = GetParam();
    const listing::SDescription read = listing::parseDescription(c.bytes);
    EXPECT_EQ(read.hasPriority, c.hasPriority);
    EXPECT_EQ(read.priority, c.priority);
    EXPECT_EQ(read.hasLabel, c.hasLabel);
    EXPECT_EQ(utf8(read.label), c.label);
}

// Expected priority when the text has no priority key; the order test below reuses it for the
// entries without a priority of their own.
const s32 none = listing::defaultPriority;
// The key alone sets hasPriority, even when no number follows: "priority: none" and "priority:- 5"
// both give 0. Numbers out of range stop at INT_MAX or INT_MIN. The zero-byte case passes its
// length, 14 + 1 + 10 = 25, because a std::string made from the bare literal would end at the zero
// byte and leave the rest untested.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptionFile,
    ::testing::Values(SDescriptionCase{"", false, none, false, ""},
                      SDescriptionCase{"priority: 12\ndisplaytext:Shop;\n", true, 12, true, "Shop"},
                      // Lines and order play no part; the first of each key counts.
                      SDescriptionCase{"displaytext:B;priority:3 priority:1", true, 3, true, "B"},
                      SDescriptionCase{"priority:\t\n -40x", true, -40, false, ""},
                      SDescriptionCase{"priority:+7", true, 7, false, ""},
                      SDescriptionCase{"priority: none", true, 0, false, ""},
                      SDescriptionCase{"priority:- 5", true, 0, false, ""},
                      SDescriptionCase{"priority:99999999999", true, INT_MAX, false, ""},
                      SDescriptionCase{"priority:-99999999999999999999", true, INT_MIN, false, ""},
                      // Letter case counts in the keys.
                      SDescriptionCase{"Priority:5 DisplayText:x;", false, none, false, ""},
                      // Kept exactly: blanks, line breaks, capitals.
                      SDescriptionCase{"displaytext: My Site\n;", false, none, true, " My Site\n"},
                      SDescriptionCase{"displaytext:;", false, none, true, ""},
                      // No ';' after it: no label.
                      SDescriptionCase{"displaytext:Shop\npriority:4", true, 4, false, ""},
                      // The label's own "priority:" is the first one.
                      SDescriptionCase{"displaytext:Top priority:3;", true, 3, true, "Top priority:3"},
                      // A zero byte ends the text.
                      SDescriptionCase{std::string("displaytext:A;\0priority:2", 25), false, none, true, "A"},
                      SDescriptionCase{"displaytext:Caf\xC3\xA9;", false, none, true, "Caf\xC3\xA9"}));

struct SPathCase
{
    const char16_t* path;
    const char16_t* picture;
    const char16_t* label;
    bool isTemplate;
};

class TemplateFile : public ::testing::TestWithParam<SPathCase>
{
};

// Only the part after the last dot of the file name is swapped, so "/t/My.Site.QFDT" gives
// "/t/My.Site.bmp"; a name without an extension gets one added.
TEST_P(TemplateFile, FindsItsPictureByTheExtensionAloneAndIsLabelledInSmallLetters)
{
    const SPathCase& c = GetParam();
    EXPECT_EQ(utf8(listing::companionPath(c.path, u"bmp")), utf8(c.picture));
    // Labels lose folder and extension and are lowered beyond ASCII too: "Ünïcode" becomes
    // "ünïcode".
    EXPECT_EQ(utf8(listing::labelFromFileName(c.path)), utf8(c.label));
    EXPECT_EQ(listing::isTemplateFileName(c.path), c.isTemplate);
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplateFile,
                         ::testing::Values(SPathCase{u"/opt/Quill/Templates/Shop.qfdt",
                                                     u"/opt/Quill/Templates/Shop.bmp", u"shop", true},
                                           SPathCase{u"/t/My.Site.QFDT", u"/t/My.Site.bmp", u"my.site", true},
                                           // A dot in a folder name is no extension.
                                           SPathCase{u"/t.d/plain", u"/t.d/plain.bmp", u"plain", false},
                                           SPathCase{u"/t/site.qfdd", u"/t/site.bmp", u"site", false},
                                           SPathCase{u"/t/Ünïcode.qfdt", u"/t/Ünïcode.bmp", u"ünïcode", true}));

// Compares each entry with each, itself included: i < j is false for i == j, so an entry must not
// come before its equal, as std::sort requires of its order. Labels rank by raw value: blank 0x20,
// "B" 0x42, "a" 0x61, "é" 0xE9, then 0xFF01.
TEST(TemplateOrder, SmallerPriorityFirstThenLabelByCodeUnits)
{
    struct SEntry
    {
        s32 priority;
        const char16_t* label;
    };
    // In the expected order.
    const std::vector<SEntry> ordered = {{INT_MIN, u"z"}, {-5, u"z"},        {0, u"a"},     {none, u" spaced"},
                                         {none, u"Big"},  {none, u"a"},      {none, u"ab"}, {none, u"b"},
                                         {none, u"é"},    {none, u"\xFF01"}, {INT_MAX, u""}};
    // The list also pins the default priority between 0 and INT_MAX: {0, "a"} precedes {none, "
    // spaced"} although a blank sorts below "a", and the empty label comes last only through
    // INT_MAX.
    for (size_t i = 0; i < ordered.size(); ++i)
        for (size_t j = 0; j < ordered.size(); ++j)
            EXPECT_EQ(
                listing::comesBefore(ordered[i].priority, ordered[i].label, ordered[j].priority, ordered[j].label),
                i < j)
                << i << " against " << j;
}

struct SCellCase
{
    s32 count;
    s32 clientWidth;
    std::vector<std::pair<s32, s32>> cells;
};

class TemplateCells : public ::testing::TestWithParam<SCellCase>
{
};

// There are as many columns as whole 135s fit the width, but at least one: 404 gives 2 and 405
// gives 3, the third at 5 + 2 * 135 = 275. The fourth cell then starts the next row at 5 + 185 =
// 190.
TEST_P(TemplateCells, Are135ApartAcrossAnd185Down)
{
    const SCellCase& c = GetParam();
    // Copied into pairs, which compare with == and are printed by the test library on failure.
    std::vector<std::pair<s32, s32>> cells;
    for (const listing::SCellPosition& cell : listing::arrangeCells(c.count, c.clientWidth))
        cells.emplace_back(cell.x, cell.y);
    EXPECT_EQ(cells, c.cells);
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplateCells,
                         ::testing::Values(SCellCase{0, 600, {}}, SCellCase{3, 404, {{5, 5}, {140, 5}, {5, 190}}},
                                           SCellCase{4, 405, {{5, 5}, {140, 5}, {275, 5}, {5, 190}}},
                                           // Too narrow for one: still one per row.
                                           SCellCase{2, 50, {{5, 5}, {5, 190}}}));
} // namespace

} // namespace templatelistingtest
