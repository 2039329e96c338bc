/*
 * Builds a two-page form from the project's and the program's settings and writes it back when OK
 * is pressed. The constructor fills the controls and keeps two program values, the language code
 * and the window-position flag, as they were at opening. On OK the project's values go through
 * their setters first; then the program's values are compared with the kept ones and stored where
 * they differ. The language entries stay in a member, since the selected index is turned back into
 * a code through them.
 */
#include "app/settings/OptionsDialog.h"

#include "app/settings/LanguageList.h"
#include "app/settings/SettingsStore.h"
#include "core/files/FileHelpers.h"
#include "core/text/UiTexts.h"
#include "dialogs/CustomButtonMsgBoxDialog.h"
#include "dialogs/DialogIds.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"
#include "render/wx/WxText.h"
#include "ui/widgets/DialogLayout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <optional>

using kem::render::toWx;
namespace texts = kem::texts;

// clang-format off
wxBEGIN_EVENT_TABLE(OptionsDialog, wxDialog)
    EVT_BUTTON(dialogid::ok, OptionsDialog::onOk)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// A function-local static, so it is built at its first use whatever the order in which other
// statics are set up. No value means no override, which is not the same as an override with an
// empty path.
std::optional<kem::core::stringw>& languageFolderForTesting()
{
    static std::optional<kem::core::stringw> folder;
    return folder;
}

kem::core::stringw languageFolder()
{
    if (languageFolderForTesting())
        return *languageFolderForTesting();
    return kem::core::getProgramDataFolder("language");
}

// A page of label-and-control rows, 10 pixels apart, above a 50-pixel space.
wxFlexGridSizer* addGridPage(wxNotebook& book, wxPanel*& page, const char16_t* tab)
{
    // Handed back through the reference because the caller needs the page as parent of the
    // controls it creates. Parent windows delete their children, so nothing made here is deleted
    // by hand.
    page = new wxPanel(&book);
    auto* grid = new wxFlexGridSizer(2, wxSize(dialogBorder, dialogBorder));
    // Column 1 holds the controls: extra width goes to those added with wxEXPAND, while the labels
    // keep theirs.
    grid->AddGrowableCol(1);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL | wxEXPAND, dialogBorder);
    column->AddSpacer(50);
    page->SetSizer(column);
    book.AddPage(page, toWx(tab));
    return grid;
}

// Adds exactly two cells, as the grid fills its two columns in the order of the calls; one cell
// more or less would shift all later rows. The control must already have page as its parent.
void addRow(wxFlexGridSizer& grid, wxWindow* page, const char16_t* label, wxWindow* control, int flags)
{
    grid.Add(new wxStaticText(page, wxID_ANY, toWx(label)), 0, wxALIGN_CENTER_VERTICAL);
    grid.Add(control, 0, flags);
}
} // namespace

void OptionsDialog::setLanguageFolderForTesting(const kem::core::stringw& folder)
{
    languageFolderForTesting() = folder;
}

