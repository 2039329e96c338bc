#pragma once

namespace kem::app
{
// A window size in pixels; -1 in a dimension means "the toolkit's default".
struct SWindowSize
{
    int width = -1;
    int height = -1;

    bool operator==(const SWindowSize&) const = default;
};

// The main window's size for a primary screen of screenWidth x screenHeight
// pixels, in device-independent pixels: a width step by the screen's width,
// the screen's proportions, and never within 40 pixels of the screen's height.
SWindowSize requestedMainWindowSize(int screenWidth, int screenHeight);

// The requested size turned into screen pixels (dpiScale is the screen's DPI
// / 96; -1 stays -1) and kept 40 pixels narrower and 80 pixels lower than the
// screen.
SWindowSize mainWindowSizeOnScreen(SWindowSize requested, double dpiScale, int screenWidth, int screenHeight);
} // namespace kem::app
