/*
 * Checks the general input dialog: which controls its constructor arguments produce, and what it
 * leaves in its public members when it closes. The first argument is a set of flags that decides
 * about the buttons and whether fields can be edited, while empty prompts and labels produce no
 * control. Controls are inspected directly on the constructed dialog. Input goes through
 * showModalAnd, which runs a callback while the dialog is modal and returns the id it ended with,
 * and Value1, Value2 and CheckState1 are read after that.
 */
#include "dialogs/UserInputDialog.h"

#include "DialogTestSupport.h"

#include <wx/statline.h>

namespace userinputdialogtest
{
using dialogtest::showModalAnd;

namespace
{
class UserInput : public dialogtest::GuiTest
{
};

TEST_F(UserInput, TwoFieldsFollowThePromptAndTheFirstIsSelected)
{
    // Prompt and value follow the title in pairs. Two pairs are given here, so fields 1 and 2
    // exist and getField(3) is null.
    UserInputDialog dialog(0x01, nullptr, "Create Table", "Rows:", "3", "Columns:", "4");

    // Children are listed in the order they were created, which wxWidgets also uses as the default
    // tab order. Each prompt must come directly before its own field; buttons and lines match
    // neither cast and are left out.
    std::vector<std::string> order;
    for (wxWindow* child : dialog.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            order.push_back("text " + dialogtest::utf8(text->GetLabel()));
        else if (auto* field = dynamic_cast<wxTextCtrl*>(child))
            order.push_back(field == dialog.getField(1) ? "field 1" : "field 2");
    const std::vector<std::string> expected = {"text Rows:", "field 1", "text Columns:", "field 2"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(dialog.getField(1)->GetId(), 3000);
    EXPECT_EQ(dialog.getField(3), nullptr);
    EXPECT_EQ(dialog.getCheckBox(1), nullptr);

    long from = -1, to = -1;
    wxString shown;
    const int answer = showModalAnd(dialog,
                                    [&]
                                    {
                                        // The selection is read while the dialog is up. The value
                                        // "3" is one character long, so a full selection runs from
                                        // 0 to 1 and typing replaces it.
                                        dialog.getField(1)->GetSelection(&from, &to);
                                        shown = dialog.getField(1)->GetValue();
                                        dialog.getField(2)->ChangeValue("5");
                                        dialogtest::click(dialog, 5100);
                                    });

    EXPECT_EQ(answer, 5100);
    EXPECT_EQ(shown, "3");
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 1);
    // Value1 still gets the untouched preset "3", while Value2 gets the "5" typed over "4".
    EXPECT_EQ(dialog.Value1, "3");
    EXPECT_EQ(dialog.Value2, "5");
}

TEST_F(UserInput, AQuestionWithNoButtonStillReportsItsCheckBox)
{
    UserInputDialog dialog(0x19, nullptr, "Publish", "Upload now?", "", "", "", "", "", "", "",
                           "Don't display this again", false);

    EXPECT_EQ(dialog.getField(1), nullptr);
    // No text field, so no separator above the check box: only the line
    // above the buttons.
    EXPECT_EQ(dialogtest::childrenOf<wxStaticLine>(dialog).size(), 1u);
    EXPECT_EQ(dialogtest::buttonRow(dialog).size(), 2u);
    // With 0x19 the button 5101 reads "No"; the test with 0x09 below finds "Cancel" on the same
    // id.
    EXPECT_EQ(dialogtest::utf8(dialog.FindWindow(5101)->GetLabel()), "No");
    EXPECT_EQ(dialogtest::utf8(dialog.FindWindow(5100)->GetLabel()), "OK");

    const int answer = showModalAnd(dialog,
                                    [&]
                                    {
                                        dialog.getCheckBox(1)->SetValue(true);
                                        dialogtest::click(dialog, 5101);
                                    });

    EXPECT_EQ(answer, 5101);
    // The check box is copied for a negative answer too, so a caller can honour it whichever
    // button was pressed.
    EXPECT_TRUE(dialog.CheckState1);
}

TEST_F(UserInput, EscapeIsCancelAndReportsTheCheckBox)
{
    UserInputDialog dialog(0x09, nullptr, "Publish", "Warning", "", "", "", "", "", "", "", "Don't display this again",
                           false);
    EXPECT_EQ(dialogtest::utf8(dialog.FindWindow(5101)->GetLabel()), "Cancel");

    const int answer = showModalAnd(dialog,
                                    [&]
                                    {
                                        dialog.getCheckBox(1)->SetValue(true);
                                        // Escape takes the same way out as button 5101: the same
                                        // answer, and the ticked box is still reported.
                                        dialogtest::pressEscape(dialog);
                                    });

    EXPECT_EQ(answer, 5101);
    EXPECT_TRUE(dialog.CheckState1);
}

TEST_F(UserInput, ASeparatorComesBeforeTheCheckBoxesWhenThereAreFields)
{
    UserInputDialog dialog(0x01, nullptr, "Reduce", "Reduce the image?", "100", "", "", "", "", "", "", "Remember",
                           true, "Second", false);
    // One line stands between the field and the check boxes, the other above the buttons.
    EXPECT_EQ(dialogtest::childrenOf<wxStaticLine>(dialog).size(), 2u);
    // Each check box takes a label and its initial state, here "Remember" ticked and "Second" not.
    EXPECT_TRUE(dialog.getCheckBox(1)->GetValue());
    EXPECT_FALSE(dialog.getCheckBox(2)->GetValue());
}

// true: Escape; false: the close box.
class UserInputWithoutCancel : public dialogtest::GuiTestWithParam<bool>
{
};

TEST_P(UserInputWithoutCancel, EscapeAndTheCloseBoxActAsOk)
{
    UserInputDialog dialog(0x05, nullptr, "Width", "Breakpoint width:", "640");
    // With 0x05 there is no button 5101, so Escape and the close box have nothing to cancel with
    // and must end the dialog like OK.
    EXPECT_EQ(dialog.FindWindow(5101), nullptr);

    const int answer = showModalAnd(dialog,
                                    [&]
                                    {
                                        dialog.getField(1)->ChangeValue("800");
                                        if (GetParam())
                                            dialogtest::pressEscape(dialog);
                                        else
                                            dialogtest::closeBox(dialog);
                                    });

    EXPECT_EQ(answer, 5100);
    // The typed "800" rather than the preset "640" shows that these ways out also copy the field,
    // as OK does.
    EXPECT_EQ(dialog.Value1, "800");
}

// Bool() runs the test twice, with false for the close box and true for Escape.
INSTANTIATE_TEST_SUITE_P(EscapeOrCloseBox, UserInputWithoutCancel, ::testing::Bool());

TEST_F(UserInput, ReadOnlyFieldsCannotBeEdited)
{
    UserInputDialog dialog(0x03, nullptr, "Id", "The element's id:", "heading_1f", "Class:", "big");
    EXPECT_FALSE(dialog.getField(1)->IsEditable());
    EXPECT_FALSE(dialog.getField(2)->IsEditable());
    // A read-only field is still copied on OK, so Value1 holds the text that was shown.
    EXPECT_EQ(showModalAnd(dialog, [&] { dialogtest::click(dialog, 5100); }), 5100);
    EXPECT_EQ(dialog.Value1, "heading_1f");
}
} // namespace

} // namespace userinputdialogtest
