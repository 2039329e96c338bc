#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxTextCtrl;

// A question with up to four labelled text fields and up to two check boxes,
// OK and Cancel (or No). Built on the caller's stack; after ShowModal (5100
// for OK, 5101 for Cancel or No) the caller reads the values and the check
// states, which Cancel and No also report.
class UserInputDialog : public wxDialog
{
public:
    enum EFlags
    {
        // Every caller passes it; it changes nothing.
        Standard = 0x01,
        // All text fields are read-only and the first is neither focused nor
        // selected.
        ReadOnly = 0x02,
        NoCancelButton = 0x04,
        // No first text field: a pure question with the prompt as message.
        NoFirstField = 0x08,
        // The second button (5101) reads "No" instead of "Cancel".
        SecondButtonIsNo = 0x10,
    };

    // Texts the caller does not use are empty: fields 2 to 4 and the check
    // boxes exist only with a label.
    UserInputDialog(int flags, wxWindow* parent, const wxString& title, const wxString& prompt, const wxString& value1,
                    const wxString& label2 = wxString(), const wxString& value2 = wxString(),
                    const wxString& label3 = wxString(), const wxString& value3 = wxString(),
                    const wxString& label4 = wxString(), const wxString& value4 = wxString(),
                    const wxString& checkLabel1 = wxString(), bool checkState1 = false,
                    const wxString& checkLabel2 = wxString(), bool checkState2 = false);

    // In: the fields' first texts and the boxes' first states; out: what
    // they held when the dialog ended.
    wxString Value1;
    wxString Value2;
    wxString Value3;
    wxString Value4;
    bool CheckState1 = false;
    bool CheckState2 = false;

    wxTextCtrl* getField(int index) const { return index >= 1 && index <= 4 ? Fields[index - 1] : nullptr; }
    wxCheckBox* getCheckBox(int index) const { return index >= 1 && index <= 2 ? Checks[index - 1] : nullptr; }

private:
    void onInitDialog(wxInitDialogEvent& event);
    void onOk(wxCommandEvent& event);
    void onCancel(wxCommandEvent& event);
    void readCheckBoxes();

    wxTextCtrl* Fields[4] = {};
    wxCheckBox* Checks[2] = {};
    bool SelectFirstField = false;

    wxDECLARE_CLASS(UserInputDialog);
    wxDECLARE_EVENT_TABLE();
};
