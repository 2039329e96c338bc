/*
 * Keeps one headless browser process alive per set of flags and loads pages in it over a pipe,
 * giving back the DOM, an optional PNG and the console's messages. open() starts the browser when
 * none runs, gives the page a browser context of its own, and hands over to show() and then
 * read(). Commands go out through call(), which waits for the matching answer and puts events that
 * arrive meanwhile into Events, where awaitEvent() looks first. Both read through nextMessage(),
 * which splits the byte stream and collects console lines. After a failed page stop() ends the
 * browser, so the next open() starts a fresh one.
 */
#include "support/SharedChromium.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace chromiumtest
{
namespace sharedchromium
{
const char* const browserPath = "/usr/bin/chromium";

// What --dump-dom writes: the doctype, then the document's markup.
const char* const domExpression = "(document.doctype ? new XMLSerializer().serializeToString(document.doctype) + "
                                  "'\\n' : '') + document.documentElement.outerHTML";

// Makes a JSON string literal, quotes included, for pasting into a command's parameters. UTF-8
// bytes of 0x80 and above pass through unchanged, as JSON allows.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        // Compared as unsigned: where char is signed, the bytes of a UTF-8 sequence are negative
        // and would pass for control characters below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (byte < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", byte);
            out += escaped;
        }
        else
            out += c;
    }
    return out + "\"";
}

// Appends one code point as one to four bytes: the lead byte tells the length, and the following
// bytes carry six bits apiece. For example 0xe9 gives c3 a9 (0xe9 >> 6 is 3, the low six bits are
// 0x29), and 0x20ac gives e2 82 ac.
void appendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80)
        out += static_cast<char>(code);
    else if (code < 0x800)
    {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
    else
    {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// The string value of the first member named key in a message. A quote
// inside a string is always escaped, so "key": only ever matches a name.
bool stringMember(const std::string& message, const std::string& key, std::string& value)
{
    // The search ignores nesting, so a member of an inner object counts too, and the one that
    // comes first in the text wins. There must be no space between the name and the colon.
    const std::string name = "\"" + key + "\":";
    size_t at = message.find(name);
    if (at == std::string::npos)
        return false;
    at += name.size();
    while (at < message.size() && message[at] == ' ')
        ++at;
    // A number, object or null as the value gives false; a later member of the same name is not
    // tried.
    if (at >= message.size() || message[at] != '"')
        return false;
    // From here on value is overwritten, so a string cut off half-way returns false with part of
    // the text in it.
    value.clear();
    for (++at; at < message.size() && message[at] != '"'; ++at)
    {
        if (message[at] != '\\')
        {
            value += message[at];
            continue;
        }
        if (++at >= message.size())
            return false;
        const char escaped = message[at];
        if (escaped != 'u')
        {
            // The two strings run in parallel: the letter after the backslash is looked up in from
            // and replaced by the character at the same place in to. A quote, backslash or slash
            // is not found there and stands for itself.
            const std::string from = "bfnrt", to = "\b\f\n\r\t";
            const size_t which = from.find(escaped);
            value += which == std::string::npos ? escaped : to[which];
            continue;
        }
        if (at + 4 >= message.size())
            return false;
        uint32_t code = static_cast<uint32_t>(std::stoul(message.substr(at + 1, 4), nullptr, 16));
        // Leaves at on the last hex digit, as the loop's own step then moves past it.
        at += 4;
        // A character beyond the first plane comes as two halves.
        if (code >= 0xd800 && code < 0xdc00 && at + 6 < message.size() && message[at + 1] == '\\' &&
            message[at + 2] == 'u')
        {
            const auto low = static_cast<uint32_t>(std::stoul(message.substr(at + 3, 4), nullptr, 16));
            if (low >= 0xdc00 && low < 0xe000)
            {
                code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                at += 6;
            }
        }
        appendUtf8(value, code);
    }
    // True when the loop stopped at the closing quote, false when the message ran out before it.
    return at < message.size();
}

// Tells whether the name occurs at any depth, whatever its value. Quotes inside string values are
// escaped, so page text that contains such a name does not match.
bool hasMember(const std::string& message, const std::string& key)
{
    return message.find("\"" + key + "\":") != std::string::npos;
}

// Collects six bits per digit and puts out a byte as soon as eight are there. "TWE=" gives "Ma":
// after W twelve bits are held, M goes out and four stay; after E ten are held, a goes out and the
// last two are dropped. Padding and line breaks are skipped as non-digits.
std::string fromBase64(const std::string& text)
{
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text)
    {
        const size_t digit = digits.find(c);
        if (digit == std::string::npos)
            continue;
        // Old bits fall off the top of the 32, which does no harm, as at most twelve are still
        // needed at a time.
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        count += 6;
        if (count >= 8)
        {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xff);
        }
    }
    return out;
}