OptionsDialog::OptionsDialog(wxWindow* parent, WebDocument& project, UndoManager* undo)
    : wxDialog(parent, wxID_ANY, toWx(texts::sMenuPublishOptions)), Project(project), Undo(undo)
{
    // Keeps each character's low byte, the same reduction chooseLanguageCode makes: U+0164 becomes
    // 0x64, "d".
    const kem::core::stringw setting = kem::app::getLanguageSetting();
    for (kem::u32 i = 0; i < setting.size(); ++i)
        CurrentLanguage.append(static_cast<char16_t>(setting[i] & 0xFF));
    // Kept for the comparison on OK, so an untouched box writes nothing, even when this is only
    // the default for a missing value.
    DoNotStoreWindowPositions = kem::app::getDoNotStoreWindowPositions();

    auto* book = new wxNotebook(this, wxID_ANY);
    wxPanel* general = nullptr;
    wxFlexGridSizer* generalGrid = addGridPage(*book, general, texts::sOptionsTabGeneral);

    // The choice's indexes must match those of Languages one for one: findLanguageEntry answers an
    // index into the vector and languageCodeOfEntry takes one back. Sorting or filtering just one
    // of them would select the wrong language.
    Languages = kem::app::listLanguages(languageFolder());
    LanguageList = new wxChoice(general, wxID_ANY);
    for (const kem::core::stringw& entry : Languages)
        LanguageList->Append(toWx(entry));
    LanguageList->SetSelection(kem::app::findLanguageEntry(Languages, CurrentLanguage));

    // The controls are created in the order of their rows, which is also the order in which the
    // Tab key visits them.
    ImageFolderField = new wxTextCtrl(general, wxID_ANY, toWx(project.getImageSubDirectory()));
    ExternalCssBox = new wxCheckBox(general, wxID_ANY, wxString());
    ExternalCssBox->SetValue(project.getUseExternalCSS());
    EncodeBox = new wxCheckBox(general, wxID_ANY, wxString());
    EncodeBox->SetValue(project.getHTMLEncodeUnicodeCharacters());
    VersionList = new wxChoice(general, wxID_ANY);
    VersionList->Append("HTML 4");
    VersionList->Append("HTML 5");
    // Index 1 stands for version 2; any other stored value shows as index 0.
    VersionList->SetSelection(project.getHTMLVersion() == 2 ? 1 : 0);

    addRow(*generalGrid, general, texts::sOptionsLanguage, LanguageList, wxALIGN_CENTER_VERTICAL);
    addRow(*generalGrid, general, texts::sOptionsImagesSubDirectoryName, ImageFolderField,
           wxEXPAND | wxALIGN_CENTER_VERTICAL);
    addRow(*generalGrid, general, texts::sOptionsExternalCSSFile, ExternalCssBox, wxALIGN_CENTER_VERTICAL);
    addRow(*generalGrid, general, texts::sOptionsEncodeHTMLUnicodeText, EncodeBox, wxALIGN_CENTER_VERTICAL);
    addRow(*generalGrid, general, texts::sOptionsVersion, VersionList, wxALIGN_CENTER_VERTICAL);

    wxPanel* more = nullptr;
    wxFlexGridSizer* moreGrid = addGridPage(*book, more, texts::sToolMore);
    RememberWindowsBox = new wxCheckBox(more, wxID_ANY, wxString());
    // The box asks the opposite of the stored flag: ticked means that the layout is kept.
    RememberWindowsBox->SetValue(!DoNotStoreWindowPositions);
    addRow(*moreGrid, more, texts::sOptionsRestoreWindows, RememberWindowsBox, wxALIGN_CENTER_VERTICAL);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(book, 1, wxALL | wxEXPAND, dialogBorder);
    addButtonRow(*top, createButtonRow(*this));
    finishDialogLayout(*this, top);
}

void OptionsDialog::onOk(wxCommandEvent& event)
{
    applyProjectSettings();
    applyProgramSettings();
    // Lets the event go on to further handlers after this one returns; without it the base class
    // would not see the click.
    event.Skip();
}

void OptionsDialog::applyProjectSettings()
{
    // One step for all of them, so the project counts as modified and one
    // undo takes the dialog's changes back; no step when nothing changed.
    UndoManager::ScopedUndoStep step(Undo);
    // All four values are handed over, changed or not, and step has to outlive the last of these
    // calls for them to share one undo.
    Project.setImageSubDirectory(kem::render::fromWx(ImageFolderField->GetValue()), Undo);
    Project.setUseExternalCSS(ExternalCssBox->GetValue(), Undo);
    Project.setHTMLEncodeUnicodeCharacters(EncodeBox->GetValue(), Undo);
    Project.setHTMLVersion(VersionList->GetSelection() == 1 ? 2 : 1, Undo);
}

void OptionsDialog::applyProgramSettings()
{
    const bool doNotStore = !RememberWindowsBox->GetValue();
    if (doNotStore != DoNotStoreWindowPositions)
    {
        kem::app::setDoNotStoreWindowPositions(doNotStore);
        // The next start then uses the default pane layout.
        if (doNotStore)
            kem::app::setWindowLayout(kem::core::stringw());
    }

    // "Automatic" gives an empty code, so going from "de" to it compares "" with "de" and stores
    // an empty setting, which stands for the system's language.
    const kem::core::stringw code = kem::app::languageCodeOfEntry(Languages, LanguageList->GetSelection());
    if (code != CurrentLanguage)
    {
        CustomButtonMsgBoxDialog notice(this, u"You need to restart the editor in order to switch the language.",
                                        texts::sAppTitleShort, CustomButtonMsgBoxDialog::ButtonOk, nullptr, nullptr);
        // Waits until the notice is closed; its result is not needed, as OK is its only button.
        notice.ShowModal();
        kem::app::setLanguageSetting(code);
    }
}
