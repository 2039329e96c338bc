/*
 * Runs three modal dialogs and turns each outcome into the caller's own types: a bool for the
 * settings and code dialogs, a list of paths for the file dialog. Each dialog lives on the stack
 * for one call, so nothing carries over from one call to the next. Cancelling leaves the caller's
 * text as it was, or gives an empty list.
 */
#include "dialogs/PropertyDialogs.h"

#include "core/text/UiTexts.h"
#include "dialogs/AdvancedSettingsDialog.h"
#include "dialogs/DialogIds.h"
#include "dialogs/WebCodeEditorDialog.h"
#include "render/wx/WxText.h"

#include <wx/filedlg.h>
#include <wx/toplevel.h>

namespace
{
// A dialog without a parent may open behind the main window on Linux
// desktops; it is given the top-level window of the row's grid instead.
wxWindow* ownerOf(wxWindow* parent)
{
    return parent ? wxGetTopLevelParent(parent) : nullptr;
}
} // namespace

bool PropertyDialogs::runAdvancedSettings(wxWindow* parent)
{
    AdvancedSettingsDialog dialog(ownerOf(parent));
    return dialog.ShowModal() == dialogid::ok;
}

bool PropertyDialogs::editCode(wxWindow* parent, kem::core::stringw& code, const kem::core::stringw& note)
{
    WebCodeEditorDialog dialog(parent, kem::texts::sCodeEditDlgCaption, note);
    dialog.setText(code);
    if (dialog.ShowModal() != dialogid::ok)
        return false;
    code = dialog.getText();
    return true;
}

kem::core::array<kem::core::stringw> PropertyDialogs::chooseFiles(wxWindow* parent, const kem::core::stringw& wildcard,
                                                                  const kem::core::stringw& current, bool several)
{
    using kem::render::fromWx;
    using kem::render::toWx;
    kem::core::array<kem::core::stringw> chosen;
    // The current path is offered only for a single choice; with several allowed the name starts
    // empty. The two kinds are also read differently below, since GetPath does not serve a dialog
    // opened with wxFD_MULTIPLE.
    wxFileDialog dialog(parent, toWx(kem::texts::sDocumentFileLoadDialogCaption), wxEmptyString,
                        several ? wxString() : toWx(current), toWx(wildcard), wxFD_OPEN | (several ? wxFD_MULTIPLE : 0),
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return chosen;
    wxArrayString paths;
    if (several)
        dialog.GetPaths(paths);
    else
        paths.Add(dialog.GetPath());
    for (const wxString& path : paths)
        chosen.push_back(fromWx(path));
    return chosen;
}
