#pragma once

// A program started as its own process, seen and driven through the X
// server as a user would: its shown top-level windows, keys typed through
// XTest, the close box's request, screenshots. Header-only; link X11 and
// Xtst.

#include <wx/image.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace xprogram
{
using Clock = std::chrono::steady_clock;

enum class EWindowKind
{
    Normal,
    Dialog,
};

class XConnection
{
public:
    // The program's windows come and go while they are looked at: a request
    // about a window that is gone fails quietly instead of ending the
    // process (Xlib's default handler).
    XConnection() : Handle(XOpenDisplay(nullptr))
    {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~XConnection()
    {
        if (Handle)
            XCloseDisplay(Handle);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* get() const { return Handle; }
    Atom atom(const char* name) const { return XInternAtom(Handle, name, False); }

    std::optional<unsigned long> cardinal(Window window, const char* property) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long rest = 0;
        unsigned char* data = nullptr;
        std::optional<unsigned long> value;
        if (XGetWindowProperty(Handle, window, atom(property), 0, 1, False, AnyPropertyType, &type, &format, &count,
                               &rest, &data) == Success &&
            data && count == 1 && format == 32)
            value = *reinterpret_cast<unsigned long*>(data);
        if (data)
            XFree(data);
        return value;
    }

    std::string utf8Text(Window window, const char* property) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long rest = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(Handle, window, atom(property), 0, 1024, False, AnyPropertyType, &type, &format, &count,
                               &rest, &data) == Success &&
            data && format == 8)
            text.assign(reinterpret_cast<char*>(data), count);
        if (data)
            XFree(data);
        return text;
    }

    // The shown top-level windows of process pid, with their kinds: the
    // children of the root window, or, under a window manager, the windows
    // it framed (a level or two below the root's children), bottom to top.
    std::vector<std::pair<Window, std::optional<unsigned long>>> shownWindows(pid_t pid) const
    {
        XSync(Handle, False);
        std::vector<std::pair<Window, std::optional<unsigned long>>> shown;
        for (const Window top : childrenOf(DefaultRootWindow(Handle)))
        {
            const Window own = ownWindowIn(top, pid, 3);
            XWindowAttributes attributes;
            if (own != None && XGetWindowAttributes(Handle, top, &attributes) && attributes.map_state == IsViewable &&
                XGetWindowAttributes(Handle, own, &attributes) && attributes.map_state == IsViewable)
                shown.emplace_back(own, cardinal(own, "_NET_WM_WINDOW_TYPE"));
        }
        return shown;
    }

    // Where the stacking order puts window among the root's children: the
    // higher, the nearer the top; -1 when it is not shown.
    int stackingPlace(Window window) const
    {
        XSync(Handle, False);
        const std::vector<Window> tops = childrenOf(DefaultRootWindow(Handle));
        for (std::size_t i = 0; i < tops.size(); ++i)
            if (tops[i] == window || holds(tops[i], window, 3))
                return static_cast<int>(i);
        return -1;
    }

    // The window's client area on the screen.
    std::optional<std::pair<std::pair<int, int>, std::pair<int, int>>> screenRect(Window window) const
    {
        XWindowAttributes attributes;
        int x = 0;
        int y = 0;
        Window child = None;
        if (!XGetWindowAttributes(Handle, window, &attributes) ||
            !XTranslateCoordinates(Handle, window, DefaultRootWindow(Handle), 0, 0, &x, &y, &child))
            return std::nullopt;
        return std::pair{std::pair{x, y}, std::pair{attributes.width, attributes.height}};
    }

    // The shown top-level window of process pid of that kind titled
    // "Quillfold" or, for the main window, "Quillfold - " and the project,
    // or None.
    Window findWindow(pid_t pid, EWindowKind kind) const
    {
        const Atom wanted =
            atom(kind == EWindowKind::Dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
        for (const auto& [window, type] : shownWindows(pid))
        {
            const std::string title = utf8Text(window, "_NET_WM_NAME");
            if (type == wanted && (title == "Quillfold" || title.rfind("Quillfold - ", 0) == 0))
                return window;
        }
        return None;
    }

    void typeKeys(std::initializer_list<KeySym> held, KeySym key) const
    {
        for (KeySym modifier : held)
            XTestFakeKeyEvent(Handle, XKeysymToKeycode(Handle, modifier), True, CurrentTime);
        XTestFakeKeyEvent(Handle, XKeysymToKeycode(Handle, key), True, CurrentTime);
        XTestFakeKeyEvent(Handle, XKeysymToKeycode(Handle, key), False, CurrentTime);
        for (KeySym modifier : held)
            XTestFakeKeyEvent(Handle, XKeysymToKeycode(Handle, modifier), False, CurrentTime);
        XSync(Handle, False);
    }

    // Types printable ASCII text as a user types it on the server's keyboard
    // map, with Shift for what lies on a key's second level.
    void typeText(const std::string& text) const
    {
        const KeyCode shift = XKeysymToKeycode(Handle, XK_Shift_L);
        for (const char character : text)
        {
            const auto symbol = static_cast<KeySym>(static_cast<unsigned char>(character));
            const KeyCode code = XKeysymToKeycode(Handle, symbol);
            const bool shifted = XkbKeycodeToKeysym(Handle, code, 0, 0) != symbol;
            if (shifted)
                XTestFakeKeyEvent(Handle, shift, True, CurrentTime);
            XTestFakeKeyEvent(Handle, code, True, CurrentTime);
            XTestFakeKeyEvent(Handle, code, False, CurrentTime);
            if (shifted)
                XTestFakeKeyEvent(Handle, shift, False, CurrentTime);
        }
        XSync(Handle, False);
    }

    // The clipboard's text as its owner gives it to a paste (UTF-8), empty
    // when nobody holds the clipboard or the owner gives nothing within
    // limit.
    std::string clipboardText(Clock::duration limit = std::chrono::seconds(10)) const
    {
        const Window asking = XCreateSimpleWindow(Handle, DefaultRootWindow(Handle), 0, 0, 1, 1, 0, 0, 0);
        const char* property = "QF_PASTED";
        XConvertSelection(Handle, atom("CLIPBOARD"), atom("UTF8_STRING"), atom(property), asking, CurrentTime);
        XFlush(Handle);
        std::string text;
        const auto end = Clock::now() + limit;
        XEvent answer;
        // The owner's answer comes whatever the window asks for.
        while (!XCheckTypedWindowEvent(Handle, asking, SelectionNotify, &answer))
        {
            if (Clock::now() > end)
            {
                XDestroyWindow(Handle, asking);
                return text;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (answer.xselection.property != None)
            text = utf8Text(asking, property);
        XDestroyWindow(Handle, asking);
        return text;
    }

    // A click of the first mouse button at (x, y) in window.
    void click(Window window, int x, int y) const
    {
        XWarpPointer(Handle, None, window, 0, 0, 0, 0, x, y);
        XSync(Handle, False);
        XTestFakeButtonEvent(Handle, 1, True, CurrentTime);
        XTestFakeButtonEvent(Handle, 1, False, CurrentTime);
        XSync(Handle, False);
    }

    // Without a window manager the keyboard goes where the pointer is; both go
    // to the window, as a click into it would take them.
    void focus(Window window) const
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(Handle, window, &attributes);
        XWarpPointer(Handle, None, window, 0, 0, 0, 0, attributes.width / 2, attributes.height / 2);
        XSetInputFocus(Handle, window, RevertToParent, CurrentTime);
        XSync(Handle, False);
    }

    // What a window manager sends when the user clicks the close box.
    void askToClose(Window window) const
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(atom("WM_DELETE_WINDOW"));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(Handle, window, False, NoEventMask, &event);
        XSync(Handle, False);
    }

    // One pixel of a window as 0xRRGGBB, or nothing when the window is gone.
    std::optional<unsigned long> pixel(Window window, int x, int y) const
    {
        XImage* shot = XGetImage(Handle, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!shot)
            return std::nullopt;
        const unsigned long value = XGetPixel(shot, 0, 0) & 0xffffff;
        XDestroyImage(shot);
        return value;
    }

    std::optional<std::pair<int, int>> size(Window window) const
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(Handle, window, &attributes))
            return std::nullopt;
        return std::pair{attributes.width, attributes.height};
    }

    // How many of the window's pixels are exactly rgb (0xRRGGBB); 0 when
    // the window is gone. Without a picture made of it, so that it can be
    // asked many times a second.
    long pixelsOfColour(Window window, unsigned long rgb) const
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(Handle, window, &attributes))
            return 0;
        XImage* shot = XGetImage(Handle, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!shot)
            return 0;
        long count = 0;
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                count += (XGetPixel(shot, x, y) & 0xffffff) == rgb;
        XDestroyImage(shot);
        return count;
    }

    wxImage capture(Window window) const
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(Handle, window, &attributes);
        XImage* shot = XGetImage(Handle, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!shot)
            return wxImage();
        wxImage image(attributes.width, attributes.height);
        for (int y = 0; y < attributes.height; ++y)
        {
            for (int x = 0; x < attributes.width; ++x)
            {
                const unsigned long pixel = XGetPixel(shot, x, y);
                image.SetRGB(x, y, (pixel & shot->red_mask) >> 16, (pixel & shot->green_mask) >> 8,
                             pixel & shot->blue_mask);
            }
        }
        XDestroyImage(shot);
        return image;
    }

