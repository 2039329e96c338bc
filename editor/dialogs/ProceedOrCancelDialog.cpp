/*
 * Asks for a confirmation with Cancel as the default answer. The constructor stacks message,
 * separator line and button row in one vertical sizer and hands it to finishDialogLayout once it
 * is complete.
 */
#include "dialogs/ProceedOrCancelDialog.h"

#include "core/text/UiTexts.h"
#include "render/wx/WxText.h"
#include "ui/widgets/DialogLayout.h"

#include <wx/button.h>
#include <wx/sizer.h>

ProceedOrCancelDialog::ProceedOrCancelDialog(wxWindow* parent, const wxString& message, const char16_t* title,
                                             const char16_t* proceedLabel)
    : wxDialog(parent, wxID_ANY, title ? kem::render::toWx(title) : wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(CreateTextSizer(message), 0, wxALL, dialogBorder);
    addSeparatorLine(*this, *top);
    // The toolkit's standard row puts each button where this desktop wants
    // it.
    auto* row = new wxStdDialogButtonSizer();
    // A null label leaves the text empty, and wxWidgets then shows its stock label for wxID_OK.
    auto* proceed = new wxButton(this, wxID_OK, proceedLabel ? kem::render::toWx(proceedLabel) : wxString());
    auto* cancel = new wxButton(this, wxID_CANCEL, kem::render::toWx(kem::texts::sCancel));
    row->AddButton(proceed);
    row->AddButton(cancel);
    // Has to follow both AddButton calls, as it arranges the buttons registered so far.
    row->Realize();
    top->Add(row, 0, wxALL | wxALIGN_RIGHT, dialogBorder);
    // Nothing is lost by a stray Return.
    cancel->SetDefault();
    cancel->SetFocus();
    finishDialogLayout(*this, top);
}
