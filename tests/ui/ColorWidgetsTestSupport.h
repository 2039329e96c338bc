#pragma once

// The colour widgets on the test's display: a receiver that records what the
// pane and the popup tell it, and the pointer driven through the X server
// as the user drives it.

#include "PageEditorTestSupport.h"

#include "ui/colour/ColorConversions.h"
#include "ui/colour/IColorTransientWindowChangeReceiver.h"

#include <X11/extensions/XTest.h>

#include <vector>

namespace colortest
{
struct SChange
{
    kem::core::colorf now;
    kem::core::colorf previous;
};

class RecordingColorReceiver : public IColorTransientWindowChangeReceiver
{
public:
    void onColorChanged(kem::core::colorf newColor, kem::core::colorf previousColor) override
    {
        changes.push_back({newColor, previousColor});
    }
    void onColorWindowClosed() override { ++closings; }

    std::vector<SChange> changes;
    int closings = 0;
};

using editortest::parkPointer;

// The pointer moved onto the window point, arriving from a pixel away as a
// hand moves it.
inline void movePointer(wxWindow* window, wxPoint point)
{
    const xprogram::XConnection x;
    const wxPoint screen = window->ClientToScreen(point);
    for (const int step : {1, 0})
    {
        XTestFakeMotionEvent(x.get(), -1, screen.x - step, screen.y, CurrentTime);
        XSync(x.get(), False);
        editortest::settle();
    }
}

inline void leftButton(bool down)
{
    const xprogram::XConnection x;
    XTestFakeButtonEvent(x.get(), 1, down ? True : False, CurrentTime);
    XSync(x.get(), False);
    editortest::settle();
}

inline void clickAt(wxWindow* window, wxPoint point)
{
    movePointer(window, point);
    leftButton(true);
    leftButton(false);
}

inline void pressKey(KeySym key)
{
    const xprogram::XConnection x;
    const KeyCode code = XKeysymToKeycode(x.get(), key);
    XTestFakeKeyEvent(x.get(), code, True, CurrentTime);
    XTestFakeKeyEvent(x.get(), code, False, CurrentTime);
    XSync(x.get(), False);
}

inline kem::u32 rgbOf(const kem::core::colorf& color)
{
    return colorfToArgb(color) & 0xFFFFFF;
}

// A shown top-level window of the client size, for one test.
class ShownFrame : public ::testing::Test
{
protected:
    ShownFrame()
    {
        wxtest::ensureGui();
        parkPointer();
    }
    ~ShownFrame() override
    {
        if (frame)
            frame->Destroy();
        editortest::settle();
    }

    wxFrame* makeFrame(int width, int height)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "colour test");
        frame->SetClientSize(width, height);
        return frame;
    }
    // Shows the window with window filling it.
    void showFilled(wxWindow* window)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(window, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Raise();
        EXPECT_TRUE(editortest::settleUntil([this] { return frame->IsShownOnScreen(); }));
        frame->Layout();
        editortest::settle();
    }

    wxFrame* frame = nullptr;
    RecordingColorReceiver receiver;
};
} // namespace colortest
