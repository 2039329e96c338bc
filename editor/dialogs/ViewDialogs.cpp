/*
 * Runs the editor's modal dialogs for code that knows only the IViewDialogs interface. Each method
 * builds its dialog on the stack, so it is gone when the method returns, and only editLink writes
 * to the document, after OK.
 */
#include "dialogs/ViewDialogs.h"

#include "core/text/UiTexts.h"
#include "dialogs/CustomButtonMsgBoxDialog.h"
#include "dialogs/LinkCreationDialog.h"
#include "model/tree/UndoManager.h"

bool ViewDialogs::editLink(wxWindow* parent, WebHyperlinkData* link, WebHierarchicalElement* root,
                           bool withStylePage, const AttachLink& attach)
{
    // An existing link's change is recorded; a new one is recorded as it is
    // attached.
    LinkCreationDialog dialog(parent, link, root, link != nullptr, withStylePage);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Opened only after OK and kept in scope through commit and attach, so that both belong to one
    // undo step.
    UndoManager::ScopedUndoStep step;
    UndoManager* undo = UndoManager::get(true);
    dialog.commit(undo);
    // attach may be empty; it runs after commit so that it receives the link with the entered
    // values.
    if (attach)
        attach(dialog.getHyperlinkData(), undo);
    return true;
}

void ViewDialogs::showMessage(wxWindow* parent, const char16_t* text)
{
    CustomButtonMsgBoxDialog box(parent, text, kem::texts::sAppTitleShort, CustomButtonMsgBoxDialog::ButtonOk, nullptr,
                                 nullptr);
    box.ShowModal();
}

int ViewDialogs::askYesNoCancel(wxWindow* parent, const char16_t* text)
{
    CustomButtonMsgBoxDialog box(parent, text, kem::texts::sAppTitleShort,
                                 CustomButtonMsgBoxDialog::ButtonYes | CustomButtonMsgBoxDialog::ButtonNo |
                                     CustomButtonMsgBoxDialog::ButtonCancel,
                                 nullptr, nullptr);
    return box.ShowModal();
}
