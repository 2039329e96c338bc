// The hyperlink command and the two shadow panes.

#include "app/mainwindow/MainFrame.h"

#include "core/text/UiTexts.h"
#include "dialogs/BoxShadowDialog.h"
#include "dialogs/TextShadowDialog.h"
#include "model/element/WebDocumentNode.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/MainView.h"
#include "ui/view/STextShadow.h"
#include "ui/view/WebDocumentView.h"

// Returns true only when the pane's visibility changed. A window the docking manager doesn't know,
// or a pane already in the wanted state, gives false without a new layout.
bool MainFrame::showFloatingPane(wxWindow* pane, bool show)
{
    wxAuiPaneInfo& info = auiManager.GetPane(pane);
    if (!info.IsOk() || info.IsShown() == show)
        return false;
    // Has to come before Update, which brings the floating window up from what the pane info then
    // holds.
    if (show && info.IsFloating())
        placeFloatingPane(info);
    info.Show(show);
    auiManager.Update();
    return true;
}

void MainFrame::showTextShadowPane(bool show)
{
    // Only showing builds the panes. Hiding one that was never built ends in showFloatingPane, as
    // no pane matches a null window.
    if (show)
        buildShadowPanes();
    showFloatingPane(textShadowPane, show);
    // Runs even if the pane was already visible, so repeating the command refreshes its values
    // from the current selection.
    if (show)
        if (WebDocumentEditor* editor = getCurrentEditor())
            textShadowPane->updateFromElement(editor->getSelectedNodeOnPage(true, false, false));
}

void MainFrame::showBoxShadowPane(bool show)
{
    if (show)
        buildShadowPanes();
    showFloatingPane(boxShadowPane, show);
    if (show)
        boxShadowPane->syncFromSelection(getSelectedElement());
}

void MainFrame::updateTextShadowPane(WebDocumentNode* node)
{
    // A hidden pane is not kept current; showTextShadowPane fills it when it appears. The pointer
    // stays null until buildShadowPanes has run.
    if (textShadowPane && auiManager.GetPane(textShadowPane).IsShown())
        textShadowPane->updateFromElement(node);
}

void MainFrame::updateBoxShadowPane(WebDocumentNode* node)
{
    if (boxShadowPane && auiManager.GetPane(boxShadowPane).IsShown())
        boxShadowPane->syncFromSelection(node);
}

void MainFrame::applyTextShadowToSelection(const STextShadow& shadow)
{
    if (WebDocumentView* view = getCurrentView())
        view->applyTextShadow(shadow);
}

void MainFrame::onEditHyperlink(wxCommandEvent&)
{
    WebDocumentView* view = getCurrentView();
    // One message covers both having no view and editHyperlink returning false.
    if (!view || !view->editHyperlink())
        showMessage(kem::core::stringw(kem::texts::sPleaseSelectTextOrElementForHyperlink), kem::texts::sAppTitleShort);
}

void MainFrame::onTextShadow(wxCommandEvent&)
{
    showTextShadowPane(true);
}

void MainFrame::onBoxShadow(wxCommandEvent&)
{
    showBoxShadowPane(true);
}
