/*
 * Tests canContain, the rule that decides which element may hold which. A table lists, for each
 * child code, the sample parents that accept it, and the main test asks every parent about every
 * child, so refusals are checked as strictly as acceptances. Parents and lists are written as
 * strings of four-letter codes, which small helpers split and convert. The remaining tests cover
 * null and repeat central cases with the real folder and node classes.
 */
#include "model/TestElements.h"
#include "model/element/WebDocumentNode.h"
#include "model/site/WebFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace elementcontainmenttest
{
namespace
{
// Splits at white space. An empty string gives an empty list, which is how the table says that no
// parent accepts a child.
std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// Compares whole words, because "docn" is a different parent from "docn+drag" and a substring
// search would confuse them.
bool contains(const std::vector<std::string>& list, const std::string& word)
{
    for (const std::string& w : list)
        if (w == word)
            return true;
    return false;
}

// Prospective parents: each answers its code and counts as the codes its
// class derives from. The ones named "+drag" accept dragged children: among
// them only page elements take page elements; the other page elements here
// do not accept any, so only pages take them.
struct SParent
{
    std::string name;
    // Codes separated by spaces, in addition to the element's own code.
    std::string alsoOfType;
    bool acceptsDragged = false;

    // The first four characters are the code, so "docn+drag" gives "docn". The suffix merely keeps
    // the two entries apart in the table.
    std::string code() const { return name.substr(0, 4); }
};

const std::vector<SParent> parents = {
    {"docw", ""},
    {"fold", ""},
    {"page", "text docn"},
    {"prps", "page text docn"},
    {"docn", ""},
    {"text", "docn"},
    {"line", "docn"},
    {"span", ""},
    {"tabl", "docn"},
    {"tcll", "text docn"},
    {"mmnd", "shap text docn"},
    {"mmrt", "shap text docn"},
    {"brkd", ""},
    {"mene", "text docn"},
    {"docn+drag", "", true},
    {"rlct+drag", "text docn", true},
    {"fold+drag", "", true},
};

// The parents above that are "docn" or count as it. A new entry of that kind in the list above
// belongs here too.
const std::string allPageElementParents = "page prps docn text line tabl tcll mmnd mmrt mene docn+drag rlct+drag";
// The parents that count as "page", and those counting as "docn" that also accept dragged
// children. "fold+drag" is absent because the flag alone is not enough.
const std::string pageElementParents = "page prps docn+drag rlct+drag";
// The drag flag makes no difference here: a folder takes pages with or without it.
const std::string pageParents = "docw fold fold+drag";

// For each child code, the parents above that may hold it.
const std::vector<std::pair<std::string, std::string>> containmentTable = {
    {"page", pageParents},
    {"prps", pageParents},
    {"psty", pageParents},
    {"midm", pageParents},
    {"fold", pageParents},
    {"lpnt", "line"},
    {"span", "page prps text tcll mmnd mmrt mene rlct+drag"},
    {"hype", "span " + allPageElementParents},
    {"tcll", "tabl"},
    {"mmnd", "mmnd mmrt"},
    // The page elements.
    {"text", pageElementParents},
    {"imge", pageElementParents},
    {"shap", pageElementParents},
    {"fspe", pageElementParents},
    {"rlct", pageElementParents},
    {"line", pageElementParents},
    {"mply", pageElementParents},
    {"mmrt", pageElementParents},
    {"docn", pageElementParents},
    {"form", pageElementParents},
    {"butt", pageElementParents},
    {"ckbx", pageElementParents},
    {"comb", pageElementParents},
    {"datp", pageElementParents},
    {"hffd", pageElementParents},
    {"rbtn", pageElementParents},
    {"edid", pageElementParents},
    {"html", pageElementParents},
    {"jscr", pageElementParents},
    {"phpc", pageElementParents},
    {"cphd", pageElementParents},
    {"flas", pageElementParents},
    {"hta5", pageElementParents},
    {"htv5", pageElementParents},
    {"hed1", pageElementParents},
    {"ifrm", pageElementParents},
    {"imgg", pageElementParents},
    {"java", pageElementParents},
    {"menu", pageElementParents},
    {"nanc", pageElementParents},
    {"pdfd", pageElementParents},
    {"pwdp", pageElementParents},
    {"qckt", pageElementParents},
    {"slid", pageElementParents},
    {"tabl", pageElementParents},
    {"yutb", pageElementParents},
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
    // Variant codes select presets of the factory; no element answers them.
    {"hed3", ""},
    {"bord", ""},
    {"fspg", ""},
};

std::vector<ElementTypeCode> codesOf(const std::string& list)
{
    std::vector<ElementTypeCode> out;
    for (const std::string& w : words(list))
        out.push_back(codeOf(w));
    return out;
}

// Builds a free-standing element, with neither parent nor undo manager, that the caller owns.
std::unique_ptr<TestElement> makeParent(const SParent& p)
{
    auto parent = std::make_unique<TestElement>(codeOf(p.code()), nullptr, nullptr, codesOf(p.alsoOfType));
    parent->AcceptsDragged = p.acceptsDragged;
    return parent;
}
} // namespace

TEST(ElementContainmentTest, ChildCodeDecidesWhichParentsMayHoldIt)
{
    // Built once and shared by all children. This works because canContain only answers a question
    // and adds nothing to the parent.
    std::vector<std::unique_ptr<TestElement>> parentElements;
    for (const SParent& p : parents)
        parentElements.push_back(makeParent(p));

    for (const auto& [childCode, accepted] : containmentTable)
    {
        // The child gets no further types, so the answer can depend on nothing but its own code.
        TestElement child(codeOf(childCode));
        const std::vector<std::string> acceptedBy = words(accepted);
        for (size_t i = 0; i < parents.size(); ++i)
        {
            // The index serves both lists, so parentElements must keep the order of parents. For
            // "lpnt" the accepted list is "line": that parent must say yes and the other 16 no.
            // For "span" the accepting parents are those that are "text" or count as it.
            EXPECT_EQ(parentElements[i]->canContain(&child), contains(acceptedBy, parents[i].name))
                << parents[i].name << " holding " << childCode;
        }
    }
}

TEST(ElementContainmentTest, NothingContainsNull)
{
    for (const SParent& p : parents)
    {
        // The temporary parent lives until the end of the statement, long enough for the call.
        EXPECT_FALSE(makeParent(p)->canContain(nullptr)) << p.name;
    }
}

TEST(ElementContainmentTest, FolderHoldsPagesAndFoldersButNoPageElements)
{
    WebFolder folder;
    // This page also counts as text, yet the folder takes it while refusing the plain text below:
    // the child's own code decides.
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

TEST(ElementContainmentTest, PageElementTakesPageElementsOnlyWhenItAcceptsDraggedChildren)
{
    WebDocumentNode container;
    WebDocumentNode child;
    TestElement span(codeOf("span"));
    // The same pair is asked before and after the flag changes, so the flag alone accounts for the
    // new answer.
    EXPECT_FALSE(container.canContain(&child));
    container.setAcceptsDraggedLayoutChildren(true);
    EXPECT_TRUE(container.canContain(&child));
    EXPECT_FALSE(container.canContain(&span)) << "a text run needs a text element";
}

} // namespace elementcontainmenttest
