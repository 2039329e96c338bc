#pragma once

namespace kem::app
{
struct SCrashHandlerOptions
{
    // While the pointed-to flag is set (the session is ending), a crash ends
    // the process at once, quietly. May be null.
    const bool* endQuietly = nullptr;
    // The message is shown in a window of its own (the program started
    // again with showCrashReportArgument) when a display is named; it always
    // goes to the standard error output too.
    bool showMessageWindow = true;
};

// The program argument that makes it show a crash message instead of
// starting: "<program> --show-crash-report <report file>".
inline constexpr const char* showCrashReportArgument = "--show-crash-report";

// From now on a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, or
// an exception that nothing catches, through std::terminate) writes a report with a backtrace to a new private file
// (mode 0600) in
// "$XDG_STATE_HOME/quillfold/" (made with mode 0700), tells the user where it
// is and ends the process with exit code 1 without running anything more of
// it (no static destructors). A stack overflow of the calling thread is
// reported too: the handler runs on a stack of its own (other threads need
// platform::startThread for that). Should the
// backtrace hang, the process ends with code 1 a few seconds later (the
// handler takes SIGALRM for that; the program does not use it otherwise).
// Call once, from the
// main thread, before other threads start; later calls replace the options.
void installCrashHandler(const SCrashHandlerOptions& options);

// Reports the exception being handled as a crash and ends the process, as
// installCrashHandler's handlers do: for the toolkit's last catch of an
// exception that its event handlers let through.
[[noreturn]] void reportUncaughtException();
} // namespace kem::app
