/*
 * Stacks a property window, which takes the spare room when the dialog is resized, above a row of
 * buttons. The property window is refreshed once the layout is finished, and only if the editor's
 * selected element is a document node; without a host or a selection the dialog still opens.
 */
#include "dialogs/AdvancedSettingsDialog.h"

#include "core/text/UiTexts.h"
#include "model/tree/WebHierarchicalElement.h"
#include "render/wx/WxText.h"
#include "ui/widgets/DialogLayout.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/properties/PropertyWindow.h"

#include <wx/sizer.h>

AdvancedSettingsDialog::AdvancedSettingsDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, kem::render::toWx(kem::texts::sAdvancedSettings), wxDefaultPosition, wxSize(500, 450),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog")
{
    propertyWindow = new PropertyWindow(this, 0, FromDIP(wxSize(300, 200)), true, false, true, true);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(propertyWindow, 1, wxEXPAND | wxALL, 0);
    top->AddSpacer(dialogBorder);
    addButtonRow(*top, createButtonRow(*this));
    finishDialogLayout(*this, top);

    IEditorHost* host = getEditorHost();
    WebHierarchicalElement* selected = host ? host->getSelectedElement() : nullptr;
    if (selected && selected->isOfType(ElementType::DocumentNode))
        propertyWindow->refresh();
}
