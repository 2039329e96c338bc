/*
 * Tests the factory that turns a four-letter code into an element. A request looks up the
 * constructor registered for the code and passes it the code, the parent and the undo manager; the
 * new element then answers the code of its family, which may differ from the one requested. The
 * fixture registers the model layer's classes before each test, and tests that need other
 * constructors swap them in for their own duration. Further tests cover the table of known codes,
 * the display names and the words used for ids.
 */
#include "model/tree/ElementFactory.h"

#include "model/TestElements.h"
#include "model/site/WebFolder.h"
#include "model/tree/ElementClass.h"
#include "model/tree/UndoManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace elementfactorytest
{
using kem::u32;

namespace
{
// A code holds its first letter in the lowest byte, so the bytes are read from low to high:
// 0x646c6f66 gives 'f', 'o', 'l', 'd'.
std::string textOf(ElementTypeCode code)
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += static_cast<char>((code >> (8 * i)) & 0xff);
    return text;
}

// Lets EXPECT_EQ compare characters instead of addresses. The text must not be null, so a lookup
// without a result has to return an empty string.
std::u16string u16(const char16_t* text)
{
    return text;
}

// Puts back whatever a test registered over.
class ConstructorOverride
{
public:
    // The current constructor is read in the initialiser list, before the body replaces it.
    ConstructorOverride(ElementTypeCode code, ElementConstructor constructor)
        : Code(code), Previous(getElementTypeConstructor(code))
    {
        registerElementType(code, constructor);
    }
    // Previous is null if the code had no constructor, and registering null clears the entry
    // again.
    ~ConstructorOverride() { registerElementType(Code, Previous); }

private:
    ElementTypeCode Code;
    ElementConstructor Previous;
};

// The arguments the recording constructor received last.
struct SConstructorCall
{
    ElementTypeCode code = 0;
    WebHierarchicalElement* parent = nullptr;
    UndoManager* undo = nullptr;
};
// Nothing resets it between tests, so read it only after creating an element through
// recordingConstructor.
SConstructorCall lastCall;

// Two levels of element classes built with the class template, the second
// one taking the factory's code for its presets.
class TwoLevelBase : public ElementClass<TwoLevelBase, WebHierarchicalElement, ElementType::DocumentNode>
{
public:
    using ElementClass::ElementClass;
};

class TwoLevelHeading : public ElementClass<TwoLevelHeading, TwoLevelBase, ElementType::Heading>
{
public:
    // The element answers "hed1" whichever heading was requested, so Preset is the one place where
    // the requested code can still be seen.
    TwoLevelHeading(WebHierarchicalElement* parent, UndoManager* undo, ElementTypeCode code)
        : ElementClass(parent, undo), Preset(code)
    {
    }
    ElementTypeCode Preset;
};

// Notes its arguments, then builds an element that answers the family code, as a real class would:
// "hed4" in, "hed1" out. The caller owns the reference.
WebHierarchicalElement* recordingConstructor(ElementTypeCode code, WebHierarchicalElement* parent, UndoManager* undo)
{
    lastCall = {code, parent, undo};
    return new TestElement(getCreatedElementType(code), parent, undo);
}

class ElementFactoryTest : public ::testing::Test
{
protected:
    // Runs before every test, so registering the same classes repeatedly has to work.
    void SetUp() override { registerModelElementTypes(); }
    // Runs after the test body has returned and its local elements are gone. A test whose undo
    // records hold a local root must therefore destroy the manager itself, and a second call has
    // to be harmless.
    void TearDown() override { UndoManager::destroyInstance(); }
};
} // namespace

