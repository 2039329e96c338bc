#pragma once

class wxAuiManager;

// The docking layout kept between runs, for the main window: restored once
// after all panes exist, stored when the window closes. Both do nothing while
// the settings say not to keep it ("DoNotStoreWindowPositions" missing or
// greater than 0).
namespace kem::app
{
// Loads the stored perspective into the manager, gives the panes their
// captions from the UI texts again (a stored layout holds the captions of the
// language it was stored in) and updates the layout. False, with the manager
// untouched, when there is no stored layout or it is not to be used.
bool restoreWindowLayout(wxAuiManager& manager);

// Stores the manager's perspective; false when not to be stored.
bool saveWindowLayout(wxAuiManager& manager);
} // namespace kem::app
