// The editor started as a user starts it on a desktop: under a real window
// manager (openbox), which frames, places and stacks its windows and gives
// the keyboard to the one on top. The new-site dialog comes up above the
// main window, in its middle, and takes the keys, the main window stands in
// the middle of the screen, and the start says nothing on the toolkit's
// error output.

#include "StartedProgram.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace underwindowmanagertest
{
namespace
{
using namespace startedtest;
using xprogram::SFrameRect;

class UnderWindowManager : public StartedProgram
{
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(startWindowManager()) << "openbox did not take the display\n" << Manager->output();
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

    // Started without a project: the main window and the new-site dialog
    // once both are framed and painted.
    void startToNewSiteDialog(Window& main, Window& dialog)
    {
        start();
        ASSERT_TRUE(waitForMainWindowAndNewSiteDialog(main, dialog)) << readFile(ErrorLog);
    }

    // The keys go where the manager put the keyboard, as a user's would.
    void cancelNewSiteDialogByKeyboard()
    {
        X.typeKeys({}, XK_Escape);
        ASSERT_TRUE(waitFor([&] { return Manager->windowTitled(Child, "New Website") == None; }, stepTimeLimit))
            << "Escape did not reach the new-site dialog";
    }

    // Whether frame stands in the middle of area, to the pixel: an odd
    // difference of sizes leaves half a pixel over.
    static bool centredOn(const SFrameRect& frame, const SFrameRect& area)
    {
        return std::abs(2 * (frame.x - area.x) + frame.width - area.width) <= 1 &&
               std::abs(2 * (frame.y - area.y) + frame.height - area.height) <= 1;
    }

    static std::string describe(const SFrameRect& rect)
    {
        return std::to_string(rect.width) + " x " + std::to_string(rect.height) + " at " + std::to_string(rect.x) +
               ", " + std::to_string(rect.y);
    }
};

// Shown at start-up, the dialog belongs to the main window and is stacked
// above it; the keyboard is the dialog's, so Escape closes it.
TEST_F(UnderWindowManager, TheNewSiteDialogComesUpAboveTheMainWindowAndTakesTheKeys)
{
    Window main = None;
    Window dialog = None;
    ASSERT_NO_FATAL_FAILURE(startToNewSiteDialog(main, dialog));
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
    Window main = None;
    Window dialog = None;
    ASSERT_NO_FATAL_FAILURE(startToNewSiteDialog(main, dialog));
    cancelNewSiteDialogByKeyboard();

    const SFrameRect screen{0, 0, DisplayWidth(X.get(), DefaultScreen(X.get())),
                            DisplayHeight(X.get(), DefaultScreen(X.get()))};
    const std::optional<SFrameRect> frame = Manager->frameRect(main);
    ASSERT_TRUE(frame.has_value());
    EXPECT_LT(frame->width, screen.width);
    EXPECT_LT(frame->height, screen.height);
    EXPECT_TRUE(centredOn(*frame, screen)) << describe(*frame) << " on a screen " << describe(screen);
    closeAndExpectCleanEnd(main);
}

// The new-site dialog, frame and all, stands in the middle of the main
// window's frame.
TEST_F(UnderWindowManager, TheNewSiteDialogIsCentredOnTheMainWindow)
{
    Window main = None;
    Window dialog = None;
    ASSERT_NO_FATAL_FAILURE(startToNewSiteDialog(main, dialog));
    std::optional<SFrameRect> mainFrame;
    std::optional<SFrameRect> dialogFrame;
    // The program may still be putting the dialog in its place.
    EXPECT_TRUE(waitFor(
        [&]
        {
            mainFrame = Manager->frameRect(main);
            dialogFrame = Manager->frameRect(dialog);
            return mainFrame && dialogFrame && centredOn(*dialogFrame, *mainFrame);
        },
        stepTimeLimit))
        << (dialogFrame ? describe(*dialogFrame) : "no dialog frame") << " over the main window "
        << (mainFrame ? describe(*mainFrame) : "without a frame");
    save(X.capture(DefaultRootWindow(X.get())), "app-new-site-dialog-centred-under-openbox.png");

    cancelNewSiteDialogByKeyboard();
    closeAndExpectCleanEnd(main);
}

// Every pane and toolbar gets at least its least size: the toolkit has no
// warning or assertion to print at start-up or at the end.
TEST_F(UnderWindowManager, AStartPrintsNoToolkitWarning)
{
    Window main = None;
    Window dialog = None;
    ASSERT_NO_FATAL_FAILURE(startToNewSiteDialog(main, dialog));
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

} // namespace underwindowmanagertest
