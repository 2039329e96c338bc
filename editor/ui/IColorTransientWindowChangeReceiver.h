#pragma once

#include "core/kemGeometry.h"

// What the colour pane and the colour popup tell the control that opened
// them. The opener keeps implementing it while the popup lives; neither the
// pane nor the popup deletes it (hence no public destructor).
class IColorTransientWindowChangeReceiver
{
public:
    // After every change the user makes in the pane, also when the two
    // colours are equal (a field whose text is no number).
    virtual void onColorChanged(kem::core::colorf newColor, kem::core::colorf previousColor) = 0;
    // Each time the popup is dismissed.
    virtual void onColorWindowClosed() = 0;

protected:
    ~IColorTransientWindowChangeReceiver() = default;
};
