#pragma once

// One headless Chromium for all the pages a test program opens with the same
// browser flags, driven over its DevTools pipe. Starting the browser costs
// far more than opening a page in it, and on a busy machine a start per page
// made the browser tests take minutes. Each page still opens as --dump-dom
// opened it in a fresh profile: in a browser context of its own (no cookies,
// storage or cache from the pages before it), in a window of the size asked,
// its timers run for a budget of virtual time after it loaded, then its DOM
// read back (and, when asked, a picture of the window saved).

#include <chrono>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace chromiumtest
{
class SharedChromium
{
public:
    struct SPage
    {
        // Empty when the page was shown; else what went wrong.
        std::string problem;
        std::string dom;
        // When asked for: what the page said on its console, one line a
        // message (its scripts' console calls, exceptions nobody caught, the
        // browser's own messages about it, such as a resource that failed to
        // load); empty when it said nothing.
        std::string console;
    };

    // The browser started with these flags besides the common ones, started
    // on first use and stopped when the program ends.
    static SharedChromium& withFlags(const std::vector<std::string>& flags);

    // Opens address in a window of width x height, lets its timers run for
    // virtualTimeMs of virtual time after it loaded and answers its DOM;
    // with picturePath, saves the window as a PNG there; withConsole, keeps
    // what the page says on its console.
    SPage open(const std::string& address, int width, int height, int virtualTimeMs, const std::string& picturePath,
               bool withConsole = false);

    // The browser and the flags of every headless start: no outside hosts
    // looked up, no traffic of its own, the profile in profileFolder.
    static std::vector<std::string> headlessArguments(const std::string& profileFolder);

    SharedChromium(const SharedChromium&) = delete;
    SharedChromium& operator=(const SharedChromium&) = delete;
    ~SharedChromium();

private:
    explicit SharedChromium(const std::vector<std::string>& flags);
    bool start();
    void stop();
    // Sends a command (to the page of session, or the browser) and waits for
    // its answer: the whole message, or empty with problem set.
    std::string call(const std::string& method, const std::string& params, const std::string& session,
                     std::chrono::steady_clock::time_point deadline, std::string& problem);
    // The next message from the browser; false at the deadline or when the
    // pipe closed.
    bool nextMessage(std::chrono::steady_clock::time_point deadline, std::string& message);
    // Waits for the event of the page of session (or one that came while
    // waiting for an answer); false at the deadline.
    bool awaitEvent(const std::string& session, const std::string& method,
                    std::chrono::steady_clock::time_point deadline);
    SPage show(const std::string& session, const std::string& address, int width, int height, int virtualTimeMs,
               const std::string& picturePath, bool withConsole, std::chrono::steady_clock::time_point deadline);
    // The page of session shown and read back, as show() does.
    SPage read(const std::string& session, const std::string& address, int width, int height, int virtualTimeMs,
               const std::string& picturePath, std::chrono::steady_clock::time_point deadline);
    // Keeps message as a line of Console when it is a console message of the
    // page of ConsoleSession.
    void keepConsoleMessage(const std::string& message);

    std::vector<std::string> Flags;
    // The test program's process, which stops the browser.
    pid_t Owner = -1;
    std::string Folder;
    pid_t Pid = -1;
    int ToBrowser = -1;
    int FromBrowser = -1;
    std::string Pending;
    // Events that came while waiting for an answer, for the page that waits
    // for them next.
    std::vector<std::string> Events;
    int NextId = 1;
    // The page whose console messages are kept (none when empty), and them.
    std::string ConsoleSession;
    std::string Console;
};
} // namespace chromiumtest
