/*
 * Installs a filled sizer and sizes the dialog from it; centring comes last because it depends on
 * the final size.
 */
#include "ui/DialogLayout.h"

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
