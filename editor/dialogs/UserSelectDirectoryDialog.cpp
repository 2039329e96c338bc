/*
 * Lets the user type a folder or pick one, with Path as the value that both ways feed. The
 * constructor builds the controls around Path, onInitDialog loads it into the field, and onBrowse
 * passes the chooser's answer to takeChosenFolder. onOk reads the field one last time, so text
 * typed after browsing wins.
 */
#include "dialogs/UserSelectDirectoryDialog.h"

#include "core/text/UiTexts.h"
#include "dialogs/DialogIds.h"
#include "ui/widgets/DialogLayout.h"
#include "render/wx/WxText.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

wxIMPLEMENT_CLASS(UserSelectDirectoryDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(UserSelectDirectoryDialog, wxDialog)
    EVT_INIT_DIALOG(UserSelectDirectoryDialog::onInitDialog)
    EVT_BUTTON(dialogid::ok, UserSelectDirectoryDialog::onOk)
    EVT_BUTTON(UserSelectDirectoryDialog::BrowseId, UserSelectDirectoryDialog::onBrowse)
wxEND_EVENT_TABLE()
// clang-format on

UserSelectDirectoryDialog::UserSelectDirectoryDialog(wxWindow* parent, const wxString& title, const wxString& prompt,
                                                     const wxString& path)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE), Path(path)
{
    wxBusyCursor busy;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(CreateTextSizer(prompt), 0, wxALL, dialogBorder);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    Field = new wxTextCtrl(this, dialogid::textField, path, wxDefaultPosition, wxSize(FromDIP(300), -1), 0,
                           wxTextValidator(wxFILTER_NONE, &Path));
    row->Add(Field, 0);
    row->Add(new wxButton(this, BrowseId, "..."), 0, wxLEFT, 5);
    top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 15);
    addSeparatorLine(*this, *top);
    addButtonRow(*top, createButtonRow(*this));
    OkButton = dynamic_cast<wxButton*>(FindWindow(dialogid::ok));
    OkButton->Enable(!path.empty());

    finishDialogLayout(*this, top);
}

void UserSelectDirectoryDialog::onInitDialog(wxInitDialogEvent& event)
{
    // The base handler runs the validator, which writes Path into the field; selecting earlier
    // would lose the selection when the text is replaced.
    wxDialog::OnInitDialog(event);
    Field->SelectAll();
    Field->SetFocus();
}

void UserSelectDirectoryDialog::onOk(wxCommandEvent&)
{
    // The event is not skipped, so the dialog's standard OK handling, which would run the
    // validator, does not take place and the text is copied by hand.
    Path = Field->GetValue();
    EndModal(dialogid::ok);
}

void UserSelectDirectoryDialog::onBrowse(wxCommandEvent&)
{
    takeChosenFolder(wxDirSelector(wxString(), Field->GetValue(), wxDD_DEFAULT_STYLE, wxDefaultPosition, nullptr));
}

void UserSelectDirectoryDialog::takeChosenFolder(const wxString& folder)
{
    if (folder.empty())
        return;
    Path = folder;
    // ChangeValue, unlike SetValue, sends no text event.
    Field->ChangeValue(folder);
    OkButton->Enable(true);
}