// A pipe may take just part of a long command at a time, so this goes on from where the last write
// ended, and repeats one that a signal interrupted. False means that part of the data may already
// be written.
bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size())
    {
        const ssize_t written = ::write(fd, data.data() + done, data.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}
} // namespace sharedchromium

// The flags are sorted for the key, so the same flags in another order share a browser. The map is
// static and owns the browsers: they live until the program exits, when their destructors stop
// them, and the reference returned stays valid until then.
SharedChromium& SharedChromium::withFlags(const std::vector<std::string>& flags)
{
    static std::map<std::vector<std::string>, std::unique_ptr<SharedChromium>> browsers;
    std::vector<std::string> key = flags;
    std::sort(key.begin(), key.end());
    auto& browser = browsers[key];
    if (!browser)
        browser.reset(new SharedChromium(key));
    return *browser;
}

// The first entry is the program itself, as start() passes the list to execv as its argv. The
// resolver rule makes host names other than localhost fail, so that a page cannot depend on an
// outside server.
std::vector<std::string> SharedChromium::headlessArguments(const std::string& profileFolder)
{
    return {sharedchromium::browserPath,
            "--headless",
            "--no-sandbox",
            "--disable-gpu",
            "--disable-background-networking",
            "--disable-component-update",
            "--no-first-run",
            "--disable-quic",
            "--disable-sync",
            "--hide-scrollbars",
            "--log-level=3",
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1",
            "--user-data-dir=" + profileFolder};
}

// Starts no process yet; open() does so when the first page is wanted. Owner remembers the process
// that made the object, which stop() compares with its caller.
SharedChromium::SharedChromium(const std::vector<std::string>& flags) : Flags(flags), Owner(::getpid()) {}

SharedChromium::~SharedChromium()
{
    stop();
}

