#include "dialogs/CustomButtonMsgBoxDialog.h"

#include "DialogTestSupport.h"

#include <wx/statline.h>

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

    const std::vector<std::string> expected = {"Yes", "Yes to All", "No", "Cancel"};
    EXPECT_EQ(dialogtest::buttonRow(box), expected);
    EXPECT_EQ(dialogtest::utf8(box.GetTitle()), "Overwrite file?");

    const auto lines = dialogtest::childrenOf<wxStaticLine>(box);
    ASSERT_EQ(lines.size(), 1u);
    const auto buttons = dialogtest::childrenOf<wxButton>(box);
    int rightmost = 0;
    for (wxButton* button : buttons)
    {
        EXPECT_GT(button->GetPosition().y, lines[0]->GetPosition().y);
        rightmost = std::max(rightmost, button->GetRect().GetRight());
    }
    // Right-aligned: the row ends one border (10) short of the box's edge.
    EXPECT_NEAR(box.GetClientSize().GetWidth() - 1 - rightmost, 10, 1);

    EXPECT_EQ(showModalAnd(box, [&] { dialogtest::pressEscape(box); }), 5101);
}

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
    EXPECT_EQ(dialogtest::buttonRow(box), (std::vector<std::string>{"More...", "OK"}));
    bool stillOpen = false;
    const int answer = showModalAnd(box,
                                    [&]
                                    {
                                        dialogtest::click(box, 3001);
                                        stillOpen = box.IsModal();
                                        dialogtest::click(box, 5100);
                                    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(answer, 5100);
}
} // namespace

} // namespace custombuttonmsgboxdialogtest
