/*
 * Builds a dialog of up to four text fields and two check boxes, leaving out those the flags and
 * empty labels rule out. A validator ties each text field to one of the Value members: opening the
 * dialog copies the members into the fields, and closing it by either button copies them back. The
 * check boxes have no validator, so the constructor sets them and readCheckBoxes reads them.
 * Callers find the results in the members after ShowModal returns.
 */
#include "dialogs/UserInputDialog.h"

#include "core/text/UiTexts.h"
#include "dialogs/DialogIds.h"
#include "ui/widgets/DialogLayout.h"
#include "render/wx/WxText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

namespace
{
constexpr int fieldMargin = 15;
constexpr int fieldWidth = 300;

wxStaticLine* separator(wxWindow* parent)
{
    return new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
}
} // namespace

wxIMPLEMENT_CLASS(UserInputDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(UserInputDialog, wxDialog)
    EVT_INIT_DIALOG(UserInputDialog::onInitDialog)
    EVT_BUTTON(dialogid::ok, UserInputDialog::onOk)
    EVT_BUTTON(dialogid::cancel, UserInputDialog::onCancel)
wxEND_EVENT_TABLE()
// clang-format on

UserInputDialog::UserInputDialog(int flags, wxWindow* parent, const wxString& title, const wxString& prompt,
                                 const wxString& value1, const wxString& label2, const wxString& value2,
                                 const wxString& label3, const wxString& value3, const wxString& label4,
                                 const wxString& value4, const wxString& checkLabel1, bool checkState1,
                                 const wxString& checkLabel2, bool checkState2)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE), Value1(value1),
      Value2(value2), Value3(value3), Value4(value4), CheckState1(checkState1), CheckState2(checkState2)
{
    wxBusyCursor busy;
    const long fieldStyle = (flags & ReadOnly) ? wxTE_READONLY : 0;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(CreateTextSizer(prompt), 0, wxALL, dialogBorder);

    // The validators keep these addresses and write through them when the dialog closes, so they
    // must be those of the members and not of the constructor's parameters.
    wxString* values[4] = {&Value1, &Value2, &Value3, &Value4};
    // The first field stands under the prompt and has no label of its own; the tests of k below
    // keep the null entry from being read.
    const wxString* labels[4] = {nullptr, &label2, &label3, &label4};
    for (int k = 0; k < 4; ++k)
    {
        // The first field depends on its flag, the others on having a label. A field left out has
        // no validator, so its Value member keeps what the constructor was given.
        if (k == 0 ? (flags & NoFirstField) != 0 : labels[k]->empty())
            continue;
        if (k > 0)
            top->Add(CreateTextSizer(*labels[k]), 0, wxALL, dialogBorder);
        // The fourth field keeps a width in plain pixels, as it always had.
        const wxSize size(k == 3 ? fieldWidth : FromDIP(fieldWidth), -1);
        // Created empty, as the validator supplies the text when the dialog is initialised. The
        // fields share one id, so they are told apart by their place in Fields.
        Fields[k] = new wxTextCtrl(this, dialogid::textField, wxString(), wxDefaultPosition, size, fieldStyle,
                                   wxTextValidator(wxFILTER_NONE, values[k]));
        top->Add(Fields[k], 0, wxEXPAND | wxLEFT | wxRIGHT, fieldMargin);
    }

    const bool anyField = Fields[0] || Fields[1] || Fields[2] || Fields[3];
    if (!checkLabel1.empty())
    {
        // The line and the empty text set the check box apart from the fields; without fields it
        // follows the prompt directly.
        if (anyField)
        {
            top->Add(separator(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, dialogBorder);
            top->Add(CreateTextSizer(wxString()), 0, wxALL, dialogBorder);
        }
        Checks[0] = new wxCheckBox(this, wxID_ANY, checkLabel1, wxDefaultPosition, wxSize(FromDIP(fieldWidth), -1));
        Checks[0]->SetValue(checkState1);
        top->Add(Checks[0], 0, wxEXPAND | wxLEFT | wxRIGHT, fieldMargin);
    }
    if (!checkLabel2.empty())
    {
        Checks[1] = new wxCheckBox(this, wxID_ANY, checkLabel2, wxDefaultPosition, wxSize(FromDIP(fieldWidth), -1));
        Checks[1]->SetValue(checkState2);
        top->Add(Checks[1], 0, wxEXPAND | wxLEFT | wxRIGHT, fieldMargin);
    }
    addSeparatorLine(*this, *top);
    // NoCancelButton wins when both flags are given.
    const SecondButton second = (flags & NoCancelButton)     ? SecondButton::None
                                : (flags & SecondButtonIsNo) ? SecondButton::No
                                                             : SecondButton::Cancel;
    addButtonRow(*top, createButtonRow(*this, second));

    finishDialogLayout(*this, top);
    // True only if the first field was made, which lets onInitDialog use Fields[0] without a test.
    SelectFirstField = !(flags & ReadOnly) && Fields[0];
}

void UserInputDialog::onInitDialog(wxInitDialogEvent& event)
{
    // The fields get their texts here, so the selection can only follow.
    wxDialog::OnInitDialog(event);
    if (SelectFirstField)
    {
        Fields[0]->SelectAll();
        Fields[0]->SetFocus();
    }
}

void UserInputDialog::readCheckBoxes()
{
    // A check box that was not made leaves its state as the constructor received it.
    if (Checks[0])
        CheckState1 = Checks[0]->GetValue();
    if (Checks[1])
        CheckState2 = Checks[1]->GetValue();
}

void UserInputDialog::onOk(wxCommandEvent&)
{
    // If a field's text is refused, the dialog stays open and the check states are not read.
    if (!Validate() || !TransferDataFromWindow())
        return;
    readCheckBoxes();
    EndModal(dialogid::ok);
}

// Cancel can change the Value and CheckState members too, so a caller must go by the answer of
// ShowModal before using them.
void UserInputDialog::onCancel(wxCommandEvent&)
{
    // A caller that labels this button "No" still reads what was entered.
    if (Validate() && TransferDataFromWindow())
        readCheckBoxes();
    // Reached even when validation fails, so that a refused text cannot keep the dialog from being
    // cancelled; the check states then stay as they were.
    EndModal(dialogid::cancel);
}
