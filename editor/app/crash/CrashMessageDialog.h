#pragma once

#include <wx/dialog.h>

class wxKeyEvent;
class wxTextCtrl;

// The crash message: the toolkit's information icon, the message in a
// read-only field the user may select from, and an OK button. Ctrl+C copies
// the selection, or the whole message when nothing is selected, as the
// message tells the user to do.
class CrashMessageDialog : public wxDialog
{
public:
    CrashMessageDialog(const wxString& caption, const wxString& message);

private:
    void onCharHook(wxKeyEvent& event);
    // Put on the clipboard, kept there after the program ends where a
    // clipboard manager takes it.
    void copyToClipboard(const wxString& text);

    wxTextCtrl* MessageField = nullptr;
    wxString Message;

    wxDECLARE_EVENT_TABLE();
};
