/*
 * Checks the rule that decides which element may be put inside which, by asking canContain for
 * pairs of parent and child. Elements are named by four-letter codes in plain text, and small
 * helpers turn those strings into the numeric codes and lists that TestElement takes. One test
 * runs a table of child codes against a fixed row of parents, expecting a yes for the parents
 * listed and a no for the others. Two more cover a null child and the real WebFolder class.
 */
#include "TestElements.h"
#include "model/WebFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Packs the first character into the lowest byte, so "page" becomes 0x65676170. Shorter text
// leaves the upper bytes zero, and characters past the fourth are ignored.
ElementTypeCode codeOf(const std::string& text)
{
    ElementTypeCode code = 0;
    // The cast through unsigned char keeps a character with its top bit set from sign-extending
    // over the bytes above it.
    for (size_t i = 0; i < 4 && i < text.size(); ++i)
        code |= static_cast<ElementTypeCode>(static_cast<unsigned char>(text[i])) << (8 * i);
    return code;
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    // Extraction skips runs of spaces and fails at the end of the text, so an empty string yields
    // an empty list. The table relies on this: "" means no parent accepts the child.
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

bool contains(const std::vector<std::string>& list, const std::string& word)
{
    for (const std::string& w : list)
        if (w == word)
            return true;
    return false;
}

// Prospective parents: each answers its code and counts as the codes its
// class derives from. None of the page elements here accepts dragged
// children, so only pages take page elements.
struct SParent
{
    std::string code;
    // Codes separated by spaces, empty when the parent answers to its own code alone.
    std::string alsoOfType;
};

// A parent named in containmentTable must also have an entry here. Expectations are looked up from
// this list, so a name missing from it would go unchecked without any failure.
const std::vector<SParent> parents = {
    {"docw", ""},     {"fold", ""},          {"page", "text docn"},      {"prps", "page text docn"},
    {"docn", ""},     {"text", "docn"},      {"line", "docn"},           {"span", ""},
    {"tabl", "docn"}, {"tcll", "text docn"}, {"mmnd", "shap text docn"}, {"mmrt", "shap text docn"},
    {"brkd", ""},     {"mene", "text docn"},
};

// Must stay defined before containmentTable, which concatenates it during its own initialization;
// objects in one source file are initialized in order of definition.
const std::string allPageElementParents = "page prps docn text line tabl tcll mmnd mmrt mene";

// For each child code, the parents above that may hold it.
const std::vector<std::pair<std::string, std::string>> containmentTable = {
    {"page", "docw fold"},
    {"prps", "docw fold"},
    {"psty", "docw fold"},
    {"midm", "docw fold"},
    {"fold", "docw fold"},
    {"lpnt", "line"},
    {"span", "page prps text tcll mmnd mmrt mene"},
    {"hype", "span " + allPageElementParents},
    {"tcll", "tabl"},
    {"mmnd", "mmnd mmrt"},
    // The page elements.
    {"text", "page prps"},
    {"imge", "page prps"},
    {"shap", "page prps"},
    {"fspe", "page prps"},
    {"rlct", "page prps"},
    {"line", "page prps"},
    {"mply", "page prps"},
    {"mmrt", "page prps"},
    {"docn", "page prps"},
    {"form", "page prps"},
    {"butt", "page prps"},
    {"ckbx", "page prps"},
    {"comb", "page prps"},
    {"datp", "page prps"},
    {"hffd", "page prps"},
    {"rbtn", "page prps"},
    {"edid", "page prps"},
    {"html", "page prps"},
    {"jscr", "page prps"},
    {"phpc", "page prps"},
    {"cphd", "page prps"},
    {"flas", "page prps"},
    {"hta5", "page prps"},
    {"htv5", "page prps"},
    {"hed1", "page prps"},
    {"ifrm", "page prps"},
    {"imgg", "page prps"},
    {"java", "page prps"},
    {"menu", "page prps"},
    {"nanc", "page prps"},
    {"pdfd", "page prps"},
    {"pwdp", "page prps"},
    {"qckt", "page prps"},
    {"slid", "page prps"},
    {"tabl", "page prps"},
    {"yutb", "page prps"},
    // Never accepted: they enter the tree through addChild and the setters.
    {"docw", ""},
    {"mene", ""},
    {"brkd", ""},
    {"brkp", ""},
    {"brka", ""},
    {"bldt", ""},
    {"lsty", ""},
    {"unkn", ""},
    {"wbfe", ""},
    {"wcde", ""},
};

std::vector<ElementTypeCode> codesOf(const std::string& list)
{
    std::vector<ElementTypeCode> out;
    for (const std::string& w : words(list))
        out.push_back(codeOf(w));
    return out;
}
} // namespace

TEST(ElementContainmentTest, ChildCodeDecidesWhichParentsMayHoldIt)
{
    std::vector<std::unique_ptr<TestElement>> parentElements;
    // Built in the order of parents, because the loop below uses one index for both lists.
    for (const SParent& p : parents)
        parentElements.push_back(
            std::make_unique<TestElement>(codeOf(p.code), nullptr, nullptr, codesOf(p.alsoOfType)));

    for (const auto& [childCode, accepted] : containmentTable)
    {
        TestElement child(codeOf(childCode));
        const std::vector<std::string> acceptedBy = words(accepted);
        for (size_t i = 0; i < parents.size(); ++i)
        {
            // Compares both outcomes, so an unexpected acceptance fails just like a missing one.
            // For "tcll", listed with "tabl", the "tabl" parent must answer true and the other
            // parents false.
            EXPECT_EQ(parentElements[i]->canContain(&child), contains(acceptedBy, parents[i].code))
                << parents[i].code << " holding " << childCode;
        }
    }
}

TEST(ElementContainmentTest, NothingContainsNull)
{
    for (const SParent& p : parents)
    {
        TestElement parent(codeOf(p.code), nullptr, nullptr, codesOf(p.alsoOfType));
        EXPECT_FALSE(parent.canContain(nullptr)) << p.code;
    }
}

// Uses WebFolder itself, where the table test only has a TestElement carrying the "fold" code. The
// page also counts as "text" and "docn" and must still be accepted, while a plain text element is
// refused.
TEST(ElementContainmentTest, FolderHoldsPagesAndFoldersButNoPageElements)
{
    WebFolder folder;
    TestElement page(codeOf("page"), nullptr, nullptr, codesOf("text docn"));
    TestElement text(codeOf("text"), nullptr, nullptr, codesOf("docn"));
    WebFolder subFolder;
    EXPECT_TRUE(folder.canContain(&page));
    EXPECT_TRUE(folder.canContain(&subFolder));
    EXPECT_FALSE(folder.canContain(&text));

    // A folder is not a page element: a hyperlink cannot go into it.
    TestElement link(codeOf("hype"));
    EXPECT_FALSE(folder.canContain(&link));
}
