/*
 * Puts the renderer's question to the user in a modal dialog and hands back the choice together
 * with the check box's state.
 */
#include "app/documents/InputDialogImageReduceQuestion.h"

#include "dialogs/UserInputDialog.h"
#include "render/wx/WxText.h"

kem::render::SImageReduceAnswer InputDialogImageReduceQuestion::ask(const kem::core::stringw& caption,
                                                                    const kem::core::stringw& message,
                                                                    const kem::core::stringw& checkBoxText)
{
    using kem::render::toWx;
    UserInputDialog dialog(UserInputDialog::Standard | UserInputDialog::NoFirstField |
                               UserInputDialog::SecondButtonIsNo,
                           Parent, toWx(caption), toWx(message), wxString(), wxString(), wxString(), wxString(),
                           wxString(), wxString(), wxString(), toWx(checkBoxText));
    // Blocks until the dialog closes; any result but wxID_OK counts as no. The box is read
    // afterwards, whichever answer was given.
    const bool yes = dialog.ShowModal() == wxID_OK;
    return {yes, dialog.CheckState1};
}
