/*
 * Builds a horizontal sizer with two buttons that are children of the given dialog; the sizer
 * itself has no owner until the caller places it in a layout.
 */
#include "dialogs/OkCancelRow.h"

#include "core/UiTexts.h"
#include "dialogs/DialogIds.h"
#include "render/wx/WxText.h"
#include "ui/DialogLayout.h"

#include <wx/button.h>
#include <wx/sizer.h>

wxSizer* createOkCancelRow(wxWindow* dialog)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(dialog, dialogid::ok, kem::render::toWx(kem::texts::sOK), wxDefaultPosition,
                              wxDefaultSize, 0, wxDefaultValidator, "button"));
    // The left border alone makes the gap between the buttons.
    buttons->Add(new wxButton(dialog, dialogid::cancel, kem::render::toWx(kem::texts::sCancel), wxDefaultPosition,
                              wxDefaultSize, 0, wxDefaultValidator, "button"),
                 0, wxLEFT, dialogBorder);
    return buttons;
}