TEST_F(ElementFactoryTest, KnowsTheEightyCodesOfTheClassTable)
{
    // Each class's code, then its variants.
    const std::string expected = "docw fold page prps psty midm text bord rtxt span hype lsty bldt brkd brkp brka "
                                 "hed1 hed2 hed3 hed4 hed5 shap sha1 sha2 sha3 sha4 sha5 sha6 sha7 sha8 sha9 "
                                 "fspe fsp1 fsp2 fspf rlct rlcl fspg fspt line lin2 lin3 lin4 lin5 lin6 lpnt mmnd "
                                 "mmrt mply imge rimf rimg form mene tcll butt ckbx comb datp hffd rbtn edid html "
                                 "jscr phpc cphd flas hta5 htv5 ifrm imgg java menu nanc pwdp pdfd qckt slid tabl "
                                 "yutb";
    std::string known;
    for (u32 i = 0; i < getKnownElementTypeCount(); ++i)
    {
        // Appended piece by piece, not joined by +: gcc 12 at -O3 reads the
        // join as an overflow.
        if (i)
            known += " ";
        known += textOf(getKnownElementTypeCode(i));
    }
    // Comparing one joined string checks the order of the table as well as its content.
    EXPECT_EQ(known, expected);
    EXPECT_EQ(getKnownElementTypeCount(), 80u);
    // Index 80 is one past the end and gives the code 0.
    EXPECT_EQ(getKnownElementTypeCode(80), 0u);
}

TEST_F(ElementFactoryTest, VariantCodesBuildTheClassOfTheirFamily)
{
    // The family comes from the table, not from the spelling: "fspf" belongs to "fspe", but "fspg"
    // and "fspt" belong to "rlct".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"docw", "docw"}, {"fold", "fold"}, {"rtxt", "text"}, {"bord", "text"}, {"hed1", "hed1"}, {"hed4", "hed1"},
        {"hed5", "hed1"}, {"sha1", "shap"}, {"sha9", "shap"}, {"fsp1", "fspe"}, {"fspf", "fspe"}, {"fspg", "rlct"},
        {"fspt", "rlct"}, {"rlcl", "rlct"}, {"lin2", "line"}, {"lin6", "line"}, {"rimf", "imge"}, {"rimg", "imge"},
        {"lpnt", "lpnt"}, {"brka", "brka"}, {"yutb", "yutb"},
    };
    for (const auto& [code, answers] : cases)
        EXPECT_EQ(textOf(getCreatedElementType(codeOf(code))), answers) << code;
}

TEST_F(ElementFactoryTest, EveryRegisteredCodeBuildsItsClassUnderTheParent)
{
    TestElement root(ElementType::Document);
    u32 registered = 0;
    for (u32 i = 0; i < getKnownElementTypeCount(); ++i)
    {
        const ElementTypeCode code = getKnownElementTypeCode(i);
        // A known code need not have a constructor: the table also lists classes that other layers
        // register.
        if (!getElementTypeConstructor(code))
            continue;
        ++registered;
        WebHierarchicalElement* element = createElementByType(code, &root, nullptr);
        ASSERT_NE(element, nullptr) << textOf(code);
        EXPECT_EQ(textOf(element->getType()), textOf(getCreatedElementType(code)));
        EXPECT_TRUE(element->isOfType(element->getType())) << textOf(code);
        // Unknown acts as the common base type that an element answers besides its own.
        EXPECT_TRUE(element->isOfType(ElementType::Unknown)) << textOf(code);
        EXPECT_GT(element->getId(), 100) << textOf(code);
        if (code == ElementType::Document)
        {
            // A project root is never built inside another tree.
            EXPECT_EQ(element->getParent(), nullptr);
            // The document was counted in registered but not attached, hence one child fewer.
            // "docw" comes first in the table, so this is 1 - 1 = 0 children.
            EXPECT_EQ(root.getChildren().size(), registered - 1);
        }
        else
        {
            EXPECT_EQ(element->getParent(), &root) << textOf(code);
            // New elements are appended, so the latest one is the last child.
            EXPECT_EQ(*root.getChildren().getLast(), element) << textOf(code);
        }
        // Gives back the caller's reference. Attached elements live on in the root, while the
        // detached document ends here.
        element->drop();
    }
    // The model layer's own classes so far.
    EXPECT_GE(registered, 8u);
}

