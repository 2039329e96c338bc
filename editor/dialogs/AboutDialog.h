#pragma once

#include "core/text/kemString.h"

#include <wx/dialog.h>

// The product logo with the product and version text: modal with an OK
// button as the about box, or borderless, white and on top of other windows
// as the start-up splash. Built, laid out and centred by the constructor,
// not shown.
class AboutDialog : public wxDialog
{
public:
    // parent may be null (the splash has none).
    AboutDialog(wxWindow* parent, bool splash);

private:
    // Clicks on the window's own background change nothing.
    void onLeftUp(wxMouseEvent& event);

    wxDECLARE_EVENT_TABLE();
};

// The about text: the first line of text, then " (64 bit)" (or " (32 bit)")
// for the build's pointer width, then a line break and the rest. A text
// without a line break is returned unchanged.
kem::core::stringw aboutTextWithBuildWidth(const kem::core::stringw& text, int pointerBits);

// Destroys the splash once the toolkit is idle again; dialog may be null.
void closeSplash(AboutDialog* dialog);
