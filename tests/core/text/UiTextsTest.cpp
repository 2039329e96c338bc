/*
 * Checks the table that ties each text key to its default text and to the variable that holds the
 * text. The table tests build a RegisteredTable, whose constructor lets registerTextTable fill
 * three parallel arrays, and compare them row by row. They cover the shape of the table, the one
 * key that stands twice, the form of the keys, and the defaults against a list in the test data.
 * The text variables are program-wide, so a test that repoints one must put it back.
 */
#include "core/text/UiTexts.h"

#include "core/containers/kemArray.h"
#include "core/text/kemUtf.h"
#include "support/Utf8Text.h"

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

// One index means the same row in all three arrays. defaultTexts keeps the pointers found at
// construction, so repointing a variable later does not change a table already built.
struct RegisteredTable
{
    kem::core::array<const char16_t*> defaultTexts;
    kem::core::array<const char*> keys;
    kem::core::array<const char16_t**> variables;

    RegisteredTable() { registerTextTable(defaultTexts, keys, variables); }
};

// Where a key stands in the table.
kem::u32 rowOf(const RegisteredTable& table, const char* key)
{
    // Answers the first match, so for the key that stands twice the later row is not found this
    // way.
    for (kem::u32 i = 0; i < table.keys.size(); ++i)
        if (std::string_view(table.keys[i]) == key)
            return i;
    // ADD_FAILURE marks the test as failed but lets it run on, so the caller still needs an index;
    // 0 is valid as long as the table has rows.
    ADD_FAILURE() << key << " is not in the table";
    return 0;
}

TEST(UiTexts, RegistersEveryRowInEachColumn)
{
    const RegisteredTable table;
    // Without this check an empty table would pass the two comparisons below.
    EXPECT_GT(table.keys.size(), 0u);
    EXPECT_EQ(table.defaultTexts.size(), table.keys.size());
    EXPECT_EQ(table.variables.size(), table.keys.size());
}

TEST(UiTexts, RegistrationAppendsBehindWhatTheArraysAlreadyHold)
{
    const RegisteredTable alone;
    kem::core::array<const char16_t*> defaultTexts;
    kem::core::array<const char*> keys;
    kem::core::array<const char16_t**> variables;
    // One marker row in each column, so that the registered rows have to start at index 1 in all
    // of them.
    defaultTexts.push_back(u"before");
    keys.push_back("sBefore");
    variables.push_back(nullptr);

    registerTextTable(defaultTexts, keys, variables);

    // Must hold before the loop, which reads keys[i + 1] up to the last registered row.
    ASSERT_EQ(keys.size(), alone.keys.size() + 1);
    EXPECT_STREQ(keys[0], "sBefore");
    EXPECT_EQ(variables[0], nullptr);
    for (kem::u32 i = 0; i < alone.keys.size(); ++i)
    {
        EXPECT_STREQ(keys[i + 1], alone.keys[i]);
        EXPECT_EQ(variables[i + 1], alone.variables[i]);
    }
}

TEST(UiTexts, OnlyPositionTypeNormalStandsTwiceAndBothRowsNameOneVariable)
{
    const RegisteredTable table;
    std::map<std::string, std::vector<kem::u32>> rowsByKey;
    for (kem::u32 i = 0; i < table.keys.size(); ++i)
        rowsByKey[table.keys[i]].push_back(i);

    // With one key standing twice, n rows make n - 1 distinct keys.
    EXPECT_EQ(rowsByKey.size(), table.keys.size() - 1);
    for (const auto& [key, rows] : rowsByKey)
    {
        if (key == "sPositionTypeNormal")
            continue;
        EXPECT_EQ(rows.size(), 1u) << key;
    }

    // If the key were missing, operator[] would add an empty list, and the assertion on the size
    // stops the test before twice[0] is read.
    const std::vector<kem::u32>& twice = rowsByKey["sPositionTypeNormal"];
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(table.variables[twice[0]], &sPositionTypeNormal);
    EXPECT_EQ(table.variables[twice[1]], &sPositionTypeNormal);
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
    // The set holds addresses, so two keys sharing a variable by mistake would make it smaller
    // than this. The one permitted pair accounts for the 1.
    EXPECT_EQ(variables.size(), table.keys.size() - 1);

    // Spot checks that a key reaches the variable of the same name.
    EXPECT_EQ(table.variables[rowOf(table, "sAppTitle")], &sAppTitle);
    EXPECT_EQ(table.variables[rowOf(table, "sOK")], &sOK);
    EXPECT_EQ(table.variables[rowOf(table, "sButtonIgnore")], &sButtonIgnore);
    EXPECT_EQ(table.variables[rowOf(table, "sSceneFileLoadedDamaged")], &sSceneFileLoadedDamaged);
    EXPECT_EQ(table.variables[rowOf(table, "sSettingsFileNotStored")], &sSettingsFileNotStored);
}