TEST_F(ElementFactoryTest, ModelLayerRegistersItsClasses)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"docw", "docw"}, {"fold", "fold"}, {"hype", "hype"}, {"lsty", "lsty"},
        {"bldt", "bldt"}, {"brkd", "brkd"}, {"brkp", "brkp"}, {"brka", "brka"},
    };
    for (const auto& [code, answers] : cases)
    {
        // Without a parent the caller holds the only reference, and the drop below destroys the
        // element.
        WebHierarchicalElement* element = createElementByType(codeOf(code), nullptr, nullptr);
        ASSERT_NE(element, nullptr) << code;
        EXPECT_EQ(textOf(element->getType()), answers);
        element->drop();
    }
}

TEST_F(ElementFactoryTest, FolderAnswersOnlyItsOwnCodeAndUnknown)
{
    WebHierarchicalElement* folder = createElementByType(ElementType::Folder, nullptr, nullptr);
    ASSERT_NE(folder, nullptr);
    // Checks the C++ class itself, since another class could answer the same code.
    EXPECT_NE(dynamic_cast<WebFolder*>(folder), nullptr);
    const std::vector<std::pair<std::string, bool>> cases = {
        {"fold", true}, {"unkn", true}, {"docw", false}, {"page", false}, {"docn", false}, {"text", false},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(folder->isOfType(codeOf(code)), expected) << code;
    folder->drop();
}

TEST_F(ElementFactoryTest, CreatedElementIsRecordedAsOneUndoStepEntry)
{
    TestElement root(ElementType::Document);
    UndoManager* undo = UndoManager::get(true);
    WebHierarchicalElement* folder = nullptr;
    {
        UndoManager::ScopedUndoStep step;
        folder = createElementByType(ElementType::Folder, &root, undo);
    }
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->getReferenceCount(), 3); // caller, parent, undo record
    ASSERT_NE(undo->getNewestStep(), nullptr);
    // Asserted rather than expected, because the next line reads record 0.
    ASSERT_EQ(undo->getNewestStep()->getRecordCount(), 1u);
    EXPECT_EQ(undo->getNewestStep()->getRecord(0).Kind, UndoManager::EUK_CHILD_ADDED);
    // After this the parent and the undo record keep the folder. Undoing takes it from the parent,
    // and the record still holds it.
    folder->drop();

    undo->undo();
    EXPECT_EQ(root.getChildren().size(), 0u);
    // The records hold the root, which lives on this stack frame.
    UndoManager::destroyInstance();
}

TEST_F(ElementFactoryTest, UnknownAndUnregisteredCodesBuildNothing)
{
    TestElement root(ElementType::Document);
    // Never built, outside the table, or (image) built only by the page
    // elements' layer, which this test executable does not register.
    for (const char* code : {"unkn", "docn", "wbfe", "wcde", "zzzz", "FOLD", "imge", "hed4"})
        EXPECT_EQ(createElementByType(codeOf(code), &root, nullptr), nullptr) << code;
    EXPECT_EQ(createElementByType(0, &root, nullptr), nullptr);
    // A failed request must not leave anything behind in the parent.
    EXPECT_EQ(root.getChildren().size(), 0u);
}

TEST_F(ElementFactoryTest, RegistrationRefusesCodesOutsideTheTable)
{
    for (const char* code : {"unkn", "docn", "wbfe", "wcde", "zzzz"})
    {
        EXPECT_FALSE(registerElementType(codeOf(code), &recordingConstructor)) << code;
        // A refused registration leaves no constructor in the registry either.
        EXPECT_EQ(getElementTypeConstructor(codeOf(code)), nullptr) << code;
    }
}

TEST_F(ElementFactoryTest, DocumentIsBuiltDetachedWhateverParentIsGiven)
{
    // The recording constructor shows what the factory passes on, which the finished element alone
    // would not reveal.
    ConstructorOverride fakeDocument(ElementType::Document, &recordingConstructor);
    TestElement page(ElementType::Page);
    UndoManager* undo = UndoManager::get(true);
    // An open step means that a record could be made, so the null undo manager below is the
    // factory's doing.
    UndoManager::ScopedUndoStep step;

    WebHierarchicalElement* document = createElementByType(ElementType::Document, &page, undo);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(lastCall.parent, nullptr);
    EXPECT_EQ(lastCall.undo, nullptr);
    EXPECT_EQ(document->getParent(), nullptr);
    EXPECT_EQ(page.getChildren().size(), 0u);
    document->drop();
}

