/*
 * Asks whether a new page starts empty or as a copy of an existing one. The constructor collects
 * the site's pages into a combo box whose entries carry the page pointers as client data. The
 * radio buttons decide whether that list is enabled, and getPageToCopy combines their state with
 * the selected entry.
 */
#include "dialogs/UserSelectPageDialog.h"

#include "core/text/UiTexts.h"
#include "dialogs/DialogIds.h"
#include "ui/widgets/DialogLayout.h"
#include "model/tree/ElementTypeCodes.h"
#include "model/tree/WebHierarchicalElement.h"
#include "render/wx/WxText.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/utils.h>

wxIMPLEMENT_CLASS(UserSelectPageDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(UserSelectPageDialog, wxDialog)
    EVT_BUTTON(dialogid::ok, UserSelectPageDialog::onOk)
    EVT_RADIOBUTTON(UserSelectPageDialog::EmptyPageId, UserSelectPageDialog::onRadio)
    EVT_RADIOBUTTON(UserSelectPageDialog::CopyPageId, UserSelectPageDialog::onRadio)
wxEND_EVENT_TABLE()
// clang-format on

UserSelectPageDialog::UserSelectPageDialog(wxWindow* parent, WebHierarchicalElement* siteRoot)
    : wxDialog(parent, wxID_ANY, kem::render::toWx(kem::texts::sMenuEditAddPage), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE)
{
    wxBusyCursor busy;
    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(CreateTextSizer(kem::render::toWx(kem::texts::sNewPageCreationDlgTextMessage)), 0, wxALL, dialogBorder);
    // wxRB_GROUP opens a group that the next radio button joins, so choosing one clears the other.
    EmptyPage = new wxRadioButton(this, EmptyPageId, kem::render::toWx(kem::texts::sNewPageCreationDlgCreateEmptyPage),
                                  wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    EmptyPage->SetValue(true);
    inner->Add(EmptyPage, 0, wxALL, 5);
    CopyPage = new wxRadioButton(this, CopyPageId, kem::render::toWx(kem::texts::sNewPageCreationDlgCreatePageCopy));
    inner->Add(CopyPage, 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(50, 1);
    PageChoice =
        new wxComboBox(this, PageChoiceId, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    row->Add(PageChoice, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, dialogBorder);
    inner->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 0);
    inner->Add(60, 20);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 0, wxALL, dialogBorder);
    addButtonRow(*top, createButtonRow(*this));

    finishDialogLayout(*this, top);
    PageChoice->Enable(!EmptyPage->GetValue());

    if (siteRoot)
    {
        // The combo box does not own untyped client data and frees no page; the pointers are good
        // only while the site tree keeps its pages.
        WebElementList pages;
        siteRoot->collectAllOfType(ElementType::Page, pages, true);
        for (WebHierarchicalElement* page : pages)
            PageChoice->Append(pickerLabel(*page), static_cast<void*>(page));
        // Row 0 can be selected only if it exists; a site without pages leaves the selection at
        // wxNOT_FOUND.
        if (!PageChoice->IsListEmpty())
            PageChoice->SetSelection(0);
    }
}

wxString UserSelectPageDialog::pickerLabel(const WebHierarchicalElement& page)
{
    // Walks outward and puts each folder in front: for index.html in b inside a, the label grows
    // from "b/" to "a/b/" and ends as "a/b/index.html". The walk stops at the first parent that is
    // not a folder.
    wxString label;
    for (const WebHierarchicalElement* parent = page.getParent(); parent && parent->isOfType(ElementType::Folder);
         parent = parent->getParent())
        label = kem::render::toWx(parent->getName()) + "/" + label;
    return label + kem::render::toWx(page.getName());
}

WebHierarchicalElement* UserSelectPageDialog::getPageToCopy() const
{
    // The first page is preselected even while the list is disabled, so a selection alone does not
    // mean that a copy is wanted.
    if (!CopyPage->GetValue())
        return nullptr;
    const int selection = PageChoice->GetSelection();
    if (selection == wxNOT_FOUND)
        return nullptr;
    return static_cast<WebHierarchicalElement*>(PageChoice->GetClientData(static_cast<unsigned>(selection)));
}

void UserSelectPageDialog::onOk(wxCommandEvent&)
{
    EndModal(dialogid::ok);
}

void UserSelectPageDialog::onRadio(wxCommandEvent&)
{
    PageChoice->Enable(!EmptyPage->GetValue());
}
