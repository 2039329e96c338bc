/*
 * Checks the dialog for address, login and upload options, from the presets it shows to the values
 * it gives back. Presets come in through the constructor and the setters before the dialog is
 * shown. A callback run by showModalAnd then reads and edits the controls by id and closes the
 * dialog. OK copies the controls into the dialog's members, and every other way of closing leaves
 * the members as they were.
 */
#include "dialogs/UserUploadingOptionsDialog.h"

#include "DialogTestSupport.h"

namespace useruploadingoptionsdialogtest
{
using dialogtest::showModalAnd;

namespace
{
class UploadOptionsDialog : public dialogtest::GuiTest
{
protected:
    // Both helpers search the dialog by id and give null if the id is not found or belongs to
    // another kind of control. The tests use the result directly, so the ids have to match the
    // dialog.
    wxTextCtrl* field(wxDialog& dialog, int id) { return dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id)); }
    wxCheckBox* box(wxDialog& dialog, int id) { return dynamic_cast<wxCheckBox*>(dialog.FindWindow(id)); }
};

TEST_F(UploadOptionsDialog, AProjectWithoutAddressStartsWithFtpAllSelected)
{
    UserUploadingOptionsDialog dialog(nullptr, "Publish to the Internet", "Address:", "");

    wxString shown;
    // -1 is no valid position in the text, so the checks below can't pass on values that
    // GetSelection never set.
    long from = -1, to = -1;
    const int answer = showModalAnd(dialog,
                                    [&]
                                    {
                                        shown = field(dialog, 6001)->GetValue();
                                        field(dialog, 6001)->GetSelection(&from, &to);
                                        dialogtest::click(dialog, 5101);
                                    });

    EXPECT_EQ(answer, 5101);
    EXPECT_EQ(shown, "ftp://");
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 6);
}

TEST_F(UploadOptionsDialog, ShowsThePresetsAndOkReadsBackWhatWasEntered)
{
    UserUploadingOptionsDialog dialog(nullptr, "Publish to the Internet", "Address:", "sftp://host/~/www");
    dialog.setUserName("anna");
    dialog.setPassword("secret");
    dialog.setSavePassword(true);
    // The big files box is preset unlike the other two. If the dialog mixed up its boxes, the
    // values shown would not match.
    dialog.setSkipBigFiles(false);
    dialog.setSkipOldFiles(true);

    EXPECT_EQ(dialogtest::utf8(box(dialog, 6004)->GetLabel()), "Save Password");
    EXPECT_EQ(dialogtest::utf8(box(dialog, 6005)->GetLabel()), "Don't upload big files (like videos)");
    EXPECT_EQ(dialogtest::utf8(box(dialog, 6006)->GetLabel()), "Only upload updated or new files");
    // The password's characters are never shown.
    EXPECT_TRUE(field(dialog, 6003)->HasFlag(wxTE_PASSWORD));
    // The user name serves as the counterpart: the password style is on field 6003 and not on
    // 6002.
    EXPECT_FALSE(field(dialog, 6002)->HasFlag(wxTE_PASSWORD));

    wxString shownUser, shownPassword;
    // Each flag starts as the opposite of what is expected, so the checks fail if the callback
    // never ran.
    bool shownSave = false, shownBig = true, shownOld = false;
    const int answer = showModalAnd(dialog,
                                    [&]
                                    {
                                        shownUser = field(dialog, 6002)->GetValue();
                                        shownPassword = field(dialog, 6003)->GetValue();
                                        shownSave = box(dialog, 6004)->GetValue();
                                        shownBig = box(dialog, 6005)->GetValue();
                                        shownOld = box(dialog, 6006)->GetValue();
                                        // Every control gets a value different from its preset. A
                                        // member that kept its preset, or was filled from the
                                        // wrong control, then shows up in the checks after
                                        // closing.
                                        field(dialog, 6001)->ChangeValue("ftps://other/site");
                                        field(dialog, 6002)->ChangeValue("bob");
                                        field(dialog, 6003)->ChangeValue("typed");
                                        box(dialog, 6004)->SetValue(false);
                                        box(dialog, 6005)->SetValue(true);
                                        box(dialog, 6006)->SetValue(false);
                                        dialogtest::click(dialog, 5100);
                                    });

    EXPECT_EQ(answer, 5100);
    EXPECT_EQ(shownUser, "anna");
    EXPECT_EQ(shownPassword, "secret");
    EXPECT_TRUE(shownSave);
    EXPECT_FALSE(shownBig);
    EXPECT_TRUE(shownOld);
    // The three texts are read from public members and the three boxes through getters, in both
    // cases after the dialog has ended.
    EXPECT_EQ(dialog.Address, "ftps://other/site");
    EXPECT_EQ(dialog.UserName, "bob");
    EXPECT_EQ(dialog.Password, "typed");
    EXPECT_FALSE(dialog.getSavePassword());
    EXPECT_TRUE(dialog.getSkipBigFiles());
    EXPECT_FALSE(dialog.getSkipOldFiles());
}

// The parameter picks the way of closing: 0 presses Cancel, 1 presses Escape, and 2 falls to the
// default branch, the close box.
class UploadOptionsDialogClosing : public dialogtest::GuiTestWithParam<int>
{
};

TEST_P(UploadOptionsDialogClosing, CancelEscapeAndTheCloseBoxCopyNothing)
{
    UserUploadingOptionsDialog dialog(nullptr, "Publish to the Internet", "Address:", "ftp://kept/");
    dialog.setUserName("kept");

    const int answer = showModalAnd(dialog,
                                    [&]
                                    {
                                        // Both fields are changed before closing, since otherwise
                                        // unchanged members would prove nothing.
                                        dynamic_cast<wxTextCtrl*>(dialog.FindWindow(6001))->ChangeValue("changed");
                                        dynamic_cast<wxTextCtrl*>(dialog.FindWindow(6002))->ChangeValue("changed");
                                        switch (GetParam())
                                        {
                                        case 0:
                                            dialogtest::click(dialog, 5101);
                                            break;
                                        case 1:
                                            dialogtest::pressEscape(dialog);
                                            break;
                                        default:
                                            dialogtest::closeBox(dialog);
                                        }
                                    });

    EXPECT_EQ(answer, 5101);
    // Address still has the constructor's value and UserName the setter's: edits stay in the
    // controls until OK copies them.
    EXPECT_EQ(dialog.Address, "ftp://kept/");
    EXPECT_EQ(dialog.UserName, "kept");
}

INSTANTIATE_TEST_SUITE_P(CancelEscapeCloseBox, UploadOptionsDialogClosing, ::testing::Values(0, 1, 2));
} // namespace

} // namespace useruploadingoptionsdialogtest
