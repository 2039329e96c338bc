/*
 * Collects the address, login and options for an upload. The texts live twice, in the public
 * strings and in the fields: validators copy the strings into the fields when the dialog opens,
 * and onOk copies the fields back. The three options live only in their check boxes, which the
 * setters and getters reach directly, so they can be read as long as the dialog object exists,
 * whatever button closed it.
 */
#include "dialogs/UserUploadingOptionsDialog.h"

#include "core/text/UiTexts.h"
#include "dialogs/DialogIds.h"
#include "ui/widgets/DialogLayout.h"
#include "render/wx/WxText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace
{
constexpr int margin = 15;

wxString text(const char16_t* uiText)
{
    return kem::render::toWx(uiText);
}
} // namespace

wxIMPLEMENT_CLASS(UserUploadingOptionsDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(UserUploadingOptionsDialog, wxDialog)
    EVT_INIT_DIALOG(UserUploadingOptionsDialog::onInitDialog)
    EVT_BUTTON(dialogid::ok, UserUploadingOptionsDialog::onOk)
wxEND_EVENT_TABLE()
// clang-format on

UserUploadingOptionsDialog::UserUploadingOptionsDialog(wxWindow* parent, const wxString& title, const wxString& prompt,
                                                       const wxString& address)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      Address(address.empty() ? wxString("ftp://") : address)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(CreateTextSizer(prompt), 0, wxALL, dialogBorder);

    // Created blank; the text appears when onInitDialog lets the validator read Address, which the
    // initializer list has already set.
    AddressField = new wxTextCtrl(this, AddressId, wxString(), wxDefaultPosition, wxSize(FromDIP(350), -1), 0,
                                  wxTextValidator(wxFILTER_NONE, &Address));
    top->Add(AddressField, 0, wxLEFT | wxRIGHT, margin);
    top->AddSpacer(FromDIP(20));

    auto* grid = new wxFlexGridSizer(2, dialogBorder, dialogBorder);
    const wxSize fieldSize(FromDIP(200), -1);
    UserNameField = new wxTextCtrl(this, UserNameId, wxString(), wxDefaultPosition, fieldSize, 0,
                                   wxTextValidator(wxFILTER_NONE, &UserName));
    PasswordField = new wxTextCtrl(this, PasswordId, wxString(), wxDefaultPosition, fieldSize, wxTE_PASSWORD,
                                   wxTextValidator(wxFILTER_NONE, &Password));
    grid->Add(new wxStaticText(this, wxID_ANY, text(kem::texts::sPublishInternetUsername)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(UserNameField, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, wxID_ANY, text(kem::texts::sPublishInternetPassword)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(PasswordField, 0, wxALIGN_CENTER_VERTICAL);
    SavePassword = new wxCheckBox(this, SavePasswordId, text(kem::texts::sPublishInternetSavePassword));
    SkipBigFiles = new wxCheckBox(this, SkipBigFilesId, text(kem::texts::sPublishInternetUploadVideos));
    SkipOldFiles = new wxCheckBox(this, SkipOldFilesId, text(kem::texts::sPublishInternetUploadOldFiles));
    // Each option takes two cells: a spacer under the labels and the box under the fields. With
    // the two labelled rows above, the two-column grid ends up with five rows.
    for (wxCheckBox* box : {SavePassword, SkipBigFiles, SkipOldFiles})
    {
        grid->Add(dialogBorder, 1);
        grid->Add(box, 0, wxALIGN_CENTER_VERTICAL);
    }
    top->Add(grid, 0, wxLEFT | wxRIGHT, margin);

    addSeparatorLine(*this, *top);
    addButtonRow(*top, createButtonRow(*this));

    finishDialogLayout(*this, top);
}

void UserUploadingOptionsDialog::setUserName(const wxString& userName)
{
    // Both copies must change: with only the field set, the validator would overwrite it with the
    // old string when the dialog opens.
    UserName = userName;
    UserNameField->ChangeValue(userName);
}

void UserUploadingOptionsDialog::setPassword(const wxString& password)
{
    // Kept in step with the field for the same reason as the user name.
    Password = password;
    PasswordField->ChangeValue(password);
}

void UserUploadingOptionsDialog::setSavePassword(bool save)
{
    SavePassword->SetValue(save);
}

void UserUploadingOptionsDialog::setSkipBigFiles(bool skip)
{
    SkipBigFiles->SetValue(skip);
}

void UserUploadingOptionsDialog::setSkipOldFiles(bool skip)
{
    SkipOldFiles->SetValue(skip);
}

bool UserUploadingOptionsDialog::getSavePassword() const
{
    return SavePassword->GetValue();
}

bool UserUploadingOptionsDialog::getSkipBigFiles() const
{
    return SkipBigFiles->GetValue();
}

bool UserUploadingOptionsDialog::getSkipOldFiles() const
{
    return SkipOldFiles->GetValue();
}

void UserUploadingOptionsDialog::onInitDialog(wxInitDialogEvent& event)
{
    // Loads the strings into the fields first; a selection made before that would be lost with the
    // new text.
    wxDialog::OnInitDialog(event);
    AddressField->SelectAll();
    AddressField->SetFocus();
}

void UserUploadingOptionsDialog::onOk(wxCommandEvent&)
{
    // The event is not skipped, so the standard OK handling with its validators does not run, and
    // these three lines are what carries the input out.
    Address = AddressField->GetValue();
    UserName = UserNameField->GetValue();
    Password = PasswordField->GetValue();
    EndModal(dialogid::ok);
}
