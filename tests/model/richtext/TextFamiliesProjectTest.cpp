#include "model/site/WebDocument.h"

#include "model/projectfile/ProjectFileFormat.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextSpan.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace textfamiliesprojecttest
{
using kem::s32;
using kem::core::stringw;

namespace
{
std::string u8(const stringw& text)
{
    return filetest::narrow(text);
}

// A family picked from the text toolbar for the characters [from, to).
struct SFamilyPick
{
    s32 from;
    s32 to;
    const char16_t* family;
};

// Types the text into a new text element on the page, then gives each pick
// its family as the toolbar does with a selection in the edited text.
void typeAndPickFamilies(WebHierarchicalElement* page, const std::u16string& text,
                         const std::vector<SFamilyPick>& picks)
{
    UndoManager* undo = UndoManager::get(true);
    WebHierarchicalElement* created = createElementByType(ElementType::TextNode, page, undo);
    ASSERT_NE(created, nullptr);
    auto* node = static_cast<WebDocumentTextNode*>(created);
    for (char16_t ch : text)
        node->typeCharacter(ch, false, undo);
    for (const SFamilyPick& pick : picks)
    {
        node->setSelection(pick.from, pick.to);
        STextAttributeChange change;
        change.fontFamily = pick.family;
        change.changeFontFamily = true;
        UndoManager::ScopedUndoStep step;
        node->getTextAttributesChangeAccess()->changeTextAttributes(undo, false, change);
    }
    created->drop();
}

// Each run with text as "family:text", in order.
std::vector<std::string> runsOf(WebHierarchicalElement& document)
{
    std::vector<std::string> runs;
    WebElementList spans;
    document.collectAllOfType(ElementType::TextSpan, spans, false);
    for (WebHierarchicalElement* element : spans)
    {
        const auto* span = static_cast<const WebTextSpan*>(element);
        runs.push_back(u8(span->getOwnTextStyle().fontFamily) + ":" + u8(span->getText()));
    }
    return runs;
}

// The families the text toolbar lists first for the project, sorted.
std::vector<std::string> familiesListed(WebDocument& document)
{
    kem::core::array<stringw> families;
    document.getFontFamiliesUsed(families, 5);
    std::vector<std::string> out;
    for (kem::u32 i = 0; i < families.size(); ++i)
        out.push_back(u8(families[i]));
    std::sort(out.begin(), out.end());
    return out;
}

class TextFamiliesProjectTest : public ::testing::Test
{
protected:
    void SetUp() override { registerModelElementTypes(); }
    void TearDown() override { UndoManager::destroyInstance(); }

    filetest::TempFolder Folder;
    filetest::ScopedEnv DataHome{"XDG_DATA_HOME", Folder.path("data")};
};
} // namespace

// Words of one text in families of their own, the first word left in the
// default one among them, were once enough to make the list of the
// project's families crash the program: when a page was shown, when a page
// was added, and so when the saved project was opened again.
TEST_F(TextFamiliesProjectTest, FamiliesGivenToWordsSaveOpenAndListAfterAddPage)
{
    const std::u16string text = u"Hello brave new world";
    const struct
    {
        const char* name;
        std::vector<SFamilyPick> picks;
        std::vector<std::string> runs;
    } cases[] = {
        {"one word after the first", {{6, 11, u"Georgia, serif"}}, {":Hello ", "Georgia, serif:brave", ": new world"}},
        {"two words after the first",
         {{6, 11, u"Georgia, serif"}, {16, 21, u"Courier New, monospace"}},
         {":Hello ", "Georgia, serif:brave", ": new ", "Courier New, monospace:world"}},
        {"the first word and another",
         {{0, 5, u"Verdana, sans-serif"}, {6, 11, u"Georgia, serif"}},
         {"Verdana, sans-serif:Hello", ": ", "Georgia, serif:brave", ": new world"}},
        {"every word",
         {{0, 5, u"Impact"}, {6, 11, u"Georgia, serif"}, {12, 15, u"Impact"}, {16, 21, u"Verdana, sans-serif"}},
         {"Impact:Hello", ": ", "Georgia, serif:brave", ": ", "Impact:new", ": ", "Verdana, sans-serif:world"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> families = {"Arial, Helvetica, sans-serif"};
        for (const SFamilyPick& pick : c.picks)
            if (std::find(families.begin(), families.end(), u8(pick.family)) == families.end())
                families.push_back(u8(pick.family));
        std::sort(families.begin(), families.end());

        auto source = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        typeAndPickFamilies(source->addPage(nullptr, nullptr, false), text, c.picks);
        ASSERT_EQ(runsOf(*source), c.runs);
        EXPECT_EQ(familiesListed(*source), families);
        const stringw path = Folder.wide("site.qfdd");
        ASSERT_TRUE(source->saveAs(path, ProjectFile::ESF_TAKE_FILE_NAME | ProjectFile::ESF_EMBED_FILES));

        auto opened = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        ASSERT_EQ(opened->loadFromFile(path), ProjectFile::ELR_LOADED);
        EXPECT_FALSE(opened->wasLastLoadDamaged());
        EXPECT_EQ(runsOf(*opened), c.runs);
        EXPECT_EQ(familiesListed(*opened), families);

        UndoManager* undo = UndoManager::get(true);
        {
            UndoManager::ScopedUndoStep step(undo);
            ASSERT_NE(opened->addPage(undo, nullptr, false), nullptr);
        }
        EXPECT_EQ(familiesListed(*opened), families);
        // A further word picked in the new page's text counts as well.
        WebElementList pages;
        opened->collectAllOfType(ElementType::Page, pages, false);
        ASSERT_EQ(pages.size(), 2u);
        typeAndPickFamilies(*pages.getLast(), u"more", {{0, 4, u"Georgia, serif"}});
        EXPECT_EQ(familiesListed(*opened), families);
        UndoManager::destroyInstance();
    }
}
} // namespace textfamiliesprojecttest
