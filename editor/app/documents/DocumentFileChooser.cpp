/*
 * Asks for document paths through the toolkit's modal file dialogs, converting the program's
 * strings to wx strings on the way in and back on the way out. Completing a bare name is a
 * separate step that the choosers do not perform themselves.
 */
#include "app/documents/DocumentFileChooser.h"

#include "core/text/UiTexts.h"
#include "render/wx/WxText.h"

#include <wx/filedlg.h>

using kem::core::stringw;
using kem::render::fromWx;
using kem::render::toWx;

stringw DocumentFileChooser::chooseFileToOpen(wxWindow* parent, const stringw& startFolder)
{
    // wxFileSelector itself returns an empty string on cancel, so no result check is needed here.
    return fromWx(wxFileSelector(toWx(kem::texts::sDocumentFileLoadDialogCaption), toWx(startFolder), wxEmptyString,
                                 wxEmptyString, toWx(kem::texts::sDocumentFileSaveDialogExtensions), wxFD_OPEN, parent));
}

stringw DocumentFileChooser::chooseFileToSave(wxWindow* parent, const stringw& startFolder, const char16_t* extension)
{
    // Filter indexes count from zero, so 1 preselects the second type; it must be set before
    // ShowModal.
    wxFileDialog dialog(parent, toWx(kem::texts::sDocumentFileSaveDialogCaption), toWx(startFolder), wxEmptyString,
                        toWx(kem::texts::sDocumentFileSaveDialogExtensions), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // A template is saved as a template unless the user picks another type.
    if (stringw(extension) == stringw(u"qfdt"))
        dialog.SetFilterIndex(1);
    if (dialog.ShowModal() != wxID_OK)
        return stringw();
    return fromWx(dialog.GetPath());
}

stringw withExtensionWhenMissing(const stringw& path, const char16_t* extension)
{
    const kem::s32 slash = path.findLast(u'/');
    // The dot counts only after the last slash: "/a.b/site" has slash 4 and dot 2, so it still
    // gets the extension.
    const kem::s32 dot = path.findLast(u'.');
    // A dot that starts the name ("/a/.site") makes no extension either.
    if (dot > slash + 1)
        return path;
    stringw named(path);
    // extension is passed without its dot.
    named += u".";
    named += extension;
    return named;
}
