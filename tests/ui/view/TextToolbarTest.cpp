// The page view's text-format toolbar: which elements a command reaches,
// what its tools and fields mean, and that each command is one undo step
// whose result the toolbar shows again.

#include "ui/view/TextToolbarTestSupport.h"

#include "model/ProjectFileTestSupport.h"
#include "model/richtext/WebBulletListData.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "render/TextStyle.h"
#include "render/wx/WxText.h"
#include "support/ScopedRegistration.h"
#include "ui/colour/ColorPickerButton.h"
#include "ui/view/IViewDialogs.h"
#include "ui/view/STextShadow.h"
#include "ui/view/TextToolbarRules.h"
#include "ui/widgets/FontIconComboBox.h"
#include "ui/widgets/InstalledFaceNames.h"

#include <wx/combobox.h>
#include <wx/toolbar.h>

#include <optional>
#include <string>

namespace texttoolbartest
{
using editortest::EditorFixture;
using editortest::settle;
using kem::s32;
using kem::core::stringw;
using kem::render::TextStyle;
using namespace texttoolbar;

namespace
{
// Goes through wxString to UTF-8 bytes, so that texts outside ASCII, such as the Chinese family
// name below, compare and print as plain strings.
std::string narrow(const stringw& text)
{
    return kem::render::toWx(text).utf8_string();
}

// A style's flags may hold several alignment bits or none, but one tool is shown for it. The cases
// fix the precedence: right wins over centre, centre wins over justify, and no alignment bit at
// all counts as left. Bits such as Bold play no part.
TEST(TextToolbarRules, AStyleShowsOneAlignment)
{
    struct SCase
    {
        s32 flags;
        s32 shown;
    };
    const SCase cases[] = {
        {0, TextStyle::AlignLeft},
        {TextStyle::AlignLeft, TextStyle::AlignLeft},
        {TextStyle::AlignRight, TextStyle::AlignRight},
        {TextStyle::AlignCenter, TextStyle::AlignCenter},
        {TextStyle::Justify, TextStyle::Justify},
        {TextStyle::AlignRight | TextStyle::AlignCenter, TextStyle::AlignRight},
        {TextStyle::AlignCenter | TextStyle::Justify | TextStyle::Bold, TextStyle::AlignCenter},
        {TextStyle::Bold | TextStyle::Italic, TextStyle::AlignLeft},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(shownAlignment(c.flags), c.shown) << c.flags;
    // The expected bits are written as numbers, so the check does not move along with the named
    // constants. The test of the anchored picture below expects the same 0x100 and 0x80 in the
    // element.
    EXPECT_EQ(alignmentOfTool(alignLeftToolId), 0x40);
    EXPECT_EQ(alignmentOfTool(alignRightToolId), 0x80);
    EXPECT_EQ(alignmentOfTool(alignCenterToolId), 0x100);
    EXPECT_EQ(alignmentOfTool(justifyToolId), 0x200);
    // Zero is the answer for a tool that sets no alignment.
    EXPECT_EQ(alignmentOfTool(boldToolId), 0);
}

// The whole text has to be a number once the spaces around it are gone: " 24 " gives 24, while
// "12pt" and "1.5" are refused rather than read up to the first odd character.
TEST(TextToolbarRules, ATypedSizeIsAWholeNumberOfPointsFromOneTo999)
{
    struct SCase
    {
        const char16_t* typed;
        // Empty when the typed text is refused, which keeps a refusal apart from any number.
        std::optional<s32> size;
    };
    const SCase cases[] = {
        {u"13", 13},    {u" 24 ", 24},          {u"1", 1},           {u"999", 999},
        {u"0", {}},     {u"1000", {}},          {u"-5", {}},         {u"x", {}},
        {u"", {}},      {u"12pt", {}},          {u"1.5", {}},        {u"99999999999", {}},
        {u"\uff11", {}}, {u"007", 7},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(parseFontSize(stringw(c.typed)), c.size) << narrow(stringw(c.typed));
}

// Spaces at both ends go, and quotes, semicolons, braces, angle brackets and backslashes are
// dropped from the middle. Commas and colons stay, as do letters of other scripts. Nothing is put
// in place of a dropped character, so in "A\"; } body" the spaces on both sides of the brace meet
// and the result holds two.
TEST(TextToolbarRules, AFamilyKeepsItsCharactersButNoneThatBreaksTheCss)
{
    struct SCase
    {
        const char16_t* typed;
        const char16_t* stored;
    };
    const SCase cases[] = {
        {u"DejaVu Serif", u"DejaVu Serif"},
        {u"  Noto Sans CJK JP, sans-serif ", u"Noto Sans CJK JP, sans-serif"},
        {u"Gen Jyū Gothic", u"Gen Jyū Gothic"},
        {u"黑体, serif", u"黑体, serif"},
        {u"A\"; } body { color: red", u"A  body  color: red"},
        {u"<script>x</script>", u"scriptx/script"},
        {u"back\\slash", u"backslash"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(narrow(cleanFamilyText(stringw(c.typed))), narrow(stringw(c.stored)));
}

TEST(TextToolbarRules, TheFontListOffersTheDocumentsFamiliesFirst)
{
    // Six families go in and five come out at the head of the list: the empty one is shown as the
    // Arial list, and D, the sixth, is left out.
    kem::core::array<stringw> used;
    for (const char16_t* family : {u"Georgia, serif", u"", u"A", u"B", u"C", u"D"})
        used.push_back(stringw(family));
    kem::core::array<stringw> faces;
    for (const char16_t* face : {u"Zeta", u"Alpha", u"Mid"})
        faces.push_back(stringw(face));

    // With true the installed faces are held back and one entry offering to load them ends the
    // list. The indexes follow from that: 0 to 4 are the document's families, 5 to 28 the 24
    // web-safe lists, 29 the loading entry.
    const kem::core::array<stringw> offered = fontListItems(used, true, faces);
    ASSERT_EQ(offered.size(), 5u + 24u + 1u);
    EXPECT_EQ(narrow(offered[0]), "Georgia, serif");
    EXPECT_EQ(narrow(offered[1]), "Arial, Helvetica, sans-serif");
    EXPECT_EQ(narrow(offered[4]), "C");
    // The Arial list appears a second time: a family the document uses is not taken out of the
    // web-safe part.
    EXPECT_EQ(narrow(offered[5]), "Arial, Helvetica, sans-serif");
    EXPECT_EQ(narrow(offered[28]), "MS Serif, New York, serif");
    EXPECT_EQ(narrow(offered[29]), "<Load more, non web-safe fonts...>");

    // With no document families and the faces loaded, the web-safe lists fill 0 to 23 and the
    // faces follow from 24. They come out sorted, although they were given as Zeta, Alpha, Mid,
    // and the loading entry is gone.
    const kem::core::array<stringw> all = fontListItems(kem::core::array<stringw>(), false, faces);
    ASSERT_EQ(all.size(), 24u + 3u);
    EXPECT_EQ(narrow(all[24]), "Alpha");
    EXPECT_EQ(narrow(all[25]), "Mid");
    EXPECT_EQ(narrow(all[26]), "Zeta");
}

// As the canvas and Chromium draw the list, with the pinned fonts: a name
// counts when installed or offered by fontconfig; none counting gives the
// browser's standard face.
TEST(FontFaces, EachFamilyListIsShownInTheFaceChosenAmongTheInstalledOnes)
{
    kem::core::array<stringw> installed;
    for (const char16_t* face : {u"Arial", u"DejaVu Sans", u"Liberation Serif", u"Courier"})
        installed.push_back(stringw(face));
    const InstalledFaceNames faces(installed);
    struct SCase
    {
        const char16_t* families;
        const char16_t* face;
    };
    // Names are matched without regard to case, and the answer keeps the spelling of the list:
    // "arial" comes back as "arial", not as the installed "Arial". A later name still counts, as
    // Courier does in fourth place. An entirely empty list gives Arial, but an empty name within a
    // list, as in "A,,x", is passed over and the list ends at Times New Roman.
    const SCase cases[] = {
        {u"", u"Arial"},
        {u"Nowhere Sans", u"Times New Roman"},
        {u"arial, Helvetica, sans-serif", u"arial"},
        {u"Nowhere, DejaVu Sans, serif", u"DejaVu Sans"},
        {u"Nowhere,  Not Here ", u"Times New Roman"},
        {u"Nowhere, Not Here, liberation serif", u"liberation serif"},
        {u"A, B, C, Courier", u"Courier"},
        {u"A, B, C", u"Times New Roman"},
        {u"A,,x", u"Times New Roman"},
        {u"A, B,  , D", u"Times New Roman"},
        {u"Georgia, serif", u"Times New Roman"},
        {u"Verdana, Geneva, sans-serif", u"Arial"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(narrow(faces.faceForFamilies(stringw(c.families))), narrow(stringw(c.face)))
            << narrow(stringw(c.families));
}

// Drives the toolbar by events built in the test instead of a real pointer and keyboard, so no
// picture or window position matters. The tests add their texts first, then open the view, select,
// and send commands; results are read from the text's style, the undo steps and the tools' states.
class TextToolbar : public EditorFixture
{
protected:
    WebDocumentTextNode& addText(s32 x, s32 y, const char16_t* words)
    {
        return toolbartest::addText(site, x, y, 300, 12, words);
    }
    // The host's selection is set before the view is told, because the view's handler has to find
    // the new element already selected when it sets the tools.
    void select(WebHierarchicalElement* element)
    {
        host.setSelectedElement(element, true, false);
        view->onSelectionChanged(true);
        settle();
    }
    // As the user sees it: a toggle tool changes its state, then tells.
    void clickTool(int id)
    {
        // The bar is looked up by tool because the view may hold its tools on more than one.
        wxToolBar* bar = view->getToolBarHolding(id);
        ASSERT_NE(bar, nullptr) << id;
        const wxToolBarToolBase* tool = bar->FindById(id);
        // A built event does not flip the tool by itself, as a real click would, so the state is
        // flipped first. The handler then sees the new state both on the bar and in the event's
        // number.
        if (tool->CanBeToggled())
            bar->ToggleTool(id, !bar->GetToolState(id));
        wxCommandEvent clicked(wxEVT_TOOL, id);
        clicked.SetEventObject(bar);
        clicked.SetInt(bar->GetToolState(id) ? 1 : 0);
        bar->GetEventHandler()->ProcessEvent(clicked);
        settle();
    }
    // Setting the value stands for the typing and the event for Enter. The command runs on the
    // event.
    void typeInto(wxComboBox* field, const char* text)
    {
        field->SetValue(text);
        wxCommandEvent entered(wxEVT_TEXT_ENTER, field->GetId());
        entered.SetEventObject(field);
        entered.SetString(text);
        field->GetEventHandler()->ProcessEvent(entered);
        settle();
    }
    // Takes a wxString so that the caller decides the encoding. Unlike typeInto it puts no string
    // into the event, so the family can only come from the field itself.
    void typeIntoFamily(const wxString& text)
    {
        view->getFontCombo()->SetValue(text);
        wxCommandEvent entered(wxEVT_TEXT_ENTER, view->getFontCombo()->GetId());
        entered.SetEventObject(view->getFontCombo());
        view->getFontCombo()->GetEventHandler()->ProcessEvent(entered);
        settle();
    }
    // Reads the style for whatever the text has selected at that moment; a test that wants another
    // range must set the selection first.
    static TextStyle styleOf(WebTextAttributesChangeAccess& access)
    {
        TextStyle style;
        access.getTextAttributes(style);
        return style;
    }
    // Compared with a count taken earlier in the same test, so steps made while setting up do not
    // matter.
    static kem::u32 steps() { return UndoManager::get(true)->getUndoSteps().size(); }
    bool pressed(int id) { return view->getToolBarHolding(id)->GetToolState(id); }
    bool enabled(int id) { return view->getToolBarHolding(id)->GetToolEnabled(id); }
};

TEST_F(TextToolbar, ACommandReachesTheWholeTextOrTheSelectedRangeAndTheOtherSelectedTexts)
{
    auto& first = addText(20, 20, u"first words here");
    auto& second = addText(20, 120, u"second words");
    auto& third = addText(20, 220, u"third");
    // A text node without a parent, so it lies on no page. It is added to the selection below and
    // must not be reached by a command.
    auto& elsewhere = *static_cast<WebDocumentTextNode*>(createElementByType(ElementType::TextNode, nullptr, nullptr));
    // Takes over the reference that came with the creation, so the node is released when the test
    // ends.
    kem::RefPtr<WebDocumentTextNode> offPage = kem::RefPtr<WebDocumentTextNode>::adopt(&elsewhere);
    open(600, 400);

    struct SCase
    {
        const char* situation;
        bool editing;
        s32 selectionStart;
        s32 selectionEnd;
        bool withOthers;
        // True when the command is meant for whole texts, false when it is meant for the selected
        // range.
        bool wholeExpected;
        size_t accessorsExpected;
    };
    // A caret without a range, 3 to 3, still means the whole text and the other selected texts. A
    // range, 0 to 5, narrows the command to that text alone, even with others selected. Where
    // others are selected, 3 accessors and not 4 shows that the node off the page was skipped.
    const SCase cases[] = {
        {"selected, not edited", false, -1, -1, false, true, 1},
        {"selected with two others", false, -1, -1, true, true, 3},
        {"edited, caret only, with others", true, 3, 3, true, true, 3},
        {"edited with a selection, with others", true, 0, 5, true, false, 1},
    };
    for (const SCase& c : cases)
    {
        // Ends the editing of the case before, so that each case starts from a plain selection.
        canvas()->setTextEditingElement(nullptr);
        select(&first);
        if (c.withOthers)
        {
            host.addToSelection(&second);
            host.addToSelection(&third);
            host.addToSelection(offPage.get());
        }
        if (c.editing)
        {
            canvas()->setTextEditingElement(&first);
            first.setSelection(c.selectionStart, c.selectionEnd);
        }
        // Starts as true, so the false expected in the last case can only have been written by the
        // call.
        bool whole = true;
        const auto accessors = view->collectTextAccessors(whole);
        EXPECT_EQ(whole, c.wholeExpected) << c.situation;
        ASSERT_EQ(accessors.size(), c.accessorsExpected) << c.situation;
        // The text selected first leads the list, also when others follow.
        EXPECT_EQ(accessors[0], first.getTextAttributesChangeAccess()) << c.situation;
        EXPECT_FALSE(view->isAnchoredSelection()) << c.situation;
    }

    // Nothing with text attributes selected: no accessor, text tools off.
    auto* picture = static_cast<WebDocumentNode*>(createElementByType(ElementType::Image, site.page, nullptr));
    // Gives back the creating reference; the page, passed as the parent, keeps the picture.
    picture->drop();
    select(picture);
    bool whole = true;
    EXPECT_TRUE(view->collectTextAccessors(whole).empty());
    EXPECT_FALSE(enabled(boldToolId));
    EXPECT_FALSE(view->getSizeCombo()->IsEnabled());
    EXPECT_FALSE(view->getFontCombo()->IsEnabled());
    EXPECT_FALSE(enabled(alignCenterToolId));
}

TEST_F(TextToolbar, BoldSizeFamilyAndColourAreEachOneUndoStepThatTheToolbarShows)
{
    auto& text = addText(20, 20, u"Make this word bold");
    open(700, 400);
    select(&text);
    canvas()->setTextEditingElement(&text);
    // The range 10 to 14 is "word": the end is one past the last letter.
    text.setSelection(10, 14);
    view->updateTextToolbar(false);
    // Static, so that the lambda below can read it without a capture. Time moves only where the
    // test adds to it, which makes the folding of steps independent of the machine's speed.
    static kem::u32 clock = 100000;
    UndoManager::get(true)->setClock([] { return clock; });
    const kem::u32 before = steps();

    // Bold, both sizes and the family are all sent at clock 100000 and still make four steps.
    // Closeness in time alone folds nothing here, not even two sizes in a row.
    clickTool(boldToolId);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_TRUE(styleOf(text).flags & TextStyle::Bold);
    EXPECT_TRUE(pressed(boldToolId));
    text.setSelection(0, 4);
    // Brings the tools up to date with the range just set, before their state is read.
    view->updateTextToolbar(false);
    EXPECT_FALSE(pressed(boldToolId)) << "only the selected word is bold";
    text.setSelection(10, 14);

    typeInto(view->getSizeCombo(), "24");
    EXPECT_EQ(steps(), before + 2);
    EXPECT_EQ(styleOf(text).size, 24);
    EXPECT_EQ(view->getSizeCombo()->GetValue(), "24");

    // Not a size: nothing changes and the typed text stays.
    for (const char* typed : {"x", "0", "1000"})
    {
        typeInto(view->getSizeCombo(), typed);
        EXPECT_EQ(steps(), before + 2) << typed;
        EXPECT_EQ(styleOf(text).size, 24) << typed;
        EXPECT_EQ(view->getSizeCombo()->GetValue(), typed);
    }
    typeInto(view->getSizeCombo(), "13");
    EXPECT_EQ(styleOf(text).size, 13);
    EXPECT_EQ(view->getSizeCombo()->GetValue(), "13");
    EXPECT_EQ(steps(), before + 3);

    // The semicolon and both braces are dropped on the way to the text, which leaves two spaces on
    // each side of "p".
    typeIntoFamily(wxString::FromUTF8("Liberation Serif; } p { color: red"));
    EXPECT_EQ(steps(), before + 4);
    EXPECT_EQ(narrow(styleOf(text).fontFamily), "Liberation Serif  p  color: red");

    // Two colour changes within a second fold into one step; a third a
    // second and a half later is a step of its own.
    // Right after the family: a step of its own all the same.
    clock += 100;
    // The clock stands at 100100 here and at 100500 for the next change, 400 ms later, so the two
    // make one step. The third comes at 102000, 1500 ms after the second, and makes another.
    view->onColorChanged({1, 0, 0, 1}, {0, 0, 0, 1});
    clock += 400;
    view->onColorChanged({0.5f, 0, 0, 1}, {1, 0, 0, 1});
    EXPECT_EQ(steps(), before + 5);
    // Half of 255 is 127.5, which is cut to 127, or 7f, and not rounded up to 80.
    EXPECT_EQ(styleOf(text).color, 0xff7f0000u);
    clock += 1500;
    view->onColorChanged({1, 0, 0, 1}, {0.5f, 0, 0, 1});
    EXPECT_EQ(steps(), before + 6);
    EXPECT_EQ(styleOf(text).color, 0xffff0000u);
    EXPECT_EQ(view->getColourButton()->GetColour(), wxColour(255, 0, 0));
    // The same colour again: no step.
    view->onColorChanged({1, 0, 0, 1}, {1, 0, 0, 1});
    EXPECT_EQ(steps(), before + 6);

    // The first undo takes back the third colour. The second takes back the folded pair at once,
    // so the text is black again and does not stop at the red in between.
    UndoManager::get(true)->undo();
    UndoManager::get(true)->undo();
    EXPECT_EQ(styleOf(text).color, 0xff000000u);
    // Takes the test's clock out again, so that it does not reach past this test.
    UndoManager::get(true)->setClock(nullptr);
}

// An empty text box formatted before anything is typed into it: each change
// is a step that undo takes back, and the look is saved with the project,
// so that text typed after reloading it takes the look.
TEST_F(TextToolbar, TheLookOfAnEmptyTextIsUndoneAndSaved)
{
    auto& empty = addText(20, 20, u"");
    open(700, 400);
    // Selected but not edited, so the commands below go to the text as a whole, though it has no
    // character to carry a style.
    select(&empty);
    UndoManager* undo = UndoManager::get(true);
    const kem::u32 before = steps();
    const TextStyle original = styleOf(empty);
    ASSERT_FALSE(original.flags & TextStyle::Bold);

    clickTool(boldToolId);
    typeInto(view->getSizeCombo(), "24");
    typeIntoFamily(wxString::FromUTF8("DejaVu Serif"));
    view->onColorChanged({1, 0, 0, 1}, {0, 0, 0, 1});
    EXPECT_EQ(steps(), before + 4);
    // Takes the attribute interface, so the same check serves the text on the page and the one
    // loaded from the saved bytes.
    const auto expectMade = [this](WebTextAttributesChangeAccess& text, const char* when)
    {
        const TextStyle made = styleOf(text);
        EXPECT_TRUE(made.flags & TextStyle::Bold) << when;
        EXPECT_EQ(made.size, 24) << when;
        EXPECT_EQ(narrow(made.fontFamily), "DejaVu Serif") << when;
        EXPECT_EQ(made.color, 0xffff0000u) << when;
    };
    expectMade(empty, "formatted");

    // One undo for each of the four commands; afterwards the style must equal the one noted before
    // them, not merely lack the new values.
    for (int i = 0; i < 4; ++i)
        undo->undo();
    view->updateTextToolbar(false);
    const TextStyle undone = styleOf(empty);
    EXPECT_FALSE(undone.flags & TextStyle::Bold);
    EXPECT_EQ(undone.size, original.size);
    EXPECT_EQ(narrow(undone.fontFamily), narrow(original.fontFamily));
    EXPECT_EQ(undone.color, original.color);
    EXPECT_FALSE(pressed(boldToolId));
    for (int i = 0; i < 4; ++i)
        undo->redo();
    view->updateTextToolbar(false);
    expectMade(empty, "redone");
    EXPECT_TRUE(pressed(boldToolId));

    // The loaded document has to be held as long as the node found in it is used, since that is a
    // plain pointer.
    kem::RefPtr<WebDocument> loaded = projectfile::loadDocument(projectfile::savedBytes(site.site.get()));
    auto* reloaded = static_cast<WebDocumentTextNode*>(loaded->findById(empty.getId(), true));
    ASSERT_NE(reloaded, nullptr);
    expectMade(*reloaded, "reloaded");
    // No style is passed with the letters, so they can take their look only from what was saved.
    // The range 0 to 5 then covers exactly "typed".
    reloaded->insertText(u"typed", 0, nullptr);
    reloaded->setSelection(0, 5);
    expectMade(*reloaded, "typed after reloading");
}

TEST_F(TextToolbar, AlignmentToolsPlaceAnElementAnchoredInTheTextFlow)
{
    auto& text = addText(20, 20, u"A picture in a line");
    WebHierarchicalElement* image = createElementByType(ElementType::Image, nullptr, nullptr);
    text.insertChildAt(image, 2, nullptr);
    // The text holds the image once it is inserted, so the creating reference can go.
    image->drop();
    auto* anchored = static_cast<WebDocumentNode*>(image);
    // This position type is what lets the alignment tools act on the element: the picture in the
    // earlier test, which is not in a text, has them switched off.
    anchored->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
    open(600, 400);
    select(anchored);
    EXPECT_TRUE(enabled(alignCenterToolId));
    // Justify spreads lines of text and so is not offered for a single element.
    EXPECT_FALSE(enabled(justifyToolId));
    const kem::u32 before = steps();

    clickTool(alignCenterToolId);
    EXPECT_EQ(anchored->getAlignmentWhenAnchoredInText(), 0x100);
    // The tools behave as one group: centre is down and left is up after a single click.
    EXPECT_TRUE(pressed(alignCenterToolId));
    EXPECT_FALSE(pressed(alignLeftToolId));
    EXPECT_EQ(steps(), before + 1);
    clickTool(alignRightToolId);
    EXPECT_EQ(anchored->getAlignmentWhenAnchoredInText(), 0x80);
    EXPECT_EQ(steps(), before + 2);
}

TEST_F(TextToolbar, ListToolsActOnTheEditedTextAndShowItsList)
{
    auto& text = addText(20, 20, u"first paragraph\nsecond paragraph");
    open(600, 400);
    select(&text);
    // A text that is selected but not being edited gets no list tools.
    EXPECT_FALSE(enabled(bulletListToolId));
    canvas()->setTextEditingElement(&text);
    // The first paragraph has 15 characters and the line break is number 15, so the second starts
    // at 16. A range up to 20 therefore touches both paragraphs without covering the second.
    text.setSelection(0, 20);
    view->updateTextToolbar(false);
    ASSERT_TRUE(enabled(bulletListToolId));

    clickTool(bulletListToolId);
    ASSERT_NE(text.getListAtCursor(), nullptr);
    EXPECT_TRUE(text.getListAtCursor()->isUnordered());
    EXPECT_TRUE(pressed(bulletListToolId));
    EXPECT_FALSE(pressed(orderedListToolId));
    // The starting level is read instead of assumed; indenting must add exactly one and outdenting
    // must lead back to it.
    const s32 level = text.getListAtCursor()->getBulletLevel();
    clickTool(indentToolId);
    EXPECT_EQ(text.getListAtCursor()->getBulletLevel(), level + 1);
    clickTool(outdentToolId);
    EXPECT_EQ(text.getListAtCursor()->getBulletLevel(), level);
}

TEST_F(TextToolbar, TheShadowRecordReachesTheTextAsOneStep)
{
    auto& text = addText(20, 20, u"shadowed");
    open(600, 400);
    select(&text);
    const kem::u32 before = steps();
    // The fields get values that differ from each other, so offsets or a radius swapped on the way
    // into the style or back would show in the comparison.
    STextShadow shadow;
    shadow.colour = 0x80102030;
    shadow.enabled = true;
    shadow.offsetX = 2;
    shadow.offsetY = 3;
    shadow.blurRadius = 4;
    view->applyTextShadow(shadow);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(STextShadow::fromStyle(styleOf(text)), shadow);
}

TEST_F(TextToolbar, TheFontListFollowsTheDocumentAndIsReplacedOnlyWhenItDiffers)
{
    auto& text = addText(20, 20, u"words");
    open(600, 400);
    FontIconComboBox* list = view->getFontCombo();
    // "DejaVu Sans" and the default family of the page's other texts.
    EXPECT_EQ(list->GetString(0), "DejaVu Sans");
    // The separator's index plus one is the number of document families in front. With two of them
    // it stands at 1, and 1 + 1 + 24 + 1 gives 27 entries: the families, the web-safe lists and
    // the loading entry.
    EXPECT_EQ(list->getSeparatorIndex() + 1 + 24 + 1, static_cast<int>(list->GetCount()));
    EXPECT_EQ(list->GetString(list->GetCount() - 1), "<Load more, non web-safe fonts...>");
    select(&text);
    EXPECT_EQ(list->GetValue(), "DejaVu Sans");
    EXPECT_TRUE(view->isMoreFontsOffered());
}
} // namespace

namespace
{
// Answers the toolbar's questions as the test says and notes its messages.
struct AnsweringDialogs : IViewDialogs
{
    // Reports that no link was made and only counts the call, so the text stays as it is.
    bool editLink(wxWindow*, WebHyperlinkData*, WebHierarchicalElement*, bool, const AttachLink&) override
    {
        ++linksEdited;
        return false;
    }
    void showMessage(wxWindow*, const char16_t* text) override { messages.push_back(stringw(text)); }
    int askYesNoCancel(wxWindow*, const char16_t*) override
    {
        ++questions;
        return answer;
    }

    // No unless a test sets another answer.
    int answer = wxID_NO;
    int questions = 0;
    int linksEdited = 0;
    std::vector<stringw> messages;
};

// Puts the answering dialogs in the place of the real ones, so a question or message comes back at
// once instead of waiting for a user.
class TextToolbarQuestions : public TextToolbar
{
protected:
    // While more fonts are offered, the last entry is the one that loads them. Selecting an entry
    // from code sends no event in wxWidgets, so the choice is announced by hand.
    void chooseLastFamily()
    {
        FontIconComboBox* list = view->getFontCombo();
        const int last = static_cast<int>(list->GetCount()) - 1;
        list->SetSelection(last);
        wxCommandEvent chosen(wxEVT_COMBOBOX, list->GetId());
        chosen.SetEventObject(list);
        chosen.SetInt(last);
        list->GetEventHandler()->ProcessEvent(chosen);
        settle();
    }

    // Declared before its registration: members are destroyed in reverse order, so the
    // registration ends while the dialogs still exist.
    AnsweringDialogs dialogs;
    ScopedRegistration<IViewDialogs> registeredDialogs{viewDialogsSlot, &dialogs};
};

TEST_F(TextToolbarQuestions, LoadingMoreFontsIsAskedAndNoKeepsTheEntryWhileYesListsTheSystemsFaces)
{
    auto& text = addText(20, 20, u"words");
    open(900, 400);
    select(&text);
    // Noted because the loading entry sits among the families, yet choosing it must never set its
    // own words as the text's family.
    const std::string family = narrow(styleOf(*text.getTextAttributesChangeAccess()).fontFamily);
    const unsigned offered = view->getFontCombo()->GetCount();

    chooseLastFamily();
    EXPECT_EQ(dialogs.questions, 1);
    EXPECT_TRUE(view->isMoreFontsOffered());
    EXPECT_EQ(view->getFontCombo()->GetCount(), offered);
    EXPECT_EQ(narrow(styleOf(*text.getTextAttributesChangeAccess()).fontFamily), family);

    dialogs.answer = wxID_YES;
    chooseLastFamily();
    EXPECT_FALSE(view->isMoreFontsOffered());
    // The loading entry goes and every installed face comes in: 27 entries and 10 faces would make
    // 36.
    EXPECT_EQ(view->getFontCombo()->GetCount(), offered - 1 + InstalledFaceNames::system().getFaces().size());
    EXPECT_EQ(narrow(styleOf(*text.getTextAttributesChangeAccess()).fontFamily), family) << "no family applied";
}

TEST_F(TextToolbarQuestions, TheLinkToolWithNothingToLinkSaysSo)
{
    auto& text = addText(20, 20, u"words");
    open(900, 400);
    select(&text);
    canvas()->setTextEditingElement(&text);
    // Only a caret and no range, so there is nothing to link and the tool answers with a message
    // instead of opening the link dialog.
    text.setCaretPosition(2);
    clickTool(hyperlinkToolId);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(narrow(dialogs.messages[0]),
              "Please select a text or a shape first in order to add or edit a hyperlink.");
    EXPECT_EQ(dialogs.linksEdited, 0);
    text.setSelection(0, 3);
    clickTool(hyperlinkToolId);
    EXPECT_EQ(dialogs.linksEdited, 1);
    // Still the one message from before: with a range selected, the second click goes to the link
    // dialog alone.
    EXPECT_EQ(dialogs.messages.size(), 1u);
}
} // namespace

} // namespace texttoolbartest
