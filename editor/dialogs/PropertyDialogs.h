#pragma once

#include "ui/properties/IPropertyDialogs.h"

// The program's dialogs behind the property window's rows: the advanced
// settings dialog, the code dialog and the toolkit's file dialog.
class PropertyDialogs : public IPropertyDialogs
{
public:
    bool runAdvancedSettings(wxWindow* parent) override;
    bool editCode(wxWindow* parent, kem::core::stringw& code, const kem::core::stringw& note) override;
    kem::core::array<kem::core::stringw> chooseFiles(wxWindow* parent, const kem::core::stringw& wildcard,
                                                     const kem::core::stringw& current, bool several) override;
};
