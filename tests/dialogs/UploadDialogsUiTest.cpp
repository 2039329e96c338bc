/*
 * Runs the upload user interface against live dialogs and checks what each call hands back to its
 * caller. A test registers a callback with whenShown before it calls ui, because the call returns
 * once the callback has closed the dialog. The callback copies what it sees into locals captured
 * by reference, and the test compares them afterwards. The progress window works differently: it
 * stays open from beginProgress to endProgress, takes updates in between and becomes the parent of
 * a question asked meanwhile.
 */
#include "dialogs/UploadDialogsUi.h"

#include "DialogTestSupport.h"
#include "dialogs/CustomButtonMsgBoxDialog.h"
#include "dialogs/UserInputDialog.h"
#include "dialogs/UserUploadingOptionsDialog.h"

#include <wx/progdlg.h>

namespace uploaddialogsuitest
{
using kem::publish::EUploadQuestion;
using kem::publish::SUploadOptions;

namespace
{
class UploadDialogs : public dialogtest::GuiTest
{
protected:
    // GoogleTest builds a new fixture for each test, so no progress window or pending Skip carries
    // over from one test to the next.
    UploadDialogsUi ui{nullptr};
};

TEST_F(UploadDialogs, TheOptionsDialogShowsTheProjectsValuesAndHandsBackTheEntered)
{
    SUploadOptions options;
    options.address = u"sftp://host/~/www";
    options.userName = u"anna";
    options.password = u"secret";
    options.savePassword = true;
    options.skipBigFiles = false;
    options.skipOldFiles = true;
    std::string shownTitle, shownAddress, shownUser;
    dialogtest::whenShown<UserUploadingOptionsDialog>(
        [&](UserUploadingOptionsDialog& dialog)
        {
            // Title and fields are copied while the dialog is up, since it is out of reach once
            // askUploadOptions has returned.
            shownTitle = dialogtest::utf8(dialog.GetTitle());
            shownAddress = dialogtest::utf8(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(6001))->GetValue());
            shownUser = dialogtest::utf8(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(6002))->GetValue());
            // Just the user name and the big files box are changed. The checks on password and
            // savePassword below then show that values nobody touched come through the dialog
            // unaltered.
            dynamic_cast<wxTextCtrl*>(dialog.FindWindow(6002))->ChangeValue("bob");
            dynamic_cast<wxCheckBox*>(dialog.FindWindow(6005))->SetValue(true);
            // 5100 is the accepting button: askUploadOptions returns true and writes the entered
            // values into options.
            dialogtest::click(dialog, 5100);
        });

    EXPECT_TRUE(ui.askUploadOptions(u"Publish to the Internet", u"Address:", options));

    EXPECT_EQ(shownTitle, "Publish to the Internet");
    EXPECT_EQ(shownAddress, "sftp://host/~/www");
    EXPECT_EQ(shownUser, "anna");
    EXPECT_TRUE(options.userName == u"bob");
    EXPECT_TRUE(options.password == u"secret");
    EXPECT_TRUE(options.skipBigFiles);
    EXPECT_TRUE(options.savePassword);
}

TEST_F(UploadDialogs, CancelInTheOptionsDialogChangesNothing)
{
    SUploadOptions options;
    options.userName = u"anna";
    dialogtest::whenShown<UserUploadingOptionsDialog>(
        [](UserUploadingOptionsDialog& dialog)
        {
            // The edit comes before Escape on purpose. Without it, an unchanged user name would
            // say nothing about whether a cancelled dialog writes to options.
            dynamic_cast<wxTextCtrl*>(dialog.FindWindow(6002))->ChangeValue("bob");
            dialogtest::pressEscape(dialog);
        });

    EXPECT_FALSE(ui.askUploadOptions(u"Publish to the Internet", u"Address:", options));
    EXPECT_TRUE(options.userName == u"anna");
}

TEST_F(UploadDialogs, TheWarningIsAnInputDialogWithItsCheckBox)
{
    std::string shownText;
    dialogtest::whenShown<UserInputDialog>(
        [&](UserInputDialog& dialog)
        {
            // The warning has a check box but no text field, so getField gives null. Both getters
            // count from 1.
            EXPECT_EQ(dialog.getField(1), nullptr);
            shownText = dialogtest::utf8(dialog.getCheckBox(1)->GetLabel());
            dialog.getCheckBox(1)->SetValue(true);
            dialogtest::click(dialog, 5100);
        });
    bool dontShowAgain = false;
    EXPECT_TRUE(ui.confirmWarning(u"Publish", u"Warning", u"Don't display this again", dontShowAgain));
    EXPECT_TRUE(dontShowAgain);
    EXPECT_EQ(shownText, "Don't display this again");

    // dontShowAgain goes into this second call as true, left over from the first. Refusing with
    // the box ticked has to return false and also reset it to false, so a refused warning is shown
    // again next time even though the user ticked the box.
    dialogtest::whenShown<UserInputDialog>(
        [](UserInputDialog& dialog)
        {
            dialog.getCheckBox(1)->SetValue(true);
            dialogtest::click(dialog, 5101);
        });
    EXPECT_FALSE(ui.confirmWarning(u"Publish", u"Warning", u"Don't display this again", dontShowAgain));
    EXPECT_FALSE(dontShowAgain);
}

