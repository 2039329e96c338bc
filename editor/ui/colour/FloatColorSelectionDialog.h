#pragma once

#include "core/kemGeometry.h"

#include <wx/dialog.h>

class FloatColorSelectionPane;

// The colour pane in a modal dialog without a title bar, with OK (5100) and
// Cancel (5101); Enter chooses OK, Escape cancels.
class FloatColorSelectionDialog : public wxDialog
{
public:
    // Built hidden; the caller places it, runs it modally and destroys it.
    FloatColorSelectionDialog(wxWindow* parent, const kem::core::colorf& color, int style);

    // The colour shown in the pane; what the user chose when the modal run
    // ended with 5100. Its alpha may be 0 after a six-digit hex entry.
    kem::core::colorf getColorf() const;

    FloatColorSelectionPane* getPane() const { return pane; }

private:
    void onOk(wxCommandEvent& event);

    FloatColorSelectionPane* pane = nullptr;

    wxDECLARE_EVENT_TABLE();
};
