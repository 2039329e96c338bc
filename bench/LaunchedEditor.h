#pragma once

// The editor launched as a user launches it, for the benchmarks that time
// it through the X server: each launch with fresh per-user folders and
// without the splash's 2 s wait (QF_NO_SPLASH_WAIT=1). Needs
// QF_EDITOR_EXECUTABLE and a display.

#include "support/wx/XProgramWindows.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace benchlaunch
{
namespace fs = std::filesystem;

// The processor time process pid has had so far, all its threads (those
// ended too) in user and system mode, in seconds (clock ticks: 10 ms); 0
// when unreadable. Unlike the time to a window, it hardly grows when other
// programs keep the processors busy.
inline double processorSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The fields after the command name, which may hold blanks itself.
    const size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(nameEnd + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    // state is field 3, utime 14 and stime 15.
    for (int number = 3; number <= 15 && fields >> field; ++number)
        if (number == 14)
            user = std::strtoull(field.c_str(), nullptr, 10);
        else if (number == 15)
            system = std::strtoull(field.c_str(), nullptr, 10);
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The server keeps no contents for the program's windows: a window is black
// until the program has painted it. Its corners and the middle of its left
// part are looked at: the new-site dialog of a plain start stands over the
// middle of the main window, and shows black there until it is painted.
inline bool painted(const xprogram::XConnection& x, Window window)
{
    const auto size = x.size(window);
    if (!size)
        return false;
    const auto [w, h] = *size;
    for (const auto& [px, py] :
         {std::pair{2, 2}, std::pair{w - 3, 2}, std::pair{2, h - 3}, std::pair{w - 3, h - 3}, std::pair{w / 8, h / 2}})
    {
        const auto colour = x.pixel(window, px, py);
        if (!colour || *colour == 0)
            return false;
    }
    return true;
}

// One run of the program (or of another program timed beside it); ended
// (SIGTERM, then waited for) when it goes.
class LaunchedEditor
{
public:
    // home is emptied and becomes the program's HOME; arguments follow the
    // program's name; settings, when given, are the lines of the program's
    // settings file there. failure() tells whether it started.
    LaunchedEditor(const fs::path& home, const std::vector<std::string>& arguments,
                   const std::string& executable = QF_EDITOR_EXECUTABLE, const std::string& settings = {})
    {
        fs::remove_all(home);
        fs::create_directories(home);
        if (!settings.empty())
        {
            fs::create_directories(home / ".config/quillfold");
            std::ofstream(home / ".config/quillfold/settings.ini") << settings;
        }
        std::vector<std::string> environment = xprogram::environmentWithHome(home.string());
        environment.push_back("QF_NO_SPLASH_WAIT=1");
        std::vector<char*> envp;
        for (std::string& text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        std::string program = executable;
        std::vector<std::string> argumentTexts = arguments;
        std::vector<char*> argv{program.data()};
        for (std::string& text : argumentTexts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        Failure = posix_spawn(&Child, program.c_str(), nullptr, nullptr, argv.data(), envp.data());
    }
    ~LaunchedEditor()
    {
        if (Failure != 0)
            return;
        ::kill(Child, SIGTERM);
        ::waitpid(Child, nullptr, 0);
    }
    LaunchedEditor(const LaunchedEditor&) = delete;
    LaunchedEditor& operator=(const LaunchedEditor&) = delete;

    // 0 when started, else the error number.
    int failure() const { return Failure; }
    pid_t pid() const { return Child; }

private:
    pid_t Child = -1;
    int Failure = 0;
};
} // namespace benchlaunch
