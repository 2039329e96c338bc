/*
 * Lets the user pick an element in an embedded site explorer, with an optional list of actions
 * above it. Each row of the list carries an explorer mode: appendChoice stores it, and
 * setChoiceSelection reads it back and hands it to the explorer, so the rows have to be appended
 * before one is selected. The size lives in one shared variable, restored by the constructor and
 * kept by the destructor.
 */
#include "dialogs/WebNodeSelectionDialog.h"

#include "core/text/UiTexts.h"
#include "dialogs/DialogIds.h"
#include "dialogs/RememberedSize.h"
#include "render/wx/WxText.h"
#include "ui/widgets/DialogLayout.h"
#include "ui/explorer/DocGraphExplorer.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>

namespace
{
// Shared by every picker of the run.
RememberedSize remembered;

const wxSize firstSize(300, 350);
const wxSize minimumSize(200, 200);
} // namespace

WebNodeSelectionDialog::WebNodeSelectionDialog(wxWindow* parent, const char16_t* caption, const char16_t* message,
                                               bool withChoice, const char16_t* choiceMessage)
    : wxDialog(parent, wxID_ANY, kem::render::toWx(caption), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER)
{
    using kem::render::toWx;
    // Created before the explorer because the tab order follows the order of creation, and the
    // list stands above it.
    if (withChoice)
        choice =
            new wxComboBox(this, choiceId, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    explorer = new DocGraphExplorer(this, true, false, false);

    auto* top = new wxBoxSizer(wxVERTICAL);
    if (message)
        top->Add(CreateTextSizer(toWx(message)), 0, wxALL, dialogBorder);
    if (choice)
        top->Add(choice, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dialogBorder);
    if (choiceMessage)
        top->Add(CreateTextSizer(toWx(choiceMessage)), 0, wxLEFT | wxRIGHT | wxBOTTOM, dialogBorder);
    top->Add(explorer, 1, wxEXPAND | wxALL, dialogBorder);
    addSeparatorLine(*this, *top);
    addButtonRow(*top, createButtonRow(*this));
    SetSizer(top);

    SetMinSize(FromDIP(minimumSize));
    remembered.restore(*this, firstSize);
    CentreOnScreen(wxBOTH);
}

WebNodeSelectionDialog::~WebNodeSelectionDialog()
{
    remembered.keep(*this);
}

void WebNodeSelectionDialog::appendChoice(const char16_t* text, kem::s32 mode)
{
    // The mode itself is stored as the pointer's value, so there is nothing to free and the
    // pointer must never be dereferenced.
    if (choice)
        choice->Append(kem::render::toWx(text), reinterpret_cast<void*>(static_cast<wxIntPtr>(mode)));
}

int WebNodeSelectionDialog::getChoiceSelection() const
{
    return choice ? choice->GetSelection() : -1;
}

void WebNodeSelectionDialog::setChoiceSelection(int row)
{
    // A row the list does not have selects nothing.
    if (!choice || row < -1 || row >= static_cast<int>(choice->GetCount()))
        return;
    // With three rows, -1 to 2 get this far. Selecting by code sends no event, so the explorer is
    // switched by hand below; -1 clears the selection and leaves the mode as it was.
    choice->SetSelection(row);
    if (row >= 0)
        explorer->setMode(static_cast<kem::s32>(reinterpret_cast<wxIntPtr>(choice->GetClientData(row))));
}

wxSize WebNodeSelectionDialog::rememberedSize()
{
    return remembered.get();
}

void WebNodeSelectionDialog::forgetSize()
{
    remembered.forget();
}