// Makes the temporary folder and the two pipes, then forks and runs the browser. True means that
// the process was forked, not that the browser runs: a failed execv shows later, when the first
// command gets no answer.
bool SharedChromium::start()
{
    // stop() empties Folder, so a restart gets a new profile; after a start that failed at the
    // pipes or the fork the folder is still there and is used again.
    if (Folder.empty())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-chromium-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return false;
        Folder = pattern;
        std::filesystem::create_directories(Folder + "/home");
    }
    std::vector<std::string> arguments = headlessArguments(Folder + "/profile");
    arguments.push_back("--remote-debugging-pipe");
    arguments.insert(arguments.end(), Flags.begin(), Flags.end());
    arguments.push_back("about:blank");
    // These pointers lead into the strings of arguments, which must not change or move any more
    // before execv. The null pointer at the end marks the end of the list.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string errors = Folder + "/chromium-errors.txt";
    const std::string home = Folder + "/home";

    // Close-on-exec keeps the parent's ends out of the browser. If it held the writing end of its
    // own command pipe, closing ours in stop() would never reach it as an end of input.
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(fromChild, O_CLOEXEC) != 0)
    {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return false;
    }
    // Taken before the fork for the child's check: if the parent ended before prctl took effect,
    // no death signal would come any more, and the child sees that it has another parent.
    const pid_t parent = ::getpid();
    Pid = ::fork();
    if (Pid == 0)
    {
        // The browser goes with the test program, however that ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        // A group of its own, so that its helper processes go with it.
        ::setpgid(0, 0);
        // The pipe is the browser's descriptors 3 (commands) and 4 (answers).
        const int commands = ::fcntl(toChild[0], F_DUPFD, 10);
        const int answers = ::fcntl(fromChild[1], F_DUPFD, 10);
        ::dup2(commands, 3);
        ::dup2(answers, 4);
        const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ::dup2(quiet, STDOUT_FILENO);
        // Emptied at every start; open() quotes its end when a page fails.
        const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (errorFile >= 0)
            ::dup2(errorFile, STDERR_FILENO);
        ::setenv("HOME", home.c_str(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (Pid < 0)
    {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return false;
    }
    ToBrowser = toChild[1];
    FromBrowser = fromChild[0];
    // Rests of an earlier browser's output must not be taken for the new one's. NextId goes on
    // counting, so ids do not repeat after a restart.
    Pending.clear();
    Events.clear();
    return true;
}

// Closes the pipes, ends the browser and its group, and removes the temporary folder. The members
// are reset on the way, so a second call does nothing and start() may follow.
void SharedChromium::stop()
{
    // A process forked from the test program's has nothing of its own to stop.
    if (::getpid() != Owner)
        return;
    if (ToBrowser >= 0)
        ::close(ToBrowser);
    if (FromBrowser >= 0)
        ::close(FromBrowser);
    ToBrowser = FromBrowser = -1;
    if (Pid > 0)
    {
        // With its pipe closed the browser shuts down by itself. It is
        // reaped only after its group (its helpers, which may outlive it for
        // a moment, writing to the profile) was stopped, so that the group's
        // number is still its own then.
        bool ended = false;
        // Waits up to 250 * 20 ms = 5 seconds for the browser to end by itself. WNOWAIT leaves it
        // unreaped, and since WNOHANG also returns 0 when nothing has ended, si_pid has to be
        // checked as well.
        for (int i = 0; i < 250 && !ended; ++i)
        {
            siginfo_t info{};
            ended =
                ::waitid(P_PID, static_cast<id_t>(Pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == Pid;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(-Pid, SIGKILL);
        ::waitpid(Pid, nullptr, 0);
        Pid = -1;
    }
    if (!Folder.empty())
    {
        std::error_code failed;
        // Tries for about a second, as files may still appear while the last helpers go away. The
        // error code keeps remove_all from throwing.
        for (int i = 0; i < 50 && (std::filesystem::remove_all(Folder, failed), std::filesystem::exists(Folder)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Folder.clear();
    }
}

// Gives the next message, without its closing null byte, from what was read before or from the
// pipe. False means that the deadline passed, or that the pipe failed or closed. A message already
// complete in Pending is given even after the deadline.
bool SharedChromium::nextMessage(std::chrono::steady_clock::time_point deadline, std::string& message)
{
    char buffer[65536];
    for (;;)
    {
        const size_t end = Pending.find('\0');
        if (end != std::string::npos)
        {
            message = Pending.substr(0, end);
            // What follows the null byte stays for the next call, as one read may bring several
            // messages or part of one.
            Pending.erase(0, end + 1);
            // Done here, where all messages pass, so that console lines are kept whether call() or
            // awaitEvent() is reading.
            keepConsoleMessage(message);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{FromBrowser, POLLIN, 0};
        if (FromBrowser < 0 || left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            return false;
        const ssize_t count = ::read(FromBrowser, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        Pending.append(buffer, static_cast<size_t>(count));
    }
}

// Sends one command and returns the whole answer, or an empty string with problem set; on success
// problem is left as it was. params must be finished JSON, as it is pasted in unchanged. An empty
// session addresses the browser itself instead of a page.
std::string SharedChromium::call(const std::string& method, const std::string& params, const std::string& session,
                                 std::chrono::steady_clock::time_point deadline, std::string& problem)
{
    const int id = NextId++;
    std::string command = "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\",\"params\":" + params;
    if (!session.empty())
        command += ",\"sessionId\":\"" + session + "\"";
    command += "}";
    // The protocol ends a message on the pipe with a null byte.
    command += '\0';
    if (!sharedchromium::writeAll(ToBrowser, command))
    {
        problem = method + ": the browser's pipe closed";
        return {};
    }
    // Answers carry the command's id as their first member; events carry none.
    const std::string answerStart = "{\"id\":" + std::to_string(id) + ",";
    for (std::string message; nextMessage(deadline, message);)
    {
        // The comma in answerStart matters: without it id 7 would also match the answer to 70.
        // Events that come first are kept for awaitEvent(), while a late answer to an earlier
        // command is dropped.
        if (message.rfind(answerStart, 0) != 0)
        {
            if (message.rfind("{\"method\":", 0) == 0)
                Events.push_back(message);
            continue;
        }
        if (sharedchromium::hasMember(message, "error"))
        {
            problem = method + " failed: " + message;
            return {};
        }
        return message;
    }
    problem = method + ": no answer from the browser in time";
    return {};
}

// Adds one line to Console for a message of the session being listened to. A console call of type
// "log" whose first string value is "hi" becomes "Runtime.consoleAPICalled type=log value=hi".
// Members that are missing or not strings are left out, so a number shows through its description.
void SharedChromium::keepConsoleMessage(const std::string& message)
{
    if (ConsoleSession.empty() || message.find("\"sessionId\":\"" + ConsoleSession + "\"") == std::string::npos)
        return;
    // The event and the members that tell its message.
    static const struct
    {
        const char* event;
        const char* members[3];
    } kinds[] = {
        {"Runtime.consoleAPICalled", {"type", "value", "description"}},
        {"Runtime.exceptionThrown", {"text", "description", "url"}},
        {"Log.entryAdded", {"level", "text", "url"}},
    };
    for (const auto& kind : kinds)
    {
        // The event's name must open the message, so the same words inside a page's own text do
        // not count.
        if (message.rfind(std::string("{\"method\":\"") + kind.event + "\"", 0) != 0)
            continue;
        std::string line = kind.event;
        for (const char* member : kind.members)
            if (std::string value; sharedchromium::stringMember(message, member, value))
                line += std::string(" ") + member + "=" + value;
        Console += line + "\n";
    }
}

// Loads one page from start to finish; page.problem is empty when all went well.
SharedChromium::SPage SharedChromium::open(const std::string& address, int width, int height, int virtualTimeMs,
                                           const std::string& picturePath, bool withConsole)
{
    // One limit for the whole page, shared by all the commands and waits below, not 90 seconds for
    // each.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    SPage page;
    // A browser that ended by itself starts afresh.
    siginfo_t ended{};
    // WNOWAIT again leaves the ended process for stop() to reap, which still needs its number for
    // the group.
    if (Pid > 0 && ::waitid(P_PID, static_cast<id_t>(Pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        ended.si_pid == Pid)
        stop();
    if (Pid <= 0 && !start())
    {
        page.problem = std::string("cannot start ") + sharedchromium::browserPath;
        return page;
    }
    std::string context;
    std::string target;
    std::string session;
    // A context of its own keeps cookies and storage of one page from reaching the next in the
    // same browser.
    const std::string madeContext =
        call("Target.createBrowserContext", "{\"disposeOnDetach\":true}", {}, deadline, page.problem);
    if (!sharedchromium::stringMember(madeContext, "browserContextId", context))
    {
        page.problem += "\nno browser context: " + madeContext;
        return page;
    }
    const std::string madeTarget =
        call("Target.createTarget",
             "{\"url\":\"about:blank\",\"newWindow\":true,\"width\":" + std::to_string(width) + ",\"height\":" +
                 std::to_string(height) + ",\"browserContextId\":" + sharedchromium::quoted(context) + "}",
             {}, deadline, page.problem);
    if (sharedchromium::stringMember(madeTarget, "targetId", target))
    {
        const std::string attached =
            call("Target.attachToTarget", "{\"targetId\":" + sharedchromium::quoted(target) + ",\"flatten\":true}", {},
                 deadline, page.problem);
        // show() returns a whole new page, so its problem replaces the one passed to the calls
        // above.
        if (sharedchromium::stringMember(attached, "sessionId", session))
            page = show(session, address, width, height, virtualTimeMs, picturePath, withConsole, deadline);
        // Closing and disposing report into strings of their own, so a failure there does not
        // spoil a page that was read well.
        std::string closing;
        call("Target.closeTarget", "{\"targetId\":" + sharedchromium::quoted(target) + "}", {}, deadline, closing);
    }
    std::string disposing;
    call("Target.disposeBrowserContext", "{\"browserContextId\":" + sharedchromium::quoted(context) + "}", {}, deadline,
         disposing);
    // The closed page's events no page waits for.
    Events.clear();
    // A browser that failed a page starts afresh for the next, whatever
    // state the failure left it in.
    if (!page.problem.empty())
    {
        // Read before stop(), which deletes the folder. Of a long file the last 4000 bytes are
        // kept: with 10000 the text starts at 6000.
        std::ifstream errors(Folder + "/chromium-errors.txt");
        const std::string said((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
        page.problem += "\nthe browser's messages:\n" + said.substr(said.size() > 4000 ? said.size() - 4000 : 0);
        stop();
    }
    return page;
}

// Switches on the page's events, and the console's if wanted, before read() navigates. Without
// Page.enable the load event that read() waits for would not be sent.
SharedChromium::SPage SharedChromium::show(const std::string& session, const std::string& address, int width,
                                           int height, int virtualTimeMs, const std::string& picturePath,
                                           bool withConsole, std::chrono::steady_clock::time_point deadline)
{
    SPage page;
    if (call("Page.enable", "{}", session, deadline, page.problem).empty())
        return page;
    if (withConsole)
    {
        // Kept until the page is read back: what it says while it loads and
        // while its timers run.
        ConsoleSession = session;
        // Set up before the two enable commands, as messages may come in while their answers are
        // awaited.
        Console.clear();
        const bool listening = !call("Runtime.enable", "{}", session, deadline, page.problem).empty() &&
                               !call("Log.enable", "{}", session, deadline, page.problem).empty();
        if (!listening)
        {
            ConsoleSession.clear();
            return page;
        }
    }
    page = read(session, address, width, height, virtualTimeMs, picturePath, deadline);
    if (withConsole)
    {
        // Copied even if read() failed, so that the console can help explain the problem.
        page.console = Console;
        ConsoleSession.clear();
    }
    return page;
}

// Sets the size, navigates, waits for the load and the timers, then takes the DOM and the picture,
// in that order. The first step that fails ends it, and the page returned holds what was read
// until then.
SharedChromium::SPage SharedChromium::read(const std::string& session, const std::string& address, int width,
                                           int height, int virtualTimeMs, const std::string& picturePath,
                                           std::chrono::steady_clock::time_point deadline)
{
    SPage page;
    // The page's view is the whole window, as a picture of it is.
    if (call("Emulation.setDeviceMetricsOverride",
             "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) +
                 ",\"deviceScaleFactor\":1,\"mobile\":false}",
             session, deadline, page.problem)
            .empty())
        return page;
    // Drops events from before the navigation, so that an earlier load is not taken for this
    // page's. Those arriving while call() waits for the answer to Page.navigate are kept and found
    // by awaitEvent().
    Events.clear();
    if (call("Page.navigate", "{\"url\":" + sharedchromium::quoted(address) + "}", session, deadline, page.problem)
            .empty())
        return page;
    // Once the page has loaded (its media too, in real time), its timers run
    // for the budget of virtual time, which goes by at once when nothing
    // else happens, as with --virtual-time-budget.
    if (!awaitEvent(session, "Page.loadEventFired", deadline))
    {
        page.problem = "the page did not load in time";
        return page;
    }
    if (virtualTimeMs > 0)
    {
        if (call("Emulation.setVirtualTimePolicy",
                 "{\"policy\":\"pauseIfNetworkFetchesPending\",\"budget\":" + std::to_string(virtualTimeMs) + "}",
                 session, deadline, page.problem)
                .empty())
            return page;
        // The budget is virtual milliseconds; the wait for its end is still bound by the real
        // deadline.
        if (!awaitEvent(session, "Emulation.virtualTimeBudgetExpired", deadline))
        {
            page.problem = "the page's timers did not run out their time in time";
            return page;
        }
    }
    const std::string evaluated =
        call("Runtime.evaluate",
             "{\"expression\":" + sharedchromium::quoted(sharedchromium::domExpression) + ",\"returnByValue\":true}",
             session, deadline, page.problem);
    if (!sharedchromium::stringMember(evaluated, "value", page.dom))
    {
        page.problem += "\nno DOM: " + evaluated.substr(0, 2000);
        return page;
    }
    page.dom += "\n";
    // Without a path no picture is wanted, and the page is complete with its DOM.
    if (picturePath.empty())
        return page;
    const std::string captured =
        call("Page.captureScreenshot", "{\"format\":\"png\"}", session, deadline, page.problem);
    std::string data;
    if (!sharedchromium::stringMember(captured, "data", data))
    {
        page.problem += "\nno picture";
        return page;
    }
    std::ofstream(picturePath, std::ios::binary) << sharedchromium::fromBase64(data);
    return page;
}

// Looks through the events already kept, then reads on until the wanted one comes. False means
// that the deadline passed or the pipe ended.
bool SharedChromium::awaitEvent(const std::string& session, const std::string& method,
                                std::chrono::steady_clock::time_point deadline)
{
    const std::string start = "{\"method\":\"" + method + "\"";
    const std::string ofSession = "\"sessionId\":\"" + session + "\"";
    auto isAwaited = [&](const std::string& event)
    { return event.rfind(start, 0) == 0 && event.find(ofSession) != std::string::npos; };
    const auto found = std::find_if(Events.begin(), Events.end(), isAwaited);
    if (found != Events.end())
    {
        // The event found and those before it are used up; later ones stay for the next wait. With
        // A, B, C kept and B awaited, C remains.
        Events.erase(Events.begin(), found + 1);
        return true;
    }
    // None of the kept events matched, so they are dropped before new ones are gathered.
    Events.clear();
    for (std::string message; nextMessage(deadline, message);)
        if (isAwaited(message))
            return true;
        else if (message.rfind("{\"method\":", 0) == 0)
            Events.push_back(message);
    return false;
}
} // namespace chromiumtest
