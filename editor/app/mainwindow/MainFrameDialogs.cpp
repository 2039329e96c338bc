// The main window's dialogs over one element: its HTML code, its
// breakpoints, and the look of a new styled button.

#include "app/mainwindow/MainFrame.h"
#include "core/text/UiTexts.h"
#include "dialogs/ButtonStyleDialog.h"
#include "dialogs/DialogIds.h"
#include "dialogs/WebBreakPointEditorDialog.h"
#include "dialogs/WebHTMLCodeEditorDialog.h"
#include "elements/shapes/WebDocumentFlexibleShapeNode.h"
#include "model/element/WebDocumentNode.h"
#include "render/wx/WxText.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/WebDocumentView.h"

#include <wx/msgdlg.h>

// Runs the code editor modally on the element given. The dialog's answer is dropped and no view is
// refreshed here, so a caller can't tell whether the user accepted.
void MainFrame::editHtmlCode(WebHierarchicalElement* element)
{
    WebHTMLCodeEditorDialog dialog(this, kem::texts::sCodeEditDlgCaption, element);
    dialog.ShowModal();
}

// True when the dialog was left with its OK id, which tells the caller to refresh the views; any
// other way of closing it gives false.
bool MainFrame::editBreakpoints(WebHierarchicalElement* element)
{
    WebBreakPointEditorDialog dialog(this, kem::texts::sBreakpointEditDlgCaption, element);
    return dialog.ShowModal() == dialogid::ok;
}

// Returns null when the dialog is cancelled or accepted without a preset. Otherwise the caller
// receives a reference of its own and has to drop it.
WebHierarchicalElement* MainFrame::chooseButtonStyle()
{
    ButtonStyleDialog dialog(this);
    if (dialog.ShowModal() != dialogid::ok)
        return nullptr;
    WebHierarchicalElement* chosen = dialog.getChosenPreset();
    // Grabbed while the dialog still exists: the dialog is destroyed on return, and the preset
    // must not depend on it after that.
    if (chosen)
        chosen->grab();
    return chosen;
}

void MainFrame::onPageHTMLCode(wxCommandEvent&)
{
    WebHierarchicalElement* selected = getSelectedElement();
    // With nothing selected, or a selection that yields no page, the command quietly does nothing.
    if (WebHierarchicalElement* page = selected ? selected->getPage(true) : nullptr)
        editHtmlCode(page);
}

void MainFrame::onEditBreakpoints(wxCommandEvent&)
{
    WebDocumentView* view = getCurrentView();
    if (!view)
        return;
    WebDocumentEditor* editor = view->getEditor();
    WebDocumentNode* element = editor ? editor->getSelectedNodeOnPage(true, true, false) : nullptr;
    if (!element)
    {
        showMessage(kem::core::stringw(kem::texts::sPleaseSelectElementForBreakpoitns), kem::texts::sAppTitleShort);
        return;
    }
    if (editBreakpoints(element))
        updateViews(false, false, true, false);
}
