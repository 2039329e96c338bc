#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxTextCtrl;

// Server address, user name and password for an upload, and the three
// upload options. Built on the caller's stack and filled before ShowModal;
// after OK (5100) the three texts and the check boxes hold what the user
// entered. Cancel, Escape and the close box answer 5101 and copy nothing.
class UserUploadingOptionsDialog : public wxDialog
{
public:
    enum EIds
    {
        AddressId = 6001,
        UserNameId = 6002,
        PasswordId = 6003,
        SavePasswordId = 6004,
        SkipBigFilesId = 6005,
        SkipOldFilesId = 6006,
    };

    // An empty address shows as "ftp://".
    UserUploadingOptionsDialog(wxWindow* parent, const wxString& title, const wxString& prompt,
                               const wxString& address);

    void setUserName(const wxString& userName);
    void setPassword(const wxString& password);
    void setSavePassword(bool save);
    void setSkipBigFiles(bool skip);
    void setSkipOldFiles(bool skip);

    bool getSavePassword() const;
    bool getSkipBigFiles() const;
    bool getSkipOldFiles() const;

    wxString Address;
    wxString UserName;
    wxString Password;

private:
    void onInitDialog(wxInitDialogEvent& event);
    void onOk(wxCommandEvent& event);

    wxTextCtrl* AddressField = nullptr;
    wxTextCtrl* UserNameField = nullptr;
    wxTextCtrl* PasswordField = nullptr;
    wxCheckBox* SavePassword = nullptr;
    wxCheckBox* SkipBigFiles = nullptr;
    wxCheckBox* SkipOldFiles = nullptr;

    wxDECLARE_CLASS(UserUploadingOptionsDialog);
    wxDECLARE_EVENT_TABLE();
};
