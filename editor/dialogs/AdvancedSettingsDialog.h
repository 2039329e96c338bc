#pragma once

#include <wx/dialog.h>

class PropertyWindow;

// The advanced settings of the selected element: a property window asking
// the element for its advanced attributes, with OK (5100) and Cancel (5101).
// Edits are written into the element (and the other selected elements) at
// once, without undo records, and neither button takes them back; whoever
// opens the dialog makes the run one undo step. Its size is not
// remembered; it opens at the size its content needs and is never smaller.
class AdvancedSettingsDialog : public wxDialog
{
public:
    // parent may be null.
    explicit AdvancedSettingsDialog(wxWindow* parent);

    PropertyWindow* getPropertyWindow() const { return propertyWindow; }

private:
    PropertyWindow* propertyWindow = nullptr;
};
