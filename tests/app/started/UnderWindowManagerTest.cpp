// The editor started as a user starts it on a desktop: under a real window
// manager (openbox), which frames, places and stacks its windows and gives
// the keyboard to the one on top. The new-site dialog comes up above the
// main window and takes the keys, the main window stands in the middle of
// the screen, and the start says nothing on the toolkit's error output.

#include "StartedProgram.h"
#include "support/wx/XWindowManager.h"

#include <X11/keysym.h>

#include <algorithm>
#include <optional>

namespace
{
using namespace startedtest;
using xprogram::SFrameRect;
using xprogram::WindowManager;

class UnderWindowManager : public StartedProgram
{
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        if (HasFatalFailure())
            return;
        Manager.emplace(X, (Home / "openbox").string());
        ASSERT_TRUE(Manager->started()) << "openbox did not take the display";
    }

    void TearDown() override
    {
        // The program goes first, then its window manager.
        if (Child > 0)
        {
            ::kill(Child, SIGKILL);
            ::waitpid(Child, nullptr, 0);
            Child = -1;
        }
        Manager.reset();
        StartedProgram::TearDown();
    }

    // The program's shown main window, or None.
    Window mainWindow() const
    {
        const Atom normal = X.atom("_NET_WM_WINDOW_TYPE_NORMAL");
        for (Window window : Manager->stackingOrder(Child))
            if (X.cardinal(window, "_NET_WM_WINDOW_TYPE") == normal &&
                X.utf8Text(window, "_NET_WM_NAME").rfind("Quillfold - ", 0) == 0)
                return window;
        return None;
    }

    // The main window and the new-site dialog once both are framed by the
    // manager and painted; false when they do not come.
    bool waitForMainWindowAndNewSiteDialog(Window& main, Window& dialog)
    {
        return waitFor(
                   [&]
                   {
                       main = mainWindow();
                       dialog = Manager->windowTitled(Child, "New Website");
                       return (main != None && dialog != None && Manager->frameRect(main) &&
                               Manager->frameRect(dialog) && looksPainted(X.capture(dialog))) ||
                              !running();
                   },
                   startTimeLimit) &&
               running();
    }

    // The keys go where the manager put the keyboard, as a user's would.
    void cancelNewSiteDialogByKeyboard()
    {
        X.typeKeys({}, XK_Escape);
        ASSERT_TRUE(waitFor([&] { return Manager->windowTitled(Child, "New Website") == None; }, stepTimeLimit))
            << "Escape did not reach the new-site dialog";
    }

    std::optional<xprogram::WindowManager> Manager;
};

// Shown at start-up, the dialog belongs to the main window and is stacked
// above it; the keyboard is the dialog's, so Escape closes it.
TEST_F(UnderWindowManager, TheNewSiteDialogComesUpAboveTheMainWindowAndTakesTheKeys)
{
    start();
    Window main = None;
    Window dialog = None;
    ASSERT_TRUE(waitForMainWindowAndNewSiteDialog(main, dialog)) << readFile(ErrorLog);
    EXPECT_EQ(Manager->transientFor(dialog), main);
    const std::vector<Window> order = Manager->stackingOrder(Child);
    const auto at = [&](Window window) { return std::find(order.begin(), order.end(), window) - order.begin(); };
    EXPECT_GT(at(dialog), at(main)) << "the new-site dialog is behind the main window";
    save(X.capture(DefaultRootWindow(X.get())), "app-new-site-dialog-under-openbox.png");

    cancelNewSiteDialogByKeyboard();
    closeAndExpectCleanEnd(main);
}

// The main window, frame and all, stands in the middle of the screen.
TEST_F(UnderWindowManager, TheMainWindowIsCentredOnTheScreen)
{
    start();
    Window main = None;
    Window dialog = None;
    ASSERT_TRUE(waitForMainWindowAndNewSiteDialog(main, dialog)) << readFile(ErrorLog);
    cancelNewSiteDialogByKeyboard();

    const int screenWidth = DisplayWidth(X.get(), DefaultScreen(X.get()));
    const int screenHeight = DisplayHeight(X.get(), DefaultScreen(X.get()));
    const std::optional<SFrameRect> frame = Manager->frameRect(main);
    ASSERT_TRUE(frame.has_value());
    EXPECT_LT(frame->width, screenWidth);
    EXPECT_LT(frame->height, screenHeight);
    // Centred to the pixel: an odd difference leaves half a pixel over.
    EXPECT_NEAR(frame->x + frame->width / 2.0, screenWidth / 2.0, 1.0)
        << "at " << frame->x << " wide " << frame->width << " on a screen " << screenWidth << " wide";
    EXPECT_NEAR(frame->y + frame->height / 2.0, screenHeight / 2.0, 1.0)
        << "at " << frame->y << " high " << frame->height << " on a screen " << screenHeight << " high";
    closeAndExpectCleanEnd(main);
}

// Every pane and toolbar gets at least its least size: the toolkit has no
// warning or assertion to print at start-up or at the end.
TEST_F(UnderWindowManager, AStartPrintsNoToolkitWarning)
{
    start();
    Window main = None;
    Window dialog = None;
    ASSERT_TRUE(waitForMainWindowAndNewSiteDialog(main, dialog)) << readFile(ErrorLog);
    cancelNewSiteDialogByKeyboard();
    ASSERT_TRUE(waitFor(
        [&]
        {
            const wxImage shot = X.capture(main);
            return looksPainted(shot) && distinctColours(shot) > 8;
        },
        stepTimeLimit));
    closeAndExpectCleanEnd(main);
    const std::string errors = readFile(ErrorLog);
    for (const char* warning : {"Gtk-CRITICAL", "Gtk-WARNING", "GLib-GObject-CRITICAL", "GLib-CRITICAL"})
        EXPECT_EQ(errors.find(warning), std::string::npos) << errors;
}
} // namespace