private:
    std::vector<Window> childrenOf(Window window) const
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::vector<Window> list;
        if (XQueryTree(Handle, window, &root, &parent, &children, &count))
            list.assign(children, children + count);
        if (children)
            XFree(children);
        return list;
    }

    // window, or the first window below it (depth levels at most) that
    // belongs to process pid; None when there is none.
    Window ownWindowIn(Window window, pid_t pid, int depth) const
    {
        if (cardinal(window, "_NET_WM_PID") == static_cast<unsigned long>(pid))
            return window;
        if (depth > 0)
            for (const Window child : childrenOf(window))
                if (const Window own = ownWindowIn(child, pid, depth - 1); own != None)
                    return own;
        return None;
    }

    bool holds(Window ancestor, Window window, int depth) const
    {
        if (depth <= 0)
            return false;
        for (const Window child : childrenOf(ancestor))
            if (child == window || holds(child, window, depth - 1))
                return true;
        return false;
    }

    Display* Handle;
};

// The caller's environment with HOME set to home and no XDG_ entries of
// its own: the program's settings and caches go below home.
inline std::vector<std::string> environmentWithHome(const std::string& home)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string text = *entry;
        if (text.rfind("XDG_", 0) != 0 && text.rfind("HOME=", 0) != 0)
            environment.push_back(text);
    }
    environment.push_back("HOME=" + home);
    return environment;
}

// Polls condition until it holds or limit has passed; false on time-out.
inline bool waitFor(const std::function<bool()>& condition, Clock::duration limit,
                    Clock::duration interval = std::chrono::milliseconds(50))
{
    const auto end = Clock::now() + limit;
    while (!condition())
    {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

} // namespace xprogram
