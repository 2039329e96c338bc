#pragma once

#include "core/text/kemString.h"

#include <wx/dialog.h>

#include <vector>

class WebDocument;
class UndoManager;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

// The settings that belong to no page element: the project's image folder
// name, external CSS, HTML encoding and HTML version, and the program's
// language and whether it remembers the window layout. Built on the
// caller's stack for one modal run (5100 OK, 5101 Cancel). OK writes the
// project's settings as one undo step on undo (none when nothing changed),
// so the project counts as modified; the program's settings only when they
// changed. A new language takes effect at the next start, which OK says.
class OptionsDialog : public wxDialog
{
public:
    OptionsDialog(wxWindow* parent, WebDocument& project, UndoManager* undo);

    // The language list's folder: the program's own language folder unless
    // a test gives another one before the dialog is made.
    static void setLanguageFolderForTesting(const kem::core::stringw& folder);

    wxChoice* getLanguageList() const { return LanguageList; }
    wxChoice* getVersionList() const { return VersionList; }
    wxTextCtrl* getImageFolderField() const { return ImageFolderField; }
    wxCheckBox* getExternalCssBox() const { return ExternalCssBox; }
    wxCheckBox* getEncodeBox() const { return EncodeBox; }
    wxCheckBox* getRememberWindowsBox() const { return RememberWindowsBox; }

private:
    void onOk(wxCommandEvent& event);
    void applyProjectSettings();
    void applyProgramSettings();

    WebDocument& Project;
    UndoManager* Undo;
    std::vector<kem::core::stringw> Languages;
    kem::core::stringw CurrentLanguage;
    bool DoNotStoreWindowPositions = false;

    wxChoice* LanguageList = nullptr;
    wxChoice* VersionList = nullptr;
    wxTextCtrl* ImageFolderField = nullptr;
    wxCheckBox* ExternalCssBox = nullptr;
    wxCheckBox* EncodeBox = nullptr;
    wxCheckBox* RememberWindowsBox = nullptr;

    wxDECLARE_EVENT_TABLE();
};
