#include "dialogs/CustomButtonMsgBoxDialog.h"

#include "core/text/UiTexts.h"
#include "dialogs/DialogIds.h"
#include "ui/widgets/DialogLayout.h"
#include "dialogs/ExternalLink.h"
#include "render/wx/WxText.h"
#include "ui/widgets/MessageText.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace
{
struct SButtonRow
{
    int flag;
    int id;
    // The UI text of the label; null for the caller's own label.
    const char16_t* const* text;
};

// In the order the buttons are made (which is the keyboard's tab order).
constexpr SButtonRow buttonRows[] = {
    {CustomButtonMsgBoxDialog::ButtonOk, dialogid::ok, &kem::texts::sOK},
    {CustomButtonMsgBoxDialog::ButtonCancel, dialogid::cancel, &kem::texts::sCancel},
    {CustomButtonMsgBoxDialog::ButtonYes, dialogid::yes, &kem::texts::sYes},
    {CustomButtonMsgBoxDialog::ButtonNo, dialogid::no, &kem::texts::sNo},
    {CustomButtonMsgBoxDialog::ButtonYesToAll, dialogid::yesToAll, &kem::texts::sButtonYesToAll},
    {CustomButtonMsgBoxDialog::ButtonNoToAll, dialogid::noToAll, &kem::texts::sButtonNoToAll},
    {CustomButtonMsgBoxDialog::ButtonIgnore, dialogid::ignore, &kem::texts::sButtonIgnore},
    {CustomButtonMsgBoxDialog::ButtonCustom, dialogid::customLabel, nullptr},
};

// Left to right in the row.
constexpr int rowOrder[] = {dialogid::customLabel, dialogid::ok,      dialogid::yes,    dialogid::yesToAll,
                            dialogid::no,          dialogid::noToAll, dialogid::cancel, dialogid::ignore};

wxString textOrEmpty(const char16_t* text)
{
    return text ? kem::render::toWx(text) : wxString();
}
} // namespace

wxIMPLEMENT_CLASS(CustomButtonMsgBoxDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CustomButtonMsgBoxDialog, wxDialog)
    EVT_BUTTON(dialogid::ok, CustomButtonMsgBoxDialog::onOk)
    EVT_BUTTON(dialogid::yesToAll, CustomButtonMsgBoxDialog::onButton)
    EVT_BUTTON(dialogid::noToAll, CustomButtonMsgBoxDialog::onButton)
    EVT_BUTTON(dialogid::yes, CustomButtonMsgBoxDialog::onButton)
    EVT_BUTTON(dialogid::no, CustomButtonMsgBoxDialog::onButton)
    EVT_BUTTON(dialogid::ignore, CustomButtonMsgBoxDialog::onButton)
    EVT_BUTTON(dialogid::customLabel, CustomButtonMsgBoxDialog::onLinkButton)
wxEND_EVENT_TABLE()
// clang-format on

CustomButtonMsgBoxDialog::CustomButtonMsgBoxDialog(wxWindow* parent, const char16_t* message, const char16_t* title,
                                                   int flags, const char16_t* label, const char16_t* link)
    : wxDialog(parent, wxID_ANY, textOrEmpty(title), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      Link(textOrEmpty(link))
{
    wxBusyCursor busy;
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Wrapped to the display: a long path or a long text in one line would
    // otherwise make the box wider than the screen and cut its end off.
    addMessageText(*this, *top, textOrEmpty(message));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxButton* created[std::size(rowOrder)] = {};
    for (const SButtonRow& button : buttonRows)
    {
        if (!(flags & button.flag))
            continue;
        const wxString text = button.text ? kem::render::toWx(*button.text) : textOrEmpty(label);
        auto* made = new wxButton(this, button.id, text);
        for (std::size_t i = 0; i < std::size(rowOrder); ++i)
            if (rowOrder[i] == button.id)
                created[i] = made;
    }
    addSeparatorLine(*this, *top);
    for (wxButton* button : created)
        if (button)
            row->Add(button, 0, wxLEFT, dialogBorder);
    top->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_RIGHT, dialogBorder);

    // Escape and the close box: Cancel when there is one, else OK; with
    // neither, the close box ends the box with 5101.
    SetAffirmativeId(dialogid::ok);
    SetEscapeId(wxID_ANY);

    finishDialogLayout(*this, top);
}

void CustomButtonMsgBoxDialog::onOk(wxCommandEvent&)
{
    EndModal(dialogid::ok);
}

void CustomButtonMsgBoxDialog::onButton(wxCommandEvent& event)
{
    EndModal(event.GetId());
}

void CustomButtonMsgBoxDialog::onLinkButton(wxCommandEvent&)
{
    // Refused links open nothing; the box stays open either way.
    openExternalLink(Link);
}