TEST_F(ElementFactoryTest, ConstructorReceivesTheRequestedVariantCode)
{
    ConstructorOverride fakeHeading(ElementType::Heading4, &recordingConstructor);
    TestElement page(ElementType::Page);
    WebHierarchicalElement* heading = createElementByType(ElementType::Heading4, &page, nullptr);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(textOf(lastCall.code), "hed4");
    EXPECT_EQ(lastCall.parent, &page);
    // The constructor saw "hed4", but the element answers the family code.
    EXPECT_EQ(textOf(heading->getType()), "hed1");
    heading->drop();
}

TEST_F(ElementFactoryTest, ClassTemplateChainsTypesAndPassesTheVariantCode)
{
    ConstructorOverride heading(ElementType::Heading3, &TwoLevelHeading::construct);
    // The code a class is registered under need not be the one it answers: requested as "text",
    // this class answers "docn".
    ConstructorOverride node(ElementType::TextNode, &TwoLevelBase::construct);
    TestElement page(ElementType::Page);

    WebHierarchicalElement* built = createElementByType(ElementType::Heading3, &page, nullptr);
    ASSERT_NE(built, nullptr);
    // The cast is unchecked. It holds because the override above ties this code to
    // TwoLevelHeading.
    EXPECT_EQ(textOf(static_cast<TwoLevelHeading*>(built)->Preset), "hed3");
    EXPECT_EQ(textOf(built->getType()), "hed1");
    EXPECT_EQ(built->getParent(), &page);
    // Each level of the template adds its own code and passes other questions to its base: "hed1",
    // then "docn", then "unkn".
    for (ElementTypeCode code : {ElementType::Heading, ElementType::DocumentNode, ElementType::Unknown})
        EXPECT_TRUE(built->isOfType(code)) << textOf(code);
    // Heading3 was the code requested, yet it only selects a preset and is no type the element
    // answers.
    for (ElementTypeCode code : {ElementType::Heading3, ElementType::TextNode, ElementType::Page})
        EXPECT_FALSE(built->isOfType(code)) << textOf(code);

    WebHierarchicalElement* plain = createElementByType(ElementType::TextNode, &page, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(textOf(plain->getType()), "docn");
    // The chain runs towards the base only, so the base class does not answer the derived code.
    EXPECT_FALSE(plain->isOfType(ElementType::Heading));
    built->drop();
    plain->drop();
}

TEST_F(ElementFactoryTest, OneRegistrationCoversEveryCodeOfTheKind)
{
    // Starts with no constructor for "hed1", so the one used below must come from the registration
    // under test.
    ConstructorOverride restore(ElementType::Heading, nullptr);
    registerElementClasses<TwoLevelHeading>();
    TestElement page(ElementType::Page);
    for (ElementTypeCode code : {ElementType::Heading, ElementType::Heading2, ElementType::Heading5})
    {
        WebHierarchicalElement* built = createElementByType(code, &page, nullptr);
        ASSERT_NE(built, nullptr) << textOf(code);
        // All variants share one construct function, so this shows that each request's own code
        // reaches it.
        EXPECT_EQ(textOf(static_cast<TwoLevelHeading*>(built)->Preset), textOf(code));
        EXPECT_EQ(textOf(built->getType()), "hed1");
        built->drop();
    }
    // "hed4" was not built in the loop, so its registry entry is checked directly.
    EXPECT_EQ(getElementTypeConstructor(ElementType::Heading4), &TwoLevelHeading::construct);
}

TEST_F(ElementFactoryTest, DisplayNamesFollowTheTableAndFirstRowWins)
{
    // Names are not unique: "page" and "prps" are both "Page", and "fspe" and "butt" are both
    // "Button". They cannot be turned back into a code. A variant does not borrow its family's
    // name either: "hed3" gives an empty string although "hed1" is "Heading".
    const std::vector<std::pair<std::string, std::u16string>> cases = {
        {"docw", u"Document"},
        {"page", u"Page"},
        {"prps", u"Page"},
        {"psty", u"PageTemplate"},
        {"midm", u"MindMap"},
        {"fold", u"Folder"},
        {"docn", u"DocumentNode"},
        {"text", u"Text"},
        {"imge", u"Image"},
        {"shap", u"Shape"},
        {"fspe", u"Button"},
        {"nanc", u"NamedAnchor"},
        {"tabl", u"Table"},
        {"tcll", u"TableCell"},
        {"line", u"Line"},
        {"mply", u"MultiPoly"},
        {"mmrt", u"MindMapRoot"},
        {"mmnd", u"MindMapNode"},
        {"flas", u"Flash"},
        {"java", u"Java"},
        {"slid", u"Slideshow"},
        {"imgg", u"ImageGallery"},
        {"form", u"Web Form"},
        {"butt", u"Button"},
        {"edid", u"TextEdit"},
        {"hffd", u"HiddenFormField"},
        {"ckbx", u"CheckBox"},
        {"comb", u"ComboBox"},
        {"datp", u"DatePicker"},
        {"rbtn", u"RadioButton"},
        {"ifrm", u"IFrame"},
        {"pdfd", u"PDF"},
        {"jscr", u"JavaScriptCode"},
        {"html", u"HTMLCode"},
        {"phpc", u"PHPCode"},
        {"cphd", u"ContentPlaceholder"},
        {"hta5", u"HTML5 Audio"},
        {"htv5", u"HTML5 Video"},
        {"qckt", u"QuickTime Video"},
        {"yutb", u"Youtube Video"},
        {"menu", u"Menu"},
        {"mene", u"MenuEntry"},
        {"rlct", u"Container"},
        {"hed1", u"Heading"},
        {"pwdp", u"Password Protection"},
        // No row: variant codes, records and invented codes.
        {"hed3", u""},
        {"span", u""},
        {"brkd", u""},
        {"unkn", u""},
        {"zzzz", u""},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(u16(getElementTypeDisplayName(codeOf(code))), name) << code;
}

TEST_F(ElementFactoryTest, IdWordsFollowTheTable)
{
    // These words are separate from the display names: "imge" is shown as "Image" but gives "img".
    // A display name does not imply a word either, as "shap" has the first and not the second.
    // Words can be shared, as "fspe" and "butt" both give "button", so a word alone does not
    // identify the type.
    const std::vector<std::pair<std::string, std::u16string>> cases = {
        {"hed1", u"heading"},
        {"hta5", u"audio"},
        {"htv5", u"video"},
        {"java", u"java"},
        {"comb", u"combo"},
        {"yutb", u"youtube"},
        {"nanc", u"anchor"},
        {"phpc", u"php"},
        {"pdfd", u"pdf"},
        {"hffd", u"field"},
        {"cphd", u"placeh"},
        {"docw", u"doc"},
        {"edid", u"edit"},
        {"slid", u"slide"},
        {"imge", u"img"},
        {"mene", u"menuentry"},
        {"fspe", u"button"},
        {"butt", u"button"},
        {"imgg", u"gallery"},
        {"tabl", u"table"},
        {"tcll", u"cell"},
        {"html", u"html"},
        {"ifrm", u"iframe"},
        {"ckbx", u"checkbox"},
        {"form", u"form"},
        {"rbtn", u"radiobutton"},
        {"pwdp", u"passwordprotection"},
        {"datp", u"datepicker"},
        {"jscr", u"jscript"},
        {"flas", u"flash"},
        {"prps", u"page"},
        {"rlct", u"container"},
        {"qckt", u"quickt"},
        {"text", u"text"},
        {"menu", u"menu"},
        {"psty", u"template"},
        // These use the generic prefix.
        {"shap", u""},
        {"line", u""},
        {"page", u""},
        {"fold", u""},
        {"hed3", u""},
        {"zzzz", u""},
    };
    for (const auto& [code, word] : cases)
        EXPECT_EQ(u16(getElementTypeIdPrefix(codeOf(code))), word) << code;
}

} // namespace elementfactorytest
