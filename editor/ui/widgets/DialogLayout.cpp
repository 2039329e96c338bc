#include "ui/widgets/DialogLayout.h"

#include "core/UiTexts.h"
#include "render/wx/WxText.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

void finishDialogLayout(wxDialog& dialog, wxSizer* top)
{
    dialog.SetAutoLayout(true);
    dialog.SetSizer(top);
    top->SetSizeHints(&dialog);
    top->Fit(&dialog);
    dialog.Centre(wxBOTH);
}

wxSizer* createOkCancelRow(wxWindow* dialog)
{
    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(dialog, wxID_OK, kem::render::toWx(kem::texts::sOK), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(dialog, wxID_CANCEL, kem::render::toWx(kem::texts::sCancel), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, "button"));
    buttons->Realize();
    return buttons;
}