TEST(UiTexts, KeysAreAsciiNamesAfterAnSAndNeverStartWithP)
{
    // A language-file name starting with "p" is an attribute label, never a text key.
    const std::regex keyForm("s[A-Z][A-Za-z0-9_]*");
    const RegisteredTable table;
    for (const char* key : table.keys)
    {
        // Checked first because regex_match and key[0] below read through the pointer.
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(std::regex_match(key, keyForm)) << key;
        EXPECT_NE(key[0], 'p') << key;
    }
}

TEST(UiTexts, NoDefaultTextIsEmpty)
{
    const RegisteredTable table;
    for (kem::u32 i = 0; i < table.defaultTexts.size(); ++i)
    {
        ASSERT_NE(table.defaultTexts[i], nullptr) << table.keys[i];
        EXPECT_NE(table.defaultTexts[i][0], u'\0') << table.keys[i];
    }
}

TEST(UiTexts, DefaultColumnHoldsEachVariablesTextAtRegistration)
{
    const RegisteredTable table;
    // Compares the pointers, not the characters: the column has to hold the very pointer the
    // variable holds.
    for (kem::u32 i = 0; i < table.variables.size(); ++i)
        EXPECT_EQ(table.defaultTexts[i], *table.variables[i]) << table.keys[i];
}

TEST(UiTexts, DefaultColumnFollowsAVariableThatWasRepointed)
{
    const char16_t* const original = sOK;
    sOK = u"Jawohl";
    const RegisteredTable table;
    // Put back before anything is checked, so that a failing check cannot leave the changed text
    // to later tests.
    sOK = original;

    EXPECT_EQ(std::u16string_view(table.defaultTexts[rowOf(table, "sOK")]), u"Jawohl");
}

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
    // A file that cannot be opened gives no rows, so the caller also reports each key of the table
    // as missing from the list.
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<ReviewedRow> rows;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        // The shortest valid line has a key, a tab and two quotes, hence tab + 3. The length is
        // tested before the characters behind the tab are read, and it keeps a single quote from
        // counting as both the opening and the closing one. The stream is binary, so on a line
        // ending in CR LF the CR stays last and the line is reported.
        if (tab == std::string::npos || line.size() < tab + 3 || line[tab + 1] != '"' || line.back() != '"')
        {
            ADD_FAILURE() << path << ":" << number << ": not a key, a tab and a quoted text";
            continue;
        }
        ReviewedRow row{line.substr(0, tab), {}};
        // Cuts off the key, the tab and both quotes. For the key sOK with the text OK the line has
        // 8 characters and the tab is at 3, so the view starts at 5 and is 8 - 3 - 3 = 2 long. It
        // points into line and must not outlive this round.
        const std::string_view quoted(line.data() + tab + 2, line.size() - tab - 3);
        for (std::size_t i = 0; i < quoted.size(); ++i)
        {
            if (quoted[i] != '\\')
            {
                row.text += quoted[i];
                continue;
            }
            // A backslash at the very end of the text gives a zero character, which lands in the
            // default branch and is reported.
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
        rows.push_back(std::move(row));
    }
    return rows;
}

// Every key's default is the reviewed English text, and every key of the
// table is in the reviewed list: a default edited by accident, or a text added
// without review, fails here, wherever it stands in the table.
TEST(UiTexts, EveryDefaultIsTheReviewedEnglishText)
{
    std::map<std::string, std::string> reviewed;
    // A key listed twice in the file keeps its later text.
    for (ReviewedRow& row : readReviewedDefaults())
        reviewed[row.key] = std::move(row.text);
    const RegisteredTable table;
    std::set<std::string> keys;
    for (kem::u32 i = 0; i < table.keys.size(); ++i)
    {
        keys.insert(table.keys[i]);
        const auto found = reviewed.find(table.keys[i]);
        if (found == reviewed.end())
        {
            ADD_FAILURE() << table.keys[i] << " is not in the reviewed list";
            continue;
        }
        EXPECT_EQ(utf8(table.defaultTexts[i]), found->second) << table.keys[i];
    }
    // The other direction: a listed key that has left the table would go unnoticed in the loop
    // above.
    for (const auto& [key, text] : reviewed)
        EXPECT_TRUE(keys.contains(key)) << key << " is reviewed but not in the table";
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
    // The second break lies more than one place behind the first, so the middle line is not empty.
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
