/*
 * Tests a message box whose buttons are chosen by a bit mask and whose modal result is the id of
 * the button that ended it. Tables pair masks with clicks, Escape or the close box and the
 * expected answer. Since a modal box blocks its caller, these actions run in a callback while the
 * box is open. Further tests cover the layout, the wrapping of long messages and a link button
 * that leaves the box open.
 */
#include "dialogs/CustomButtonMsgBoxDialog.h"

#include "DialogTestSupport.h"
#include "core/text/UiTexts.h"
#include "render/wx/WxText.h"

#include <wx/display.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

namespace custombuttonmsgboxdialogtest
{
using dialogtest::showModalAnd;

namespace
{
class CustomButtonMsgBox : public dialogtest::GuiTest
{
};

TEST_F(CustomButtonMsgBox, FlagsThreeAShowYesYesToAllNoAndCancelRightAlignedUnderALine)
{
    CustomButtonMsgBoxDialog box(nullptr, u"The following file already exists:\n/tmp/a.html\nShould it be overwritten?",
                                 u"Overwrite file?", 0x3A, nullptr, nullptr);

    // The mask 0x3A has four bits set, 0x02, 0x08, 0x10 and 0x20, and four buttons are expected
    // for it.
    const std::vector<std::string> expected = {"Yes", "Yes to All", "No", "Cancel"};
    EXPECT_EQ(dialogtest::buttonRow(box), expected);
    EXPECT_EQ(dialogtest::utf8(box.GetTitle()), "Overwrite file?");

    const auto lines = dialogtest::childrenOf<wxStaticLine>(box);
    // Fatal, because the loop below reads lines[0].
    ASSERT_EQ(lines.size(), 1u);
    const auto buttons = dialogtest::childrenOf<wxButton>(box);
    int rightmost = 0;
    for (wxButton* button : buttons)
    {
        EXPECT_GT(button->GetPosition().y, lines[0]->GetPosition().y);
        // GetRight() is the last pixel column inside the rectangle, which is why 1 is taken off
        // the client width below: a width of 400 and a right edge of 389 leave 10.
        rightmost = std::max(rightmost, button->GetRect().GetRight());
    }
    // Right-aligned: the row ends one border (10) short of the box's edge.
    EXPECT_NEAR(box.GetClientSize().GetWidth() - 1 - rightmost, 10, 1);

    // Escape gives the same id, 5101, as a click on that button does in the table further down.
    EXPECT_EQ(showModalAnd(box, [&] { dialogtest::pressEscape(box); }), 5101);
}

// Two line breaks make three labels, and the breaks themselves appear in none of them.
TEST_F(CustomButtonMsgBox, AMessageShowsOneTextPerLine)
{
    CustomButtonMsgBoxDialog box(nullptr, u"first line\nsecond, a longer line\nthird", u"Title", 0x01, nullptr,
                                 nullptr);
    std::vector<std::string> texts;
    for (wxStaticText* text : dialogtest::childrenOf<wxStaticText>(box))
        texts.push_back(dialogtest::utf8(text->GetLabel()));
    const std::vector<std::string> expected = {"first line", "second, a longer line", "third"};
    EXPECT_EQ(texts, expected);
}

// Every static text of window and of the windows it holds, in order.
void collectTexts(wxWindow& window, std::vector<wxStaticText*>& texts)
{
    // Visits a window before the windows it holds and keeps the order of the children. The
    // wrapping test joins the labels in this order to get the message back.
    for (wxWindow* child : window.GetChildren())
    {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            texts.push_back(text);
        collectTexts(*child, texts);
    }
}

std::u16string replaced(std::u16string text, const std::u16string& placeholder, const std::u16string& by)
{
    // Replaces the first occurrence only. The placeholder must occur in the text, because
    // otherwise find returns npos and replace throws std::out_of_range.
    text.replace(text.find(placeholder), placeholder.size(), by);
    return text;
}

// Messages of one line wider than the display: the box wraps them inside a
// window the display holds, each line shown whole, nothing of the text lost.
TEST_F(CustomButtonMsgBox, ALongMessageWrapsInABoxTheDisplayHolds)
{
    // This path contains blanks, so it offers places to break, unlike the long name further down.
    const std::u16string damaged = replaced(kem::texts::sSceneFileLoadedDamaged, u"{1}",
                                            u"/home/someone/Documents/Websites/Our sports club/The club's website, spring and summer 2026.qfdd");
    const std::u16string withoutLoginPage = std::u16string(kem::texts::sPublishFilesNotWritten) +
                                            u"\n/home/someone/Websites/pub3/members.html: " +
                                            kem::texts::sPublishPageWithoutLoginPage;
    // A name longer than any display is wide, without a blank to break at.
    const std::u16string longPath = std::u16string(kem::texts::sPublishFilesNotWritten) + u"\n/home/someone/pub3/" +
                                    std::u16string(10000, u'n') + u".html: File name too long";
    // The client area leaves out space taken by panels or task bars, so the box has to fit into
    // what remains of the first display.
    const wxRect display = wxDisplay(0u).GetClientArea();
    for (const std::u16string& message : {damaged, withoutLoginPage, longPath})
    {
        // Only the first 80 characters go into the trace, since one of the messages has more than
        // 10000.
        SCOPED_TRACE(dialogtest::utf8(kem::render::toWx(kem::core::stringw(message.substr(0, 80).c_str()))));
        CustomButtonMsgBoxDialog box(nullptr, message.c_str(), u"Quillfold", 0x01, nullptr, nullptr);
        // Shown without a modal loop, so that the test can measure the laid-out box directly.
        box.Show();
        wxtest::settle();
        EXPECT_LE(box.GetSize().x, display.width);
        EXPECT_LE(box.GetSize().y, display.height);

        std::vector<wxStaticText*> texts;
        collectTexts(box, texts);
        std::string shown;
        for (wxStaticText* text : texts)
        {
            shown += dialogtest::utf8(text->GetLabel());
            // A text may sit inside a nested window, where its position is relative to that
            // window. Screen coordinates make it comparable with the box and the display.
            const wxRect onScreen(text->GetScreenPosition(), text->GetSize());
            EXPECT_GE(onScreen.x, box.GetScreenPosition().x);
            EXPECT_LE(onScreen.GetRight(), box.GetScreenRect().GetRight()) << dialogtest::utf8(text->GetLabel());
            EXPECT_LE(onScreen.GetRight(), display.GetRight()) << dialogtest::utf8(text->GetLabel());
            // Given the room its text needs: nothing of it cut off.
            EXPECT_LE(text->GetBestSize().x, text->GetSize().x) << dialogtest::utf8(text->GetLabel());
        }
        std::u16string joined = message;
        // The labels were joined with nothing between them, so the message loses its line breaks
        // before the comparison. A blank at a wrapping point must therefore still be part of a
        // label, or the two strings differ.
        std::erase(joined, u'\n');
        EXPECT_EQ(shown, dialogtest::utf8(kem::render::toWx(kem::core::stringw(joined.c_str()))));
        // Wrapped: more lines shown than the message has.
        EXPECT_GT(texts.size(), 2u);
    }
}

// One row of the button table: the mask that builds the box, the id to click and the modal result.
// The result equals the clicked id in each row.
struct SButtonCase
{
    int flags;
    int clicked;
    int answer;
};

class CustomButtonMsgBoxButton : public dialogtest::GuiTestWithParam<SButtonCase>
{
};

TEST_P(CustomButtonMsgBoxButton, EndsTheBoxWithItsId)
{
    CustomButtonMsgBoxDialog box(nullptr, u"Question", u"Title", GetParam().flags, nullptr, nullptr);
    EXPECT_EQ(showModalAnd(box, [&] { dialogtest::click(box, GetParam().clicked); }), GetParam().answer);
}

// Mask 0x3A appears four times, once for each of its buttons, and the other masks once each.
INSTANTIATE_TEST_SUITE_P(Buttons, CustomButtonMsgBoxButton,
                         ::testing::Values(SButtonCase{0x01, 5100, 5100}, SButtonCase{0x3A, 5101, 5101},
                                           SButtonCase{0x3A, 5103, 5103}, SButtonCase{0x3A, 5104, 5104},
                                           SButtonCase{0x3A, 3002, 3002}, SButtonCase{0x40, 3003, 3003},
                                           SButtonCase{0x80, 3004, 3004}));

struct SCloseCase
{
    int flags;
    bool escape; // else the close box
    int answer;
};

class CustomButtonMsgBoxClose : public dialogtest::GuiTestWithParam<SCloseCase>
{
};

// Escape and the close box must agree. They answer 5101 for 0x3A and 0x03, and 5100 for 0x01,
// which has OK but no Cancel. An empty mask closed by its close box also answers 5101.
TEST_P(CustomButtonMsgBoxClose, ActsAsCancelElseAsOk)
{
    CustomButtonMsgBoxDialog box(nullptr, u"Question", u"Title", GetParam().flags, nullptr, nullptr);
    const int answer = showModalAnd(box,
                                    [&]
                                    {
                                        if (GetParam().escape)
                                            dialogtest::pressEscape(box);
                                        else
                                            dialogtest::closeBox(box);
                                    });
    EXPECT_EQ(answer, GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Closing, CustomButtonMsgBoxClose,
                         ::testing::Values(SCloseCase{0x3A, true, 5101}, SCloseCase{0x3A, false, 5101},
                                           SCloseCase{0x01, true, 5100}, SCloseCase{0x01, false, 5100},
                                           SCloseCase{0x03, true, 5101}, SCloseCase{0x00, false, 5101}));

TEST_F(CustomButtonMsgBox, TheLinkButtonKeepsTheBoxOpen)
{
    // A link that is never opened (no web, mail or documentation address),
    // so the test starts no browser.
    CustomButtonMsgBoxDialog box(nullptr, u"Question", u"Title", 0x05, u"More...", u"javascript:alert(1)");
    // The mask 0x05 is 0x01, which gives OK, plus 0x04, and the link button stands before OK.
    EXPECT_EQ(dialogtest::buttonRow(box), (std::vector<std::string>{"More...", "OK"}));
    bool stillOpen = false;
    const int answer = showModalAnd(box,
                                    [&]
                                    {
                                        dialogtest::click(box, 3001);
                                        // Has to be read inside the callback, between the two
                                        // clicks, because the box is no longer modal once
                                        // showModalAnd has returned.
                                        stillOpen = box.IsModal();
                                        // The link does not end the box, so this click is what
                                        // lets the modal loop finish.
                                        dialogtest::click(box, 5100);
                                    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(answer, 5100);
}
} // namespace

} // namespace custombuttonmsgboxdialogtest
