#pragma once

// The editor started as its own process on the test's display, with its
// settings in a folder of the test's own, watched through the X server.

#include "support/wx/WxTestGui.h"
#include "support/wx/XProgramWindows.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <X11/keysym.h>

#include <algorithm>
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

namespace startedtest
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
inline bool looksPainted(const wxImage& image)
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

inline int distinctColours(const wxImage& image)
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

// The bounding box of the pixels of exactly the colour (0xRRGGBB in the low
// bits) inside area, the whole picture for an empty area; empty for none.
inline wxRect boundsOf(const wxImage& image, unsigned long colour, wxRect area = wxRect())
{
    if (area.IsEmpty())
        area = wxRect(image.GetSize());
    area.Intersect(wxRect(image.GetSize()));
    int x1 = area.GetRight() + 1, y1 = area.GetBottom() + 1, x2 = -1, y2 = -1;
    for (int y = area.y; y <= area.GetBottom(); ++y)
        for (int x = area.x; x <= area.GetRight(); ++x)
            if (image.GetRed(x, y) == ((colour >> 16) & 0xff) && image.GetGreen(x, y) == ((colour >> 8) & 0xff) &&
                image.GetBlue(x, y) == (colour & 0xff))
            {
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
    return x2 < 0 ? wxRect() : wxRect(wxPoint(x1, y1), wxPoint(x2, y2));
}

inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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

    // arguments follow the program's name; environment entries are added
    // to the test's own.
    void start(const std::vector<std::string>& arguments = {}, const std::vector<std::string>& extraEnvironment = {})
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
        for (const std::string& entry : extraEnvironment)
            environment.push_back(entry);
        std::vector<char*> envp;
        for (std::string& text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, ErrorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char program[] = QF_EDITOR_EXECUTABLE;
        std::vector<std::string> argumentTexts = arguments;
        std::vector<char*> argv{program};
        for (std::string& text : argumentTexts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        const int failed = posix_spawn(&Child, program, &actions, nullptr, argv.data(), envp.data());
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
} // namespace startedtest
