#pragma once

#include "core/kemGeometry.h"

// What the colour pane and the colour popup tell the control that opened
// them. The receiver must outlive the popup; neither the pane nor the popup
// deletes it.
class IColorTransientWindowChangeReceiver
{
public:
    virtual ~IColorTransientWindowChangeReceiver() = default;

    // After every change the user makes in the pane, also when the two
    // colours are equal (a field whose text is no number).
    virtual void onColorChanged(kem::core::colorf newColor, kem::core::colorf previousColor) = 0;
    // Each time the popup is dismissed.
    virtual void onColorWindowClosed() = 0;
};
