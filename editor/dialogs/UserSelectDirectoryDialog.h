#pragma once

#include <wx/dialog.h>

class wxButton;
class wxTextCtrl;

// A folder field with a "..." button that opens the folder chooser. Built on
// the caller's stack; after OK (5100) Path holds the field's text. OK is
// enabled only when the dialog opens with a folder or one was chosen with
// "..."; typing does not enable it.
class UserSelectDirectoryDialog : public wxDialog
{
public:
    enum EIds
    {
        BrowseId = 6000,
    };

    UserSelectDirectoryDialog(wxWindow* parent, const wxString& title, const wxString& prompt, const wxString& path);

    wxTextCtrl* getField() const { return Field; }
    wxButton* getOkButton() const { return OkButton; }

    // The chosen folder; the field's text when OK was pressed.
    wxString Path;

    // What the browse button does once the chooser answered; an empty
    // choice (the chooser was cancelled) changes nothing.
    void takeChosenFolder(const wxString& folder);

private:
    void onInitDialog(wxInitDialogEvent& event);
    void onOk(wxCommandEvent& event);
    void onBrowse(wxCommandEvent& event);

    wxTextCtrl* Field = nullptr;
    wxButton* OkButton = nullptr;

    wxDECLARE_CLASS(UserSelectDirectoryDialog);
    wxDECLARE_EVENT_TABLE();
};
