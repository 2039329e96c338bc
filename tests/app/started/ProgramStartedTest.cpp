// The editor started as its own process on the test's display, as a user
// starts it: found by its window, the new-site dialog it offers first
// cancelled, looked at, its about box opened from the Help menu by keyboard,
// and ended in each way a session can end it.

#include "StartedProgram.h"

#include <X11/keysym.h>

namespace programstartedtest
{
namespace
{
using namespace startedtest;

enum class EEnding
{
    WindowManagerClose,
    FileQuit,
    Terminate,
};

std::string endingName(EEnding ending)
{
    switch (ending)
    {
    case EEnding::WindowManagerClose:
        return "wm-close";
    case EEnding::FileQuit:
        return "file-quit";
    case EEnding::Terminate:
        return "sigterm";
    }
    return "unknown";
}

class ProgramStarted : public StartedProgram, public ::testing::WithParamInterface<EEnding>
{
};

TEST_P(ProgramStarted, ShowsItsWindowsAndEndsCleanly)
{
    start();
    const std::string ending = endingName(GetParam());

    // The splash comes first, then the main window, and the splash goes.
    Window main = None;
    ASSERT_TRUE(waitFor([&] { return (main = X.findWindow(Child, EWindowKind::Normal)) != None || !running(); },
                        startTimeLimit));
    ASSERT_NE(main, None) << "the program ended before its main window was shown:\n" << readFile(ErrorLog);
    save(X.capture(waitForDialog("New Website")), "app-new-site-dialog-" + ending + ".png");
    cancelNewSiteDialog();

    wxImage shot;
    ASSERT_TRUE(waitFor(
        [&]
        {
            shot = X.capture(main);
            return looksPainted(shot) && distinctColours(shot) > 8;
        },
        stepTimeLimit))
        << "the main window shows nothing";
    save(shot, "app-main-window-" + ending + ".png");

    // Help > About by keyboard; Escape closes the box again.
    X.focus(main);
    X.typeKeys({XK_Alt_L}, XK_h);
    X.typeKeys({}, XK_a);
    Window about = None;
    ASSERT_TRUE(waitFor([&] { return (about = X.findWindow(Child, EWindowKind::Dialog)) != None; }, stepTimeLimit))
        << "Help > About showed no about box";
    ASSERT_TRUE(waitFor(
        [&]
        {
            shot = X.capture(about);
            return looksPainted(shot) && distinctColours(shot) > 8;
        },
        stepTimeLimit));
    save(shot, "app-about-box-" + ending + ".png");
    X.focus(about);
    X.typeKeys({}, XK_Escape);
    ASSERT_TRUE(waitFor([&] { return X.findWindow(Child, EWindowKind::Dialog) == None; }, stepTimeLimit))
        << "Escape left the about box open";

    switch (GetParam())
    {
    case EEnding::WindowManagerClose:
        X.askToClose(main);
        break;
    case EEnding::FileQuit:
        // File, then up from the first item to the last one, Quit.
        X.focus(main);
        X.typeKeys({XK_Alt_L}, XK_f);
        X.typeKeys({}, XK_Up);
        X.typeKeys({}, XK_Return);
        break;
    case EEnding::Terminate:
        ::kill(Child, SIGTERM);
        break;
    }

    EXPECT_EQ(waitForExit(), 0);
    const std::string errors = readFile(ErrorLog);
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error"})
        EXPECT_EQ(errors.find(report), std::string::npos) << errors;
}

// The session ending while the splash is up ends start-up there: no main
// window, a normal end.
TEST_F(StartedProgram, EndsWithoutMainWindowWhenTheSessionEndsDuringTheSplash)
{
    start();
    ASSERT_TRUE(waitFor([&] { return !X.shownWindows(Child).empty() || !running(); }, startTimeLimit));
    ASSERT_EQ(X.findWindow(Child, EWindowKind::Normal), None);
    ::kill(Child, SIGHUP);
    EXPECT_EQ(waitForExit(), 0);
    const std::string errors = readFile(ErrorLog);
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error"})
        EXPECT_EQ(errors.find(report), std::string::npos) << errors;
}

// The session ending while a dialog of the main window is open cancels the
// dialog first: the window it belongs to is not taken from under it.
TEST_F(StartedProgram, EndsCleanlyWhenTheSessionEndsWhileADialogIsOpen)
{
    start();
    Window main = None;
    ASSERT_TRUE(waitFor([&] { return (main = X.findWindow(Child, EWindowKind::Normal)) != None || !running(); },
                        startTimeLimit));
    ASSERT_NE(main, None) << readFile(ErrorLog);
    cancelNewSiteDialog();
    X.focus(main);
    X.typeKeys({XK_Alt_L}, XK_h);
    X.typeKeys({}, XK_a);
    ASSERT_TRUE(waitFor([&] { return X.findWindow(Child, EWindowKind::Dialog) != None; }, stepTimeLimit))
        << "Help > About showed no about box";
    ::kill(Child, SIGTERM);
    EXPECT_EQ(waitForExit(), 0);
    const std::string errors = readFile(ErrorLog);
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error"})
        EXPECT_EQ(errors.find(report), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Endings, ProgramStarted,
                         ::testing::Values(EEnding::WindowManagerClose, EEnding::FileQuit, EEnding::Terminate),
                         [](const ::testing::TestParamInfo<EEnding>& info)
                         {
                             std::string name = endingName(info.param);
                             std::erase(name, '-');
                             return name;
                         });
} // namespace

} // namespace programstartedtest
