#pragma once

#include "core/kemGeometry.h"

#include <wx/popupwin.h>

class FloatColorSelectionPane;
class IColorTransientWindowChangeReceiver;

// The colour pane in a popup that closes when the user clicks elsewhere.
// The pane reports every change to the receiver at once; the popup tells it
// when it is dismissed and remembers when, so that the opener can tell the
// click that dismissed it from a click meant to open it again.
class FloatColorSelectionTransientWindow : public wxPopupTransientWindow
{
public:
    // Built hidden, its size final; the opener places and shows it (Popup)
    // and deletes it. receiver may be null and is not owned.
    FloatColorSelectionTransientWindow(wxWindow* parent, const kem::core::colorf& color, int style,
                                       IColorTransientWindowChangeReceiver* receiver);

    // The real-time clock (kem::core::getRealTimeMs) at the latest
    // dismissal; 0 until the first.
    unsigned int getDismissTime() const { return dismissTime; }

    // Hides the popup (it stays alive), records the time and tells the
    // receiver. The toolkit calls it for a click outside the popup.
    void Dismiss() override;

    FloatColorSelectionPane* getPane() const { return pane; }

private:
    FloatColorSelectionPane* pane = nullptr;
    IColorTransientWindowChangeReceiver* receiver;
    unsigned int dismissTime = 0;
};
