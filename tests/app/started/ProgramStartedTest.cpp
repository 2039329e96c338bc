// The editor started as its own process on the test's display, as a user
// starts it: found by its window, looked at, its about box opened from the
// Help menu by keyboard, and ended in each way a session can end it.

#include "support/wx/WxTestGui.h"
#include "support/wx/XProgramWindows.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace
{
namespace fs = std::filesystem;
using xprogram::EWindowKind;
using xprogram::waitFor;
using xprogram::XConnection;

// The sanitized program takes seconds to start on a loaded machine.
constexpr auto startTimeLimit = std::chrono::seconds(60);
constexpr auto stepTimeLimit = std::chrono::seconds(20);

// The server keeps no contents for our windows: until the program paints a
// window, it shows black or whatever was on the screen before.
bool looksPainted(const wxImage& image)
{
    if (!image.IsOk())
        return false;
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    for (const auto& [x, y] :
         {std::pair{2, 2}, std::pair{w - 3, 2}, std::pair{2, h - 3}, std::pair{w - 3, h - 3}, std::pair{w / 2, h / 2}})
    {
        if (image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0)
            return false;
    }
    return true;
}

int distinctColours(const wxImage& image)
{
    std::vector<bool> seen(1 << 24);
    int count = 0;
    const unsigned char* rgb = image.GetData();
    for (long i = 0; i < static_cast<long>(image.GetWidth()) * image.GetHeight(); ++i, rgb += 3)
    {
        const unsigned key = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
        if (!seen[key])
        {
            seen[key] = true;
            ++count;
        }
    }
    return count;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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

class StartedProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wxtest::ensureGui());
        ASSERT_NE(X.get(), nullptr);
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        ASSERT_TRUE(XTestQueryExtension(X.get(), &event, &error, &major, &minor));
        Results = fs::path(QF_TEST_RESULTS_DIR);
        fs::create_directories(Results);
        Home = fs::temp_directory_path() / ("qf-app-started-" + std::to_string(::getpid()));
        fs::remove_all(Home);
        fs::create_directories(Home);
        ErrorLog = Home / "stderr.txt";
    }

    void TearDown() override
    {
        if (Child > 0)
        {
            ::kill(Child, SIGKILL);
            ::waitpid(Child, nullptr, 0);
        }
        fs::remove_all(Home);
    }

    void start()
    {
        // The program's own settings and caches stay inside the test's folder.
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
        {
            const std::string text = *entry;
            if (text.rfind("XDG_", 0) != 0 && text.rfind("HOME=", 0) != 0)
                environment.push_back(text);
        }
        environment.push_back("HOME=" + Home.string());
        environment.push_back("XDG_CONFIG_HOME=" + (Home / "config").string());
        environment.push_back("XDG_DATA_HOME=" + (Home / "data").string());
        environment.push_back("XDG_CACHE_HOME=" + (Home / "cache").string());
        environment.push_back("XDG_STATE_HOME=" + (Home / "state").string());
        std::vector<char*> envp;
        for (std::string& text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, ErrorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char program[] = QF_EDITOR_EXECUTABLE;
        char* argv[] = {program, nullptr};
        const int failed = posix_spawn(&Child, program, &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(failed, 0) << "could not start " << program;
    }

    bool running() const { return ::waitpid(Child, nullptr, WNOHANG) == 0; }

    // Waits for the end of the program; its exit status, or -1 when it did
    // not end in time (then it is killed).
    int waitForExit()
    {
        int status = 0;
        pid_t ended = 0;
        waitFor([&] { return (ended = ::waitpid(Child, &status, WNOHANG)) != 0; }, stepTimeLimit);
        if (ended != Child)
            return -1;
        Child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    void save(const wxImage& image, const std::string& name)
    {
        const fs::path path = Results / name;
        EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG)) << path;
    }

    XConnection X;
    pid_t Child = -1;
    fs::path Results;
    fs::path Home;
    fs::path ErrorLog;
};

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
    ASSERT_TRUE(waitFor([&] { return X.shownWindows(Child).size() == 1; }, stepTimeLimit)) << "the splash stays";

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
    ASSERT_TRUE(waitFor([&] { return X.shownWindows(Child).size() == 1; }, stepTimeLimit)) << "the splash stays";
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
