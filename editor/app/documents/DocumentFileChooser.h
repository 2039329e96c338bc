#pragma once

#include "core/text/kemString.h"

class wxWindow;

// How the main window asks the user for a project file to open and for the
// name to save a project under: the toolkit's file dialogs. Tests put their
// own answers in its place.
class DocumentFileChooser
{
public:
    virtual ~DocumentFileChooser() = default;

    // The chosen file, empty when the user cancelled.
    virtual kem::core::stringw chooseFileToOpen(wxWindow* parent, const kem::core::stringw& startFolder);
    // The chosen file, empty when the user cancelled. The dialog offers the
    // type of extension ("qfdd" or "qfdt") first and asks before it names an
    // existing file.
    virtual kem::core::stringw chooseFileToSave(wxWindow* parent, const kem::core::stringw& startFolder,
                                                const char16_t* extension);
};

// path, with "." and extension added when its file name has no extension:
// what Save As writes to when the user typed a bare name.
kem::core::stringw withExtensionWhenMissing(const kem::core::stringw& path, const char16_t* extension);
