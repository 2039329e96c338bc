#pragma once

#include <functional>

class wxTopLevelWindow;

namespace kem::app
{
// Runs then from the toolkit's event loop once the window server shows
// window on the screen and the program has drawn it there: under a window
// manager only once the manager has taken it, so that a dialog shown then is
// kept above it, and never before the window's first picture, which the user
// waits for. Soon, also from the loop, when it is shown already; never when
// window is destroyed first.
void whenShownOnScreen(wxTopLevelWindow& window, std::function<void()> then);
} // namespace kem::app