TEST_F(UploadDialogs, TheProgressWindowReportsSkipOnce)
{
    ui.beginProgress(u"Publish to the Internet", u"Connecting to server...", 300);
    wxGenericProgressDialog* progress = ui.getProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(dialogtest::utf8(progress->GetTitle()), "Publish to the Internet");
    EXPECT_EQ(progress->GetRange(), 300);

    // The return value tells whether Skip was pressed since the last report. Nothing has been
    // pressed yet, so it is false while position and message still move on.
    EXPECT_FALSE(ui.updateProgress(50, u"Uploading file 1/3"));
    EXPECT_EQ(progress->GetValue(), 50);
    EXPECT_EQ(dialogtest::utf8(progress->GetMessage()), "Uploading file 1/3");
    // Skip is looked up by its label, and GetLabelText leaves out any mnemonic marker. If no
    // button matches, skip stays null and the ASSERT below ends the test before GetId is called on
    // it.
    wxButton* skip = nullptr;
    for (wxButton* button : dialogtest::childrenOf<wxButton>(*progress))
        if (button->GetLabelText() == "Skip")
            skip = button;
    ASSERT_NE(skip, nullptr);
    dialogtest::click(*progress, skip->GetId());
    // One click is reported by one update. The call for 120 returns true and uses the click up;
    // the call for 150 returns false again although the message still names the second file.
    EXPECT_TRUE(ui.updateProgress(120, u"Uploading file 2/3"));
    EXPECT_FALSE(ui.updateProgress(150, u"Uploading file 2/3"));

    // After this the pointer in progress must not be used any more, so the checks ask ui for its
    // window again and expect null.
    ui.endProgress();
    EXPECT_EQ(ui.getProgressWindow(), nullptr);
    // Updates without a window are ignored.
    EXPECT_FALSE(ui.updateProgress(10, u"late"));
}

TEST_F(UploadDialogs, QuestionsOfferYesNoAndCancelAndStandAboveTheProgressWindow)
{
    ui.beginProgress(u"Publish to the Internet", u"Connecting to server...", 100);
    std::vector<std::string> buttons;
    wxWindow* parent = nullptr;
    std::string caption;
    dialogtest::whenShown<CustomButtonMsgBoxDialog>(
        [&](CustomButtonMsgBoxDialog& box)
        {
            buttons = dialogtest::buttonRow(box);
            parent = box.GetParent();
            caption = dialogtest::utf8(box.GetTitle());
            // 5103 is Yes, the answer for which ask returns true.
            dialogtest::click(box, 5103);
        });
    EXPECT_TRUE(ui.ask(EUploadQuestion::UnknownHostKey, u"Trust this server?"));
    EXPECT_EQ(buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
    // This comparison has to stand before endProgress, while the window the box was parented to
    // still exists.
    EXPECT_EQ(parent, ui.getProgressWindow());
    EXPECT_EQ(caption, "Quillfold");
    ui.endProgress();

    // No (5104) and Cancel (5101) both come back as false, as does Escape below. A caller of ask
    // can't tell a refusal from a cancelled question.
    for (int id : {5104, 5101})
    {
        dialogtest::whenShown<CustomButtonMsgBoxDialog>([id](CustomButtonMsgBoxDialog& box)
                                                        { dialogtest::click(box, id); });
        EXPECT_FALSE(ui.ask(EUploadQuestion::Retry, u"An error happened while uploading:\n...")) << id;
    }
    dialogtest::whenShown<CustomButtonMsgBoxDialog>([](CustomButtonMsgBoxDialog& box)
                                                    { dialogtest::pressEscape(box); });
    EXPECT_FALSE(ui.ask(EUploadQuestion::UnencryptedLogin, u"Upload anyway?"));
}

// The questions that would trust a server or send the password in the
// clear start with the keyboard on No.
TEST_F(UploadDialogs, AQuestionThatRisksTheLoginStartsWithTheKeyboardOnNo)
{
    for (const auto& [question, focused] :
         {std::pair{EUploadQuestion::UnencryptedLogin, 5104}, std::pair{EUploadQuestion::UnknownHostKey, 5104}})
    {
        int withFocus = 0;
        dialogtest::whenShown<CustomButtonMsgBoxDialog>(
            [&](CustomButtonMsgBoxDialog& box)
            {
                // Focus may arrive some time after the box is shown. The loop waits 10 ms up to
                // 200 times, about two seconds in all, and wxYield lets the pending events run
                // that deliver it. If focus never comes, withFocus stays 0 and the comparison with
                // 5104 fails instead of the test hanging.
                for (int i = 0; i < 200 && !wxWindow::FindFocus(); ++i)
                {
                    wxMilliSleep(10);
                    wxYield();
                }
                if (wxWindow* focus = wxWindow::FindFocus())
                    withFocus = focus->GetId();
                // The focused button has been noted by now; Cancel just closes the box so that ask
                // can return false.
                dialogtest::click(box, 5101);
            });
        EXPECT_FALSE(ui.ask(question, u"Go on?"));
        EXPECT_EQ(withFocus, focused) << static_cast<int>(question);
    }
}

TEST_F(UploadDialogs, AMessageHasOnlyAnOkButton)
{
    std::vector<std::string> buttons;
    dialogtest::whenShown<CustomButtonMsgBoxDialog>(
        [&](CustomButtonMsgBoxDialog& box)
        {
            buttons = dialogtest::buttonRow(box);
            dialogtest::click(box, 5100);
        });
    // showMessage returns nothing to check, so the row of buttons noted by the callback is what
    // the test compares.
    ui.showMessage(u"The upload has finished.");
    EXPECT_EQ(buttons, std::vector<std::string>{"OK"});
}
} // namespace

} // namespace uploaddialogsuitest
