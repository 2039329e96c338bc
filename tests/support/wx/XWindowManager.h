#pragma once

// A real window manager (openbox, from Debian) on the test's display for as
// long as the object lives, and what it tells about the windows it manages:
// their stacking order, the frames it puts around them. Dialogs are placed
// and stacked only by a window manager, so this is where their faults show.
// Header-only; link X11.

#include "support/wx/XProgramWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <vector>

namespace xprogram
{
// A window's place on the screen with its window manager's frame.
struct SFrameRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class WindowManager
{
public:
    // Starts openbox with its settings and caches below home, its output
    // in home/openbox.txt; started() tells whether it took the display in
    // time.
    WindowManager(const XConnection& x, const std::string& home) : X(x), Log(home + "/openbox.txt")
    {
        // What an earlier manager on this display may have left would pass
        // for this one.
        XDeleteProperty(X.get(), DefaultRootWindow(X.get()), X.atom("_NET_SUPPORTING_WM_CHECK"));
        XSync(X.get(), False);
        std::error_code ignored;
        std::filesystem::create_directories(home, ignored);
        std::vector<std::string> environment = environmentWithHome(home);
        environment.push_back("XDG_CONFIG_HOME=" + home + "/config");
        environment.push_back("XDG_CACHE_HOME=" + home + "/cache");
        environment.push_back("XDG_DATA_HOME=" + home + "/data");
        std::vector<char*> envp;
        for (std::string& text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::string program = "openbox";
        std::string noSession = "--sm-disable";
        char* argv[] = {program.data(), noSession.data(), nullptr};
        if (posix_spawnp(&Pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The manager has taken the display once it names itself on the
        // root window.
        Started =
            Pid > 0 && waitFor([&] { return managerWindow().has_value() || !running(); }, std::chrono::seconds(30));
    }

    ~WindowManager()
    {
        if (Pid <= 0)
            return;
        ::kill(Pid, SIGTERM);
        ::waitpid(Pid, nullptr, 0);
    }

    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool started() const { return Started; }

    // What the manager wrote on its output and error output.
    std::string output() const
    {
        std::ifstream in(Log);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The managed windows of process pid that are shown, bottom first.
    std::vector<Window> stackingOrder(pid_t pid) const
    {
        std::vector<Window> shown;
        for (Window window : windowList(DefaultRootWindow(X.get()), "_NET_CLIENT_LIST_STACKING"))
        {
            XWindowAttributes attributes;
            if (X.cardinal(window, "_NET_WM_PID") == static_cast<unsigned long>(pid) &&
                XGetWindowAttributes(X.get(), window, &attributes) && attributes.map_state == IsViewable)
                shown.push_back(window);
        }
        return shown;
    }

    // The shown managed window of process pid titled title, or None.
    Window windowTitled(pid_t pid, const std::string& title) const
    {
        for (Window window : stackingOrder(pid))
            if (X.utf8Text(window, "_NET_WM_NAME") == title)
                return window;
        return None;
    }

    // The window a dialog belongs to (WM_TRANSIENT_FOR), or None.
    Window transientFor(Window window) const
    {
        Window owner = None;
        return XGetTransientForHint(X.get(), window, &owner) ? owner : None;
    }

    // The window with the frame the manager drew around it, on the screen;
    // none before the manager has framed it.
    std::optional<SFrameRect> frameRect(Window window) const
    {
        const std::vector<long> extents = cardinals(window, "_NET_FRAME_EXTENTS");
        XWindowAttributes attributes;
        Window child = None;
        int x = 0;
        int y = 0;
        if (extents.size() != 4 || !XGetWindowAttributes(X.get(), window, &attributes) ||
            !XTranslateCoordinates(X.get(), window, DefaultRootWindow(X.get()), 0, 0, &x, &y, &child))
            return std::nullopt;
        // left, right, top, bottom
        return SFrameRect{x - static_cast<int>(extents[0]), y - static_cast<int>(extents[2]),
                          attributes.width + static_cast<int>(extents[0] + extents[1]),
                          attributes.height + static_cast<int>(extents[2] + extents[3])};
    }

private:
    bool running() const { return ::waitpid(Pid, nullptr, WNOHANG) == 0; }

    std::optional<Window> managerWindow() const
    {
        const std::vector<Window> check = windowList(DefaultRootWindow(X.get()), "_NET_SUPPORTING_WM_CHECK");
        if (check.size() != 1 || X.utf8Text(check[0], "_NET_WM_NAME").empty())
            return std::nullopt;
        return check[0];
    }

    std::vector<long> cardinals(Window window, const char* property) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long rest = 0;
        unsigned char* data = nullptr;
        std::vector<long> values;
        if (XGetWindowProperty(X.get(), window, X.atom(property), 0, 4096, False, AnyPropertyType, &type, &format,
                               &count, &rest, &data) == Success &&
            data && format == 32)
        {
            const auto* longs = reinterpret_cast<const long*>(data);
            values.assign(longs, longs + count);
        }
        if (data)
            XFree(data);
        return values;
    }

    std::vector<Window> windowList(Window window, const char* property) const
    {
        XSync(X.get(), False);
        std::vector<Window> windows;
        for (long value : cardinals(window, property))
            windows.push_back(static_cast<Window>(value));
        return windows;
    }

    const XConnection& X;
    std::string Log;
    pid_t Pid = -1;
    bool Started = false;
};
} // namespace xprogram
