/*
 * Builds the common foot and final layout of small dialogs. A caller fills its top sizer, adds the
 * separator line and then the row from createButtonRow through addButtonRow, and ends with
 * finishDialogLayout, which measures what the sizer holds by then.
 */
#include "ui/widgets/DialogLayout.h"

#include "core/text/UiTexts.h"
#include "render/wx/WxText.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statline.h>

void finishDialogLayout(wxDialog& dialog, wxSizer* top)
{
    dialog.SetAutoLayout(true);
    dialog.SetSizer(top);
    top->SetSizeHints(&dialog);
    top->Fit(&dialog);
    // Centring uses the dialog's size, so it has to follow the fit.
    dialog.Centre(wxBOTH);
}

wxSizer* createButtonRow(wxDialog& dialog, SecondButton second)
{
    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(&dialog, wxID_OK, kem::render::toWx(kem::texts::sOK), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
    ok->SetDefault();
    buttons->AddButton(ok);
    if (second != SecondButton::None)
    {
        const char16_t* label = second == SecondButton::No ? kem::texts::sNo : kem::texts::sCancel;
        // The second button has wxID_CANCEL even when it reads No, so callers test for that id,
        // not for wxID_NO.
        buttons->AddButton(new wxButton(&dialog, wxID_CANCEL, kem::render::toWx(label), wxDefaultPosition,
                                        wxDefaultSize, 0, wxDefaultValidator, "button"));
    }
    // Realize puts the buttons into the platform's order and must follow the last AddButton.
    buttons->Realize();
    dialog.SetAffirmativeId(wxID_OK);
    dialog.SetEscapeId(second == SecondButton::None ? wxID_OK : wxID_CANCEL);
    return buttons;
}

void addSeparatorLine(wxWindow& dialog, wxSizer& top)
{
    top.Add(new wxStaticLine(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0, wxEXPAND | wxALL,
            dialogBorder);
}

void addButtonRow(wxSizer& top, wxSizer* row)
{
    top.Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dialogBorder);
}
