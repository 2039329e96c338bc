/*
 * Answers an upload's questions with modal dialogs, converting between the program's strings and
 * the toolkit's. A progress pass runs from beginProgress through calls of updateProgress to
 * endProgress, sharing the progress window and its range. While that window is shown, ask and
 * showMessage take it as their parent; the options and warning dialogs use the parent given at
 * construction.
 */
#include "dialogs/UploadDialogsUi.h"

#include "core/text/UiTexts.h"
#include "dialogs/CustomButtonMsgBoxDialog.h"
#include "dialogs/DialogIds.h"
#include "dialogs/UserInputDialog.h"
#include "dialogs/UserUploadingOptionsDialog.h"
#include "render/wx/WxText.h"

#include <wx/progdlg.h>

#include <algorithm>

using kem::core::stringw;
using kem::render::fromWx;
using kem::render::toWx;

UploadDialogsUi::UploadDialogsUi(wxWindow* parent) : Parent(parent) {}

UploadDialogsUi::~UploadDialogsUi() = default;

// The values in options fill the dialog first and are overwritten only after OK, so cancelling
// leaves them all as they were.
bool UploadDialogsUi::askUploadOptions(const stringw& title, const stringw& prompt,
                                       kem::publish::SUploadOptions& options)
{
    UserUploadingOptionsDialog dialog(Parent, toWx(title), toWx(prompt), toWx(options.address));
    dialog.setUserName(toWx(options.userName));
    dialog.setPassword(toWx(options.password));
    dialog.setSavePassword(options.savePassword);
    dialog.setSkipBigFiles(options.skipBigFiles);
    dialog.setSkipOldFiles(options.skipOldFiles);
    if (dialog.ShowModal() != dialogid::ok)
        return false;
    options.address = fromWx(dialog.Address);
    options.userName = fromWx(dialog.UserName);
    options.password = fromWx(dialog.Password);
    options.savePassword = dialog.getSavePassword();
    options.skipBigFiles = dialog.getSkipBigFiles();
    options.skipOldFiles = dialog.getSkipOldFiles();
    return true;
}

bool UploadDialogsUi::confirmWarning(const stringw& title, const stringw& message, const stringw& checkBoxLabel,
                                     bool& dontShowAgain)
{
    // NoFirstField and the empty labels leave out all four text fields; the message, the check box
    // and the buttons remain.
    UserInputDialog dialog(UserInputDialog::Standard | UserInputDialog::NoFirstField, Parent, toWx(title),
                           toWx(message), wxString(), wxString(), wxString(), wxString(), wxString(), wxString(),
                           wxString(), toWx(checkBoxLabel), false);
    const bool ok = dialog.ShowModal() == dialogid::ok;
    // A tick counts only together with OK. The dialog reads its check box on Cancel as well, so
    // without the test a cancelled warning could be silenced for good.
    dontShowAgain = ok && dialog.CheckState1;
    return ok;
}

void UploadDialogsUi::beginProgress(const stringw& title, const stringw& message, kem::s32 range)
{
    // Destroys a window left from an earlier pass before the new one is made; the assignment below
    // alone would have both alive for a moment.
    endProgress();
    // At least 1, so that a range of 0 or less still gives a valid gauge and std::clamp in
    // updateProgress gets its bounds in order.
    ProgressRange = std::max(range, 1);
    Progress = std::make_unique<wxGenericProgressDialog>(toWx(title), toWx(message), ProgressRange, Parent,
                                                         wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_SKIP |
                                                             wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
}

// The result tells whether Skip was pressed, not whether the update worked; without a progress
// window it is false. Values outside the range are pulled in: with a range of 10, 12 is shown as
// 10.
bool UploadDialogsUi::updateProgress(kem::s32 value, const stringw& message)
{
    if (!Progress)
        return false;
    bool skip = false;
    Progress->Update(std::clamp(value, 0, ProgressRange), toWx(message), &skip);
    return skip;
}

void UploadDialogsUi::endProgress()
{
    Progress.reset();
}

bool UploadDialogsUi::ask(kem::publish::EUploadQuestion question, const stringw& message)
{
    // Yes, No and Cancel for every question: only Yes goes ahead, and
    // Escape or the close box mean Cancel.
    CustomButtonMsgBoxDialog box(questionParent(), message.c_str(), kem::texts::sAppTitleShort,
                                 CustomButtonMsgBoxDialog::ButtonYes | CustomButtonMsgBoxDialog::ButtonNo |
                                     CustomButtonMsgBoxDialog::ButtonCancel,
                                 nullptr, nullptr);
    // Trusting an unknown server or sending the password in the clear takes
    // a deliberate Yes: a Return pressed out of habit answers No.
    if (question != kem::publish::EUploadQuestion::Retry)
        if (wxWindow* no = box.FindWindow(dialogid::no))
            no->SetFocus();
    return box.ShowModal() == dialogid::yes;
}

void UploadDialogsUi::showMessage(const stringw& message)
{
    CustomButtonMsgBoxDialog box(questionParent(), message.c_str(), kem::texts::sAppTitleShort,
                                 CustomButtonMsgBoxDialog::ButtonOk, nullptr, nullptr);
    box.ShowModal();
}

wxWindow* UploadDialogsUi::questionParent() const
{
    // With wxPD_AUTO_HIDE the window hides itself once the value reaches the range, while Progress
    // still holds it. Testing the pointer alone would then put a question above a hidden window.
    if (Progress && Progress->IsShown())
        return Progress.get();
    return Parent;
}
