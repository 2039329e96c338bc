/*
 * Checks the interface texts that registerTextTable appends to three parallel arrays: the default
 * text, the key and the address of the variable holding the text. One index across the arrays is
 * one row, so most tests build a fresh RegisteredTable and compare its columns row by row. The
 * text variables are global, so a test that changes one has to put it back. Counts and row numbers
 * are written out here, and adding or moving a row means updating them together with the reviewed
 * list.
 */
#include "core/UiTexts.h"

#include "core/kemArray.h"
#include "core/kemUtf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace uitextstest
{
namespace
{
using namespace kem::texts;

// Registers into empty arrays, so an index here is the table's own row number, counted from zero.
struct RegisteredTable
{
    kem::core::array<const char16_t*> defaultTexts;
    kem::core::array<const char*> keys;
    kem::core::array<const char16_t**> variables;

    RegisteredTable() { registerTextTable(defaultTexts, keys, variables); }
};

TEST(UiTexts, RegistersEveryRowInEachColumn)
{
    const RegisteredTable table;
    EXPECT_EQ(table.defaultTexts.size(), 495u);
    EXPECT_EQ(table.keys.size(), 495u);
    EXPECT_EQ(table.variables.size(), 495u);
}

TEST(UiTexts, RegistrationAppendsBehindWhatTheArraysAlreadyHold)
{
    kem::core::array<const char16_t*> defaultTexts;
    kem::core::array<const char*> keys;
    kem::core::array<const char16_t**> variables;
    defaultTexts.push_back(u"before");
    keys.push_back("sBefore");
    variables.push_back(nullptr);

    registerTextTable(defaultTexts, keys, variables);

    // 495 rows behind the one already there make 496, and every row sits one index higher than in
    // a RegisteredTable: sButtonIgnore is at 442 here and at 441 there.
    ASSERT_EQ(keys.size(), 496u);
    EXPECT_STREQ(keys[0], "sBefore");
    EXPECT_STREQ(keys[1], "sAppTitle");
    EXPECT_STREQ(keys[442], "sButtonIgnore");
    EXPECT_STREQ(keys[456], "sPublishInternetSummaryFailed");
    EXPECT_STREQ(keys[457], "sSettingsFileUnreadable");
    EXPECT_STREQ(keys[470], "sPublishOutsideFilesLeftOut");
    EXPECT_STREQ(keys[471], "sSceneFileLoadedDamaged");
    EXPECT_STREQ(keys[472], "sOpenProgressText");
    EXPECT_STREQ(keys[474], "sDocumentationNotOpened");
    EXPECT_STREQ(keys[475], "sSettingsFileNotStored");
    EXPECT_STREQ(keys[477], "sBreakPointWidthTaken");
}

TEST(UiTexts, OnlyPositionTypeNormalStandsTwiceAndBothRowsNameOneVariable)
{
    const RegisteredTable table;
    std::map<std::string, std::vector<kem::u32>> rowsByKey;
    // Rows are visited in ascending order, so the list kept for a repeated key is sorted and can
    // be compared directly with expectedRows.
    for (kem::u32 i = 0; i < table.keys.size(); ++i)
        rowsByKey[table.keys[i]].push_back(i);

    // 495 rows with one key standing twice leave 494 different keys. This is counted before the
    // operator[] lookup below, which would add an entry if the key were missing.
    EXPECT_EQ(rowsByKey.size(), 494u);
    for (const auto& [key, rows] : rowsByKey)
    {
        if (key == "sPositionTypeNormal")
            continue;
        EXPECT_EQ(rows.size(), 1u) << key;
    }

    // Rows 172 and 355 in the one-based order of the table.
    const std::vector<kem::u32> expectedRows = {171, 354};
    ASSERT_EQ(rowsByKey["sPositionTypeNormal"], expectedRows);
    EXPECT_EQ(table.variables[171], &sPositionTypeNormal);
    EXPECT_EQ(table.variables[354], &sPositionTypeNormal);
}

TEST(UiTexts, EveryOtherKeyNamesItsOwnVariable)
{
    const RegisteredTable table;
    std::set<const char16_t**> variables;
    for (kem::u32 i = 0; i < table.variables.size(); ++i)
    {
        ASSERT_NE(table.variables[i], nullptr) << table.keys[i];
        variables.insert(table.variables[i]);
    }
    // The set drops repeats. The two sPositionTypeNormal rows share one address, so 494 is reached
    // only if no other rows share a variable.
    EXPECT_EQ(variables.size(), 494u);

    // Spot checks that a key reaches the variable of the same name.
    EXPECT_EQ(table.variables[0], &sAppTitle);
    EXPECT_EQ(table.variables[13], &sOK);
    EXPECT_EQ(table.variables[441], &sButtonIgnore);
    EXPECT_EQ(table.variables[455], &sPublishInternetSummaryFailed);
    EXPECT_EQ(table.variables[456], &sSettingsFileUnreadable);
    EXPECT_EQ(table.variables[470], &sSceneFileLoadedDamaged);
    EXPECT_EQ(table.variables[471], &sOpenProgressText);
    EXPECT_EQ(table.variables[472], &sDocumentationMissing);
    EXPECT_EQ(table.variables[474], &sSettingsFileNotStored);
    EXPECT_EQ(table.variables[476], &sBreakPointWidthTaken);
}

TEST(UiTexts, KeysAreAsciiNamesAfterAnSAndNeverStartWithP)
{
    // A language-file name starting with "p" is an attribute label, never a text key.
    const std::regex keyForm("s[A-Z][A-Za-z0-9_]*");
    const RegisteredTable table;
    for (const char* key : table.keys)
    {
        ASSERT_NE(key, nullptr);
        // regex_match has to cover the whole key, so sOK passes while a key with a space or a dash
        // in it fails.
        EXPECT_TRUE(std::regex_match(key, keyForm)) << key;
        EXPECT_NE(key[0], 'p') << key;
    }
}

TEST(UiTexts, NoDefaultTextIsEmpty)
{
    const RegisteredTable table;
    for (kem::u32 i = 0; i < table.defaultTexts.size(); ++i)
    {
        // Asserted, not expected, because the next check reads the first character through this
        // pointer.
        ASSERT_NE(table.defaultTexts[i], nullptr) << table.keys[i];
        EXPECT_NE(table.defaultTexts[i][0], u'\0') << table.keys[i];
    }
}

TEST(UiTexts, DefaultColumnHoldsEachVariablesTextAtRegistration)
{
    // The comparison below is between pointers, not characters: the column must hold the very
    // address the variable holds, and an equal text stored elsewhere would fail.
    const RegisteredTable table;
    for (kem::u32 i = 0; i < table.variables.size(); ++i)
        EXPECT_EQ(table.defaultTexts[i], *table.variables[i]) << table.keys[i];
}

TEST(UiTexts, DefaultColumnFollowsAVariableThatWasRepointed)
{
    const char16_t* const original = sOK;
    sOK = u"Jawohl";
    const RegisteredTable table;
    // Put back before the check, so that later tests in the same process see the usual text. The
    // table keeps the pointer it took while sOK was changed.
    sOK = original;

    EXPECT_EQ(std::u16string_view(table.defaultTexts[13]), u"Jawohl");
}

// One line of the reviewed list, with the quotes removed and the escapes resolved.
struct ReviewedRow
{
    std::string key;
    std::string text; // UTF-8
};

// The reviewed list in tests/data, kept apart from the list the table is
// built from, so that an accidental edit of a default shows up as a failure.
// A line it cannot read is a test failure.
std::vector<ReviewedRow> readReviewedDefaults()
{
    const char* const path = QF_TEST_DATA_DIR "/texts/ui-texts-en.txt";
    std::ifstream in(path, std::ios::binary);
    // A file that does not open does not stop the function: the loop reads nothing, and the empty
    // list then also fails the row count in the calling test.
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<ReviewedRow> rows;
    std::string line;
    // Skipped lines are counted too, so a failure names the line as an editor shows it.
    for (int number = 1; std::getline(in, line); ++number)
    {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        // At least three characters from the tab on are required, so that one quote cannot serve
        // as both the opening and the closing one. A key, a tab and two quotes pass as an empty
        // text.
        if (tab == std::string::npos || line.size() < tab + 3 || line[tab + 1] != '"' || line.back() != '"')
        {
            ADD_FAILURE() << path << ":" << number << ": not a key, a tab and a quoted text";
            continue;
        }
        ReviewedRow row{line.substr(0, tab), {}};
        // For sOK, a tab and "OK", tab is 3 and the size 8, so the view starts at 5 and is 8 - 3 -
        // 3 = 2 characters long. It points into line and is valid only until the next getline.
        const std::string_view quoted(line.data() + tab + 2, line.size() - tab - 3);
        for (std::size_t i = 0; i < quoted.size(); ++i)
        {
            if (quoted[i] != '\\')
            {
                row.text += quoted[i];
                continue;
            }
            // Steps onto the escaped character so the loop does not take it again as plain text. A
            // backslash that ends the text yields zero and is reported as an unknown escape.
            const char escaped = ++i < quoted.size() ? quoted[i] : '\0';
            switch (escaped)
            {
            case 'n':
                row.text += '\n';
                break;
            case 't':
                row.text += '\t';
                break;
            case '\\':
            case '"':
                row.text += escaped;
                break;
            default:
                ADD_FAILURE() << path << ":" << number << ": unknown escape";
            }
        }
        // A row with an unknown escape is still kept, so the rows after it stay at their index; a
        // malformed line is left out and shifts them.
        rows.push_back(std::move(row));
    }
    return rows;
}

// Brings a table text into the encoding of the reviewed list, so both can be compared as
// std::string.
std::string utf8(const char16_t* text)
{
    return kem::core::wideToUtf8(kem::core::stringw(text)).c_str();
}

// Every row, in table order: the key and the default the table registers are
// the reviewed ones. Rows added, dropped or moved fail here too.
TEST(UiTexts, EveryDefaultIsTheReviewedEnglishText)
{
    const std::vector<ReviewedRow> reviewed = readReviewedDefaults();
    const RegisteredTable table;
    // Has to stop the test on a mismatch, since the loop uses the table's index on the reviewed
    // rows as well.
    ASSERT_EQ(table.keys.size(), reviewed.size());
    for (kem::u32 i = 0; i < table.keys.size(); ++i)
    {
        EXPECT_EQ(table.keys[i], reviewed[i].key) << "row " << i;
        EXPECT_EQ(utf8(table.defaultTexts[i]), reviewed[i].text) << reviewed[i].key;
    }
}

TEST(UiTexts, AboutTextIsThreeLinesStartingWithProductAndVersion)
{
    const std::u16string_view about = sMenuHelpAboutText;
    const auto firstBreak = about.find(u'\n');
    ASSERT_NE(firstBreak, std::u16string_view::npos);
    const auto secondBreak = about.find(u'\n', firstBreak + 1);
    ASSERT_NE(secondBreak, std::u16string_view::npos);
    EXPECT_EQ(about.find(u'\n', secondBreak + 1), std::u16string_view::npos);

    EXPECT_EQ(about.substr(0, firstBreak), u"Quillfold 3.7.1.");
    // Breaks directly next to each other would mean an empty middle line.
    EXPECT_GT(secondBreak, firstBreak + 1);
    EXPECT_EQ(about.substr(secondBreak + 1), u"The simplest way to create professional looking websites.");
}

TEST(UiTexts, ProductAddressesAreHttpsUrls)
{
    for (const char16_t* address :
         {sAppProductWebsiteURL, sAppProductSupportWebsiteURL, sAppProductAppStoreReviewWebsiteURL})
        EXPECT_TRUE(std::u16string_view(address).starts_with(u"https://"));
}
} // namespace

} // namespace uitextstest
