// Work that waits for a window's first picture (the new-site dialog of a
// start, the desktop's file association) runs once that picture is on the
// screen: everything the program sends from then on reaches the display
// server after the window's pixels, so the window is never left black
// behind what comes next.

#include "app/platform/WhenMappedOnScreen.h"
#include "support/wx/WxTestGui.h"
#include "ui/PageEditorTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

// After the program's headers: X11 defines None, a name they use.
#include "support/wx/XProgramWindows.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace whendrawnonscreentest
{
namespace
{
const wxColour windowColour(0x30, 0x90, 0xd0);

enum class EWhen
{
    BeforeTheWindowIsShown,
    OnceItIsShownAndDrawn,
};

class WindowOnTheServer : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }

    // What the display server shows of window, once it has handled all that
    // the program sent so far.
    static wxImage onTheServer(wxFrame& window)
    {
        XSync(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), False);
        const xprogram::XConnection x;
        return x.capture(GDK_WINDOW_XID(gtk_widget_get_window(window.GetHandle())));
    }

    static int pixelsOfOtherColours(const wxImage& image)
    {
        int others = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != windowColour)
                    ++others;
        return others;
    }

    // A window in windowColour, deleted by the toolkit when the case ends.
    static wxFrame* newWindow(const char* title)
    {
        auto* window = new wxFrame(nullptr, wxID_ANY, title, wxPoint(40, 40), wxSize(240, 160));
        window->SetBackgroundColour(windowColour);
        return window;
    }

    // The work counts its runs and looks at window on the server.
    void watchUntilDrawn(wxFrame& window)
    {
        kem::app::whenDrawnOnScreen(window,
                                    [this, &window]
                                    {
                                        ++Runs;
                                        Seen = onTheServer(window);
                                    });
    }

    int Runs = 0;
    wxImage Seen;
};

class WhenDrawnOnScreen : public WindowOnTheServer, public ::testing::WithParamInterface<EWhen>
{
};

TEST_P(WhenDrawnOnScreen, RunsWithTheWindowsPictureAlreadyOnTheScreen)
{
    wxFrame* window = newWindow("drawn");
    if (GetParam() == EWhen::OnceItIsShownAndDrawn)
    {
        window->Show();
        ASSERT_TRUE(editortest::settleUntil([&] { return pixelsOfOtherColours(onTheServer(*window)) == 0; }));
    }

    watchUntilDrawn(*window);
    window->Show();
    ASSERT_TRUE(editortest::settleUntil([&] { return Runs > 0; })) << "the work never ran";
    editortest::settle();
    EXPECT_EQ(Runs, 1);
    ASSERT_TRUE(Seen.IsOk());
    EXPECT_EQ(Seen.GetSize(), window->GetClientSize());
    EXPECT_EQ(pixelsOfOtherColours(Seen), 0) << "the work ran before the window was drawn";
    window->Destroy();
    editortest::settle();
}

// A window mapped on the screen whose picture is held back (frozen) until
// after the work would have run on the map alone: the work waits for the
// picture.
TEST_F(WindowOnTheServer, TheWorkWaitsForAPictureThatComesAfterTheMap)
{
    wxFrame* window = newWindow("held back");
    watchUntilDrawn(*window);
    window->Freeze();
    window->Show();
    const xprogram::XConnection x;
    const Window handle = GDK_WINDOW_XID(gtk_widget_get_window(window->GetHandle()));
    ASSERT_TRUE(editortest::settleUntil(
        [&]
        {
            XWindowAttributes attributes;
            return XGetWindowAttributes(x.get(), handle, &attributes) && attributes.map_state == IsViewable;
        }));
    editortest::settle();
    EXPECT_EQ(Runs, 0) << "the work ran before the window was drawn";

    window->Thaw();
    ASSERT_TRUE(editortest::settleUntil([&] { return Runs > 0; })) << "the work never ran";
    EXPECT_EQ(pixelsOfOtherColours(Seen), 0);
    window->Destroy();
    editortest::settle();
}

// A window deleted before it is drawn never runs the work.
TEST_F(WindowOnTheServer, AWindowDeletedBeforeItIsDrawnNeverRunsTheWork)
{
    wxFrame* window = newWindow("gone");
    watchUntilDrawn(*window);
    window->Show();
    // Not Destroy(): the last window shown stays on the screen until the
    // toolkit deletes it when idle.
    delete window;
    editortest::settle();
    EXPECT_EQ(Runs, 0);
}

INSTANTIATE_TEST_SUITE_P(Registered, WhenDrawnOnScreen,
                         ::testing::Values(EWhen::BeforeTheWindowIsShown, EWhen::OnceItIsShownAndDrawn),
                         [](const ::testing::TestParamInfo<EWhen>& info) {
                             return info.param == EWhen::BeforeTheWindowIsShown ? std::string("BeforeShown")
                                                                                : std::string("OnceDrawn");
                         });
} // namespace

} // namespace whendrawnonscreentest
