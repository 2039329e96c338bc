/*
 * A dialog around one colour pane with a row of buttons below; the pane holds the colour, and
 * getColorf reads it from there.
 */
#include "ui/colour/FloatColorSelectionDialog.h"


#include "core/text/UiTexts.h"
#include "render/wx/WxText.h"
#include "ui/widgets/DialogLayout.h"
#include "ui/colour/FloatColorSelectionPane.h"

#include <wx/button.h>
#include <wx/sizer.h>

// clang-format off
wxBEGIN_EVENT_TABLE(FloatColorSelectionDialog, wxDialog)
    EVT_BUTTON(wxID_OK, FloatColorSelectionDialog::onOk)
wxEND_EVENT_TABLE()
// clang-format on

FloatColorSelectionDialog::FloatColorSelectionDialog(wxWindow* parent, const kem::core::colorf& color, int style)
    : wxDialog(parent, wxID_ANY, "Select Color", wxDefaultPosition, wxDefaultSize, wxBORDER_STATIC)
{
    SetSize(FromDIP(wxSize(400, 200)));
    // As a child window the pane is destroyed with the dialog, so the pointer needs no delete.
    // style goes to the pane, not to the dialog's window style.
    pane = new FloatColorSelectionPane(this, color, style, nullptr);

    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(pane, 1, wxEXPAND);
    box->AddSpacer(dialogBorder);
    addButtonRow(*box, createButtonRow(*this));
    // Fits the dialog to its contents and makes that its minimum size.
    box->SetSizeHints(this);
    SetSizer(box);
}

kem::core::colorf FloatColorSelectionDialog::getColorf() const
{
    return pane->getColorf();
}

void FloatColorSelectionDialog::onOk(wxCommandEvent& event)
{
    // The toolkit's own handling validates, transfers and ends the modal run
    // with 5100.
    event.Skip();
}
