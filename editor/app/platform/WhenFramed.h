#pragma once

#include <functional>

class wxTopLevelWindow;

namespace kem::app
{
// Runs then from the toolkit's event loop once, when the window manager
// first tells the size of the frame it puts around window
// (_NET_FRAME_EXTENTS), after the toolkit has counted it into the window's
// size. Never under a window manager that does not tell it, nor when window
// is destroyed first.
void whenFramed(wxTopLevelWindow& window, std::function<void()> then);
} // namespace kem::app
