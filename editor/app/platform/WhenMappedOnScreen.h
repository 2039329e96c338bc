#pragma once

#include <functional>

class wxTopLevelWindow;

namespace kem::app
{
// Runs then from the toolkit's event loop once the window server shows
// window on the screen: under a window manager only once the manager has
// taken it, so that a dialog shown then is kept above it, and has told the
// size of the frame it drew around it, where it tells such sizes. Soon, also
// from the loop, when it is shown already; never when window is destroyed
// first.
void whenMappedOnScreen(wxTopLevelWindow& window, std::function<void()> then);

// The same, once the window has also drawn its whole first picture there
// (a window already on the screen is asked to draw again): work that can
// wait then no longer holds the first picture up.
void whenDrawnOnScreen(wxTopLevelWindow& window, std::function<void()> then);
} // namespace kem::app
