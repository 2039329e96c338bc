#pragma once

#include <wx/dialog.h>

class WebHierarchicalElement;
class wxComboBox;
class wxRadioButton;

// "Add Page": an empty page, or a copy of a page of the site chosen from a
// list. Built on the caller's stack and shown only when the site has a page.
class UserSelectPageDialog : public wxDialog
{
public:
    enum EIds
    {
        PageChoiceId = 6000,
        EmptyPageId = 6001,
        CopyPageId = 6002,
    };

    // siteRoot may be null (the list stays empty); it is not counted and must
    // outlive the dialog.
    UserSelectPageDialog(wxWindow* parent, WebHierarchicalElement* siteRoot);

    // The page to copy: null unless "copy" is chosen and a page is selected.
    // Not counted.
    WebHierarchicalElement* getPageToCopy() const;

    wxRadioButton* getEmptyPageButton() const { return EmptyPage; }
    wxRadioButton* getCopyPageButton() const { return CopyPage; }
    wxComboBox* getPageChoice() const { return PageChoice; }

    // How a page is offered in the list: its enclosing folders' names, each
    // followed by '/', then its file name.
    static wxString pickerLabel(const WebHierarchicalElement& page);

private:
    void onOk(wxCommandEvent& event);
    void onRadio(wxCommandEvent& event);

    wxRadioButton* EmptyPage = nullptr;
    wxRadioButton* CopyPage = nullptr;
    wxComboBox* PageChoice = nullptr;

    wxDECLARE_CLASS(UserSelectPageDialog);
    wxDECLARE_EVENT_TABLE();
};
