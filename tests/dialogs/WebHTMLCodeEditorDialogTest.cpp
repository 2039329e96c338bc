// The HTML code dialog: the colouring of the generated code, the user's code
// written into the element as typed, OK as one undo step and Cancel (also
// Escape and the close box) putting everything back.

#include "dialogs/WebHTMLCodeEditorDialog.h"
#include "DialogTestSupport.h"
#include "dialogs/GeneratedElementHtml.h"
#include "dialogs/HtmlTagColouring.h"
#include "dialogs/UserInputDialog.h"
#include "core/text/kemUtf.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "ui/PageEditorTestSupport.h"

#include <wx/combobox.h>
#include <wx/textctrl.h>

namespace webhtmlcodeeditordialogtest
{
namespace
{
using dialogtest::click;
using dialogtest::showModalAnd;
using htmlcolouring::ERole;
using htmlcolouring::SSpan;
using kem::core::stringw;

// The deadline lies at the end of time, so the clock never cuts the scan short and the spans
// depend on the text alone.
std::vector<SSpan> spansOf(std::wstring_view text)
{
    return htmlcolouring::findSpans(text, std::chrono::steady_clock::time_point::max());
}

// One sample: a text and the spans the scan must give for it. A span runs from its first character
// up to, but not including, its second number: in "a<br>b" the "<" is character 1 and the ">"
// character 4, which gives 1 to 5.
struct SColouringCase
{
    const wchar_t* text;
    // Compared as a vector, so the order counts: a tag's name and its end come first, then its
    // attribute names. In the "div" sample 21 to 22, the ">", therefore stands before 5 to 7, the
    // "id".
    std::vector<SSpan> spans;
};

class Colouring : public ::testing::TestWithParam<SColouringCase>
{
};

TEST_P(Colouring, ColoursTagNamesTheirEndsAndAttributeNames)
{
    EXPECT_EQ(spansOf(GetParam().text), GetParam().spans);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, Colouring,
    ::testing::Values(
        // A tag without attributes is coloured whole.
        SColouringCase{L"a<br>b", {{1, 5, ERole::Tag}}},
        // Name, attribute names up to their "=", then the ">".
        SColouringCase{L"<div id=\"x\" class=\"y\">",
                       {{0, 4, ERole::Tag}, {21, 22, ERole::Tag}, {5, 7, ERole::AttributeName},
                        {12, 17, ERole::AttributeName}}},
        // A self-closing tag colours "/>" as its end.
        SColouringCase{L"<img src=\"a.png\" />",
                       {{0, 4, ERole::Tag}, {17, 19, ERole::Tag}, {5, 8, ERole::AttributeName}}},
        // An unterminated tag and an unterminated comment end the scan.
        SColouringCase{L"<p>text <span class=\"a", {{0, 3, ERole::Tag}}},
        SColouringCase{L"<!-- open comment", {}},
        // A value whose quotes do not both lie inside the tag leaves its
        // name in the base colour.
        SColouringCase{L"<a href=\"x>", {{0, 2, ERole::Tag}, {10, 11, ERole::Tag}}},
        // A blank after the ">" belongs to the text, not to the tag.
        SColouringCase{L"<b>bold text</b>", {{0, 3, ERole::Tag}, {12, 16, ERole::Tag}}}));

TEST(ColouringTime, StopsAtTheDeadlineAndStaysLinearOnTagsWithoutBlanks)
{
    // Ten thousand tags without a blank in a text without any blank: a scan
    // that looked for the next blank past each tag's end would read the
    // whole rest of the text for each of them.
    std::wstring many;
    // Each repetition is a tag without attributes and so gives one span; the count below shows
    // that no tag was dropped.
    for (int i = 0; i < 10000; ++i)
        many += L"<b>x";
    EXPECT_EQ(spansOf(many).size(), 10000u);
    // A deadline already past: one tag, then the scan stops.
    EXPECT_EQ(htmlcolouring::findSpans(many, std::chrono::steady_clock::time_point::min()).size(), 1u);
}

// A page with one box whose CSS slot is already filled while its other texts are empty. A test can
// so tell a text put back from a text merely cleared.
class HtmlCodeDialog : public dialogtest::GuiTest
{
protected:
    HtmlCodeDialog()
    {
        box = site.box(10, 10, 80, 40, 0xFF102030);
        box->setAdditionalCSSStyle(u"color: red;");
        // The undo manager is shared by the whole program. Clearing it last leaves nothing of the
        // setup to undo, so that the tests can count steps from zero.
        UndoManager::get(true)->clear();
    }
    // The body of a destructor runs before the members are destroyed, so the undo steps go while
    // the site and its box still exist, and the next test starts with a new manager.
    ~HtmlCodeDialog() override { UndoManager::destroyInstance(); }

