#pragma once

#include "core/containers/kemArray.h"
#include "core/kemRegisteredSlot.h"
#include "core/text/kemString.h"

class wxWindow;

// The dialogs that the property window's rows open, which live in the layer
// above it: the application registers the program's dialogs at start-up, tests
// register fakes that answer. With none registered the rows' buttons do
// nothing.
class IPropertyDialogs
{
public:
    virtual ~IPropertyDialogs() = default;

    // The advanced settings dialog over the main window's selected element,
    // modal. True after OK.
    virtual bool runAdvancedSettings(wxWindow* parent) = 0;
    // The code dialog with `code` in it and the note above it (none when
    // empty), modal. True after OK; `code` then holds the dialog's text as
    // entered.
    virtual bool editCode(wxWindow* parent, kem::core::stringw& code, const kem::core::stringw& note) = 0;
    // A file dialog for opening; `wildcard` in the toolkit's form, `current`
    // the file name to start from. The chosen paths (one unless `several`),
    // none after Cancel.
    virtual kem::core::array<kem::core::stringw> chooseFiles(wxWindow* parent, const kem::core::stringw& wildcard,
                                                             const kem::core::stringw& current, bool several) = 0;
};

inline constinit kem::core::RegisteredSlot<IPropertyDialogs> propertyDialogsSlot;
