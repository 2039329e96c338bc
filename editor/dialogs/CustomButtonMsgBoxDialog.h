#pragma once

#include <wx/dialog.h>

// The program's own message box: any of eight buttons chosen by flags, one of
// them labelled by the caller and opening a link without closing the box.
// Built on the caller's stack, shown with ShowModal, which answers the id of
// the button that ended it (the caller-labelled button never does).
//
// Flags: 0x01 OK (5100), 0x02 Cancel (5101), 0x04 the caller's label (3001),
// 0x08 Yes (5103), 0x10 No (5104), 0x20 Yes to All (3002), 0x40 No to All
// (3003), 0x80 Ignore (3004). The row shows them, right-aligned, in the order
// caller's label, OK, Yes, Yes to All, No, No to All, Cancel, Ignore. Escape
// and the close box act as Cancel, else as OK; with neither the close box
// ends the box with 5101. The message is wrapped to fit the display
// (addMessageText).
class CustomButtonMsgBoxDialog : public wxDialog
{
public:
    enum EFlags
    {
        ButtonOk = 0x01,
        ButtonCancel = 0x02,
        ButtonCustom = 0x04,
        ButtonYes = 0x08,
        ButtonNo = 0x10,
        ButtonYesToAll = 0x20,
        ButtonNoToAll = 0x40,
        ButtonIgnore = 0x80,
    };

    // Any text may be null: a null message or title counts as empty, the
    // label is used only with ButtonCustom, a null link opens nothing.
    CustomButtonMsgBoxDialog(wxWindow* parent, const char16_t* message, const char16_t* title, int flags,
                             const char16_t* label, const char16_t* link);

    const wxString& getLink() const { return Link; }

private:
    void onOk(wxCommandEvent& event);
    void onButton(wxCommandEvent& event);
    void onLinkButton(wxCommandEvent& event);

    wxString Link;

    wxDECLARE_CLASS(CustomButtonMsgBoxDialog);
    wxDECLARE_EVENT_TABLE();
};