    // Replaces the whole text of the slot on show. The tests look into the element right after
    // this call, without closing the dialog, so the change has to reach the element at once.
    static void type(WebHTMLCodeEditorDialog& dialog, const wchar_t* text)
    {
        dialog.getCodeEditor()->SetValue(text);
    }
    // Chooses a slot as the user would. Setting the selection of a combo box from code sends no
    // event, so the event is built and sent here; without it the dialog would not learn of the
    // change.
    static void chooseSlot(WebHTMLCodeEditorDialog& dialog, int slot)
    {
        dialog.getSlotChooser()->SetSelection(slot);
        // Command events travel from the control up to its parents, so the dialog can handle this
        // one by the chooser's id.
        wxCommandEvent event(wxEVT_COMBOBOX, WebHTMLCodeEditorDialog::SlotChooserId);
        event.SetInt(slot);
        dialog.getSlotChooser()->GetEventHandler()->ProcessEvent(event);
    }

    editortest::SitePage site;
    WebDocumentNode* box = nullptr;
};

TEST_F(HtmlCodeDialog, ExternCssStartsFromTheProjectSetting)
{
    // The setting is written before each dialog is built, since the dialog takes its starting
    // state from it. The position style in the generated code tells the two states apart: it is
    // there only while the CSS is not external.
    for (const bool external : {false, true})
    {
        site.site->setUseExternalCSS(external);
        WebHTMLCodeEditorDialog dialog(nullptr, u"Edit code", box);
        const bool inline_ = dialog.getGeneratedView()->GetValue().Find("position:absolute") != wxNOT_FOUND;
        EXPECT_EQ(inline_, !external);
    }
}

TEST_F(HtmlCodeDialog, WritesWhatIsTypedIntoTheElementWithPlainQuotesAndShowsTheNewCode)
{
    WebHTMLCodeEditorDialog dialog(nullptr, u"Edit code", box);
    // Typographic quotes would not delimit an attribute value in HTML. The element therefore gets
    // plain ones, while the editor keeps the characters as they were typed.
    type(dialog, L"data-x=\u201Cone\u201D");
    EXPECT_EQ(box->getAdditionalHTMLAttributes(), stringw(u"data-x=\"one\""));
    EXPECT_EQ(dialog.getCodeEditor()->GetValue(), wxString(L"data-x=\u201Cone\u201D"));
    // Typing waits for a pause before the code is generated again.
    EXPECT_TRUE(dialog.isRefreshPending());
    // Called directly in place of waiting for the pause; it also ends the pending state.
    dialog.refreshGeneratedCode();
    EXPECT_FALSE(dialog.isRefreshPending());
    EXPECT_NE(dialog.getGeneratedView()->GetValue().Find("data-x=\"one\""), wxNOT_FOUND);

    // For an element, slot 2 is the CSS style, so the editor now shows the text that the fixture
    // stored.
    chooseSlot(dialog, 2);
    EXPECT_EQ(dialog.getCodeEditor()->GetValue(), wxString("color: red;"));
    type(dialog, L"border: 1px solid blue;");
    EXPECT_EQ(box->getAdditionalCSSStyle(), stringw(u"border: 1px solid blue;"));
    // Going back to the first slot and again changes nothing stored.
    chooseSlot(dialog, 0);
    chooseSlot(dialog, 2);
    // Switching slots loads another text into the editor. If that loading were taken for typing
    // into the slot just left, one slot's text would overwrite the other's, and these two checks
    // would fail.
    EXPECT_EQ(box->getAdditionalHTMLAttributes(), stringw(u"data-x=\"one\""));
    EXPECT_EQ(box->getAdditionalCSSStyle(), stringw(u"border: 1px solid blue;"));
}

TEST_F(HtmlCodeDialog, OkIsOneUndoStepThatTakesTheCodeBack)
{
    WebHTMLCodeEditorDialog dialog(nullptr, u"Edit code", box);
    // The lambda runs while the dialog is modal, and the call returns what the dialog ended with.
    const int result = showModalAnd(dialog,
                                    [&]
                                    {
                                        type(dialog, L"data-x=\"1\"");
                                        click(dialog, wxID_OK);
                                    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(box->getAdditionalHTMLAttributes(), stringw(u"data-x=\"1\""));
    // Typing has already changed the element before OK, yet exactly one step may be recorded.
    // Undoing it has to lead to the state before the dialog opened, not to some state in between.
    ASSERT_EQ(UndoManager::get(true)->getUndoSteps().size(), 1u);
    UndoManager::get(true)->undo();
    EXPECT_EQ(box->getAdditionalHTMLAttributes(), stringw());
    // The CSS was not touched in the dialog and has to survive the undo as well.
    EXPECT_EQ(box->getAdditionalCSSStyle(), stringw(u"color: red;"));
    UndoManager::get(true)->redo();
    EXPECT_EQ(box->getAdditionalHTMLAttributes(), stringw(u"data-x=\"1\""));
}

// Attributes typed without a leading blank are published apart from the
// attribute of ours before them (the id, or the style), as HTML requires;
// a typed blank is not doubled.
TEST_F(HtmlCodeDialog, TypedAttributesArePublishedApartFromOurAttributeBeforeThem)
{
    auto& text = site.add<WebDocumentNode>(ElementType::TextNode);
    auto& shape = site.add<WebDocumentNode>(ElementType::Shape);
    auto& table = site.add<WebDocumentNode>(ElementType::Table);
    // Each typed text is paired with the piece of HTML it must lead to: the closing quote of the
    // attribute before it, one blank, then the typed attribute. Both the text without a leading
    // blank and the one with it must end up with a single blank.
    const std::pair<const wchar_t*, const char*> typings[] = {
        {L"data-x=\"1\"", "\" data-x=\"1\""},
        {L" data-y=\"2\"", "\" data-y=\"2\""},
    };
    // The same element goes through both typings. OK keeps the first one, so the second dialog
    // opens on an element that already has attributes, and typing replaces them.
    for (WebDocumentNode* element : {box, &text, &shape, &table})
    {
        for (const auto& [typed, published] : typings)
        {
            WebHTMLCodeEditorDialog dialog(nullptr, u"Edit code", element);
            const int result = showModalAnd(dialog,
                                            [&]
                                            {
                                                type(dialog, typed);
                                                click(dialog, wxID_OK);
                                            });
            ASSERT_EQ(result, wxID_OK);
            const std::string html = elementtest::written(*element, false).html;
            EXPECT_NE(html.find(published), std::string::npos) << html;
            // The check above finds one good place; these two rule out a bad one elsewhere, with
            // no blank after a quote or with two blanks before the attribute.
            EXPECT_EQ(html.find("\"data-"), std::string::npos) << html;
            EXPECT_EQ(html.find("  data-"), std::string::npos) << html;
        }
    }
}

TEST_F(HtmlCodeDialog, CancelEscapeAndTheCloseBoxPutEveryTextBackTheIdToo)
{
    const std::vector<std::pair<const char*, std::function<void(wxDialog&)>>> endings = {
        {"Cancel", [](wxDialog& d) { click(d, wxID_CANCEL); }},
        {"Escape", [](wxDialog& d) { dialogtest::pressEscape(d); }},
        {"close box", [](wxDialog& d) { dialogtest::closeBox(d); }},
    };
    // All rounds use the same box, so an ending that failed to restore something would also spoil
    // the start of the next round.
    for (const auto& [name, end] : endings)
    {
        SCOPED_TRACE(name);
        WebHTMLCodeEditorDialog dialog(nullptr, u"Edit code", box);
        const int result = showModalAnd(dialog,
                                        [&]
                                        {
                                            type(dialog, L"data-x=\"1\"");
                                            chooseSlot(dialog, 1);
                                            type(dialog, L"<hr>");
                                            chooseSlot(dialog, 2);
                                            // Emptying the filled CSS slot is the case where
                                            // restoring differs from clearing: "color: red;" has
                                            // to come back.
                                            type(dialog, L"");
                                            // The id is changed on the box itself, past the
                                            // dialog's controls. Cancel still has to put it back,
                                            // so the dialog must restore the id it found on
                                            // opening.
                                            box->setOverriddenHTMLId(u"changed");
                                            end(dialog);
                                        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(box->getAdditionalHTMLAttributes(), stringw());
        EXPECT_EQ(box->getAdditionalHTMLCodeBefore(), stringw());
        EXPECT_EQ(box->getAdditionalCSSStyle(), stringw(u"color: red;"));
        EXPECT_EQ(box->getOverriddenHTMLId(), stringw());
        // A cancelled edit must not leave a step behind, not even one that changes nothing.
        EXPECT_FALSE(UndoManager::get(true)->canUndo());
    }
}

TEST_F(HtmlCodeDialog, APageOffersItsFourSlotsAndCancelRestoresItsHeadCode)
{
    // A page keeps its head code where an element keeps its additional attributes, which is why
    // the last check reads it back through getAdditionalHTMLAttributes.
    site.page->setHeadCode(u"<meta name=\"a\">");
    WebHTMLCodeEditorDialog dialog(nullptr, u"Edit code", site.page);
    ASSERT_EQ(dialog.getSlotChooser()->GetCount(), 4u);
    EXPECT_EQ(dialog.getSlotChooser()->GetString(0), wxString("Additional code in header"));
    EXPECT_EQ(dialog.getSlotChooser()->GetString(3), wxString("Additional CSS styles"));
    showModalAnd(dialog,
                 [&]
                 {
                     // The slots of a page differ from those of an element: slot 2 is the code
                     // before the header here, and the CSS styles are slot 3.
                     chooseSlot(dialog, 2);
                     type(dialog, L"<?php session_start(); ?>");
                     EXPECT_EQ(site.page->getAdditionalHTMLCodeBeforeHeader(), stringw(u"<?php session_start(); ?>"));
                     click(dialog, wxID_CANCEL);
                 });
    EXPECT_EQ(site.page->getAdditionalHTMLCodeBeforeHeader(), stringw());
    EXPECT_EQ(site.page->getAdditionalHTMLAttributes(), stringw(u"<meta name=\"a\">"));
}

TEST_F(HtmlCodeDialog, ChangingTheIdTrimsItAndAnEmptyIdGoesBackToTheGeneratedOne)
{
    WebHTMLCodeEditorDialog dialog(nullptr, u"Edit code", box);
    // The first text loses the blank, the tab and the line end around "my-box". The second
    // consists of blanks alone and trims to nothing, which must clear the "my-box" stored by the
    // first round.
    for (const auto& [typed, stored] : {std::pair{" \tmy-box\n", u"my-box"}, std::pair{"  ", u""}})
    {
        // The answer has to be arranged before the command is sent, because the command opens the
        // question and returns only after it is closed.
        dialogtest::whenShown<UserInputDialog>(
            [typed](UserInputDialog& question)
            {
                question.getField(1)->SetValue(typed);
                click(question, wxID_OK);
            });
        wxCommandEvent event(wxEVT_MENU, WebHTMLCodeEditorDialog::ChangeIdId);
        dialog.GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(box->getOverriddenHTMLId(), stringw(stored));
    }
}

TEST(GeneratedCode, ShowsTheElementWithItsUserCodeAndWithExternCssWithoutItsStyles)
{
    editortest::SitePage site;
    WebDocumentNode* box = site.box(10, 10, 80, 40, 0xFF102030);
    box->setAdditionalHTMLCodeBefore(u"<!-- mine -->");
    for (const bool externalCss : {false, true})
    {
        // Calls the generator directly, without a dialog, so a failure here points at the
        // generated code and not at the dialog's handling of it.
        const std::string html = kem::core::wideToUtf8(generatedHtmlOf(*box, externalCss)).c_str();
        // Searching backwards from position 0 can match only at the very start, so the user's code
        // has to be the first thing in the output.
        EXPECT_EQ(html.rfind("<!-- mine -->", 0), 0u) << html;
        EXPECT_EQ(html.find("position:absolute") != std::string::npos, !externalCss) << html;
    }
}
} // namespace

} // namespace webhtmlcodeeditordialogtest
