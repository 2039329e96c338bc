#include "app/crash/CrashHandler.h"

#include "app/crash/CrashReportText.h"
#include "core/files/FileHelpers.h"
#include "core/text/UiTexts.h"
#include "core/platform/kemSystemFiles.h"
#include "core/platform/kemThreadStart.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <typeinfo>
#include <ucontext.h>
#include <unistd.h>

extern char** environ;

namespace kem::app
{
namespace
{
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr int backtraceFrames = 64;
// How long the backtrace and the start of the message may take before the
// process is ended anyway.
constexpr unsigned backtraceTimeLimitSeconds = 5;

// Everything the handler needs, ready before a crash: it may not allocate.
struct SCrashHandlerState
{
    const bool* endQuietly = nullptr;
    bool showMessageWindow = false;
    char reportFolder[1024] = {};
    std::uintptr_t stackLimit = 0;
    // The message program starts with no signal blocked and every signal's
    // default action, whatever the handler has blocked or the program
    // ignores, so that it ends when the session or the user ends it.
    posix_spawnattr_t spawnAttributes{};
    bool spawnAttributesReady = false;
    // The information goes to the message program through a pipe as its
    // standard input, so that it is shown even when no report file could
    // be written. Both ends close on exec; the child's copy is its own.
    int informationPipe[2] = {-1, -1};
    posix_spawn_file_actions_t spawnFiles{};
    bool spawnFilesReady = false;
};
SCrashHandlerState state;

bool writeAll(int fd, const char* text, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(fd, text, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void appendTwoDigits(CrashText& out, long value)
{
    if (value < 10)
        out.append("0");
    out.appendDecimal(value);
}

// "<folder>/crash-YYYYMMDD-HHMMSS-<pid>.txt" in UTC; the C library's time
// conversion may lock, so the date is worked out here.
void composeReportPath(CrashText& out)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long seconds = now.tv_sec;
    long long days = seconds / 86400;
    const long secondOfDay = static_cast<long>(seconds % 86400);
    // Days since 1970-01-01 to a civil date (proleptic Gregorian).
    days += 719468;
    const long long era = days / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const long day = static_cast<long>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const long month = static_cast<long>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    out.append(state.reportFolder).append("/crash-").appendDecimal(year);
    appendTwoDigits(out, month);
    appendTwoDigits(out, day);
    out.append("-");
    appendTwoDigits(out, secondOfDay / 3600);
    appendTwoDigits(out, secondOfDay / 60 % 60);
    appendTwoDigits(out, secondOfDay % 60);
    out.append("-").appendDecimal(::getpid()).append(".txt");
}

void readMachineState(const void* context, SCrashFacts& facts, std::uintptr_t& stackPointer)
{
    const auto* machine = static_cast<const ucontext_t*>(context);
    if (!machine)
        return;
#if defined(__x86_64__)
    facts.instructionAddress = static_cast<std::uintptr_t>(machine->uc_mcontext.gregs[REG_RIP]);
    stackPointer = static_cast<std::uintptr_t>(machine->uc_mcontext.gregs[REG_RSP]);
    // The page-fault error code: bit 1 is set for a write. A signal sent by
    // kill leaves an older fault's code there.
    if (facts.signal == SIGSEGV && isRaisedByFault(facts.code))
        facts.writeAccess = (machine->uc_mcontext.gregs[REG_ERR] & 2) != 0 ? 1 : 0;
#elif defined(__aarch64__)
    facts.instructionAddress = static_cast<std::uintptr_t>(machine->uc_mcontext.pc);
    stackPointer = static_cast<std::uintptr_t>(machine->uc_mcontext.sp);
#else
    (void)stackPointer;
#endif
}

// The message in a fresh start of this program, which shows it in a window
// of the toolkit: the toolkit cannot be used from here, and the damaged
// process must not run on. Only the path is on its command line, which
// every local user may read; the report is private, and the information
// comes through the pipe. Not waited for.
void spawnMessageWindow(const char* reportPath, const CrashText& information)
{
    if (state.spawnFilesReady)
    {
        // Far less than a pipe holds: the write does not wait for a reader.
        writeAll(state.informationPipe[1], information.c_str(), information.size());
        writeAll(state.informationPipe[1], crashReportBacktraceTitle.data(), crashReportBacktraceTitle.size());
    }
    char argument[] = "--show-crash-report";
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, argument, const_cast<char*>(reportPath), nullptr};
    pid_t child = 0;
    // posix_spawn is not on POSIX's list of async-signal-safe functions, but
    // glibc's does not allocate: it maps the child's stack and clones.
    ::posix_spawn(&child, program, state.spawnFilesReady ? &state.spawnFiles : nullptr,
                  state.spawnAttributesReady ? &state.spawnAttributes : nullptr, arguments, environ);
}

// A hang in the backtrace or the spawn (a lock the crashed code held) ends
// the process as the crash would have.
void onBacktraceTimeUp(int)
{
    ::_exit(1);
}

// From here the process ends when the time is up: the alarm's signal, which
// the crash handler blocks, is let through on this thread.
void armBacktraceTimeLimit()
{
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    ::pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);
    ::alarm(backtraceTimeLimitSeconds);
}

// Writes the report, tells the user and ends the process; the signal
// handler's part, so it may not allocate.
[[noreturn]] void reportCrashAndEnd(const SCrashFacts& facts)
{
    if (state.endQuietly && *state.endQuietly)
        ::_exit(1);

    static CrashText information;
    composeCrashInformation(information, kem::texts::sAppRegKeyVersionReal, facts);

    static CrashText reportPath;
    int fd = -1;
    if (state.reportFolder[0])
    {
        composeReportPath(reportPath);
        fd = ::open(reportPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    bool saved = false;
    if (fd >= 0)
    {
        saved = writeAll(fd, information.c_str(), information.size()) &&
                writeAll(fd, crashReportBacktraceTitle.data(), crashReportBacktraceTitle.size());
        // The unwinder may take a lock; what the user needs is written.
        armBacktraceTimeLimit();
        void* frames[backtraceFrames];
        const int count = ::backtrace(frames, backtraceFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    const char* savedAs = saved ? reportPath.c_str() : "";

    static CrashText message;
    message.append(crashCaption).append("\n");
    composeCrashMessage(message, information.c_str(), savedAs);
    writeAll(STDERR_FILENO, message.c_str(), message.size());

    if (state.showMessageWindow)
        spawnMessageWindow(savedAs, information);
    ::_exit(1);
}

void onCrashSignal(int signal, siginfo_t* info, void* context)
{
    SCrashFacts facts;
    facts.signal = signal;
    facts.code = info ? info->si_code : 0;
    // For kill and raise the same place holds the sender's process id.
    if (info && isRaisedByFault(facts.code))
        facts.dataAddress = reinterpret_cast<std::uintptr_t>(info->si_addr);
    std::uintptr_t stackPointer = 0;
    readMachineState(context, facts, stackPointer);
    if (signal == SIGSEGV && isRaisedByFault(facts.code))
        facts.stackOverflow = isStackOverflowFault(facts.dataAddress, stackPointer, state.stackLimit);
    reportCrashAndEnd(facts);
}

// "<type>: <what it says>" of the exception being handled, or what is known
// of it.
void describeCurrentException(CrashText& out)
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
    {
        out.append("none (std::terminate was called without one)");
        return;
    }
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    out.append(readable ? readable.get() : type->name());
    try
    {
        throw;
    }
    catch (const std::exception& exception)
    {
        out.append(": ").append(exception.what());
    }
    catch (...)
    {
    }
}

[[noreturn]] void onTerminate()
{
    static CrashText description;
    describeCurrentException(description);
    SCrashFacts facts;
    facts.exception = description.c_str();
    reportCrashAndEnd(facts);
}

void prepareInformationPipe()
{
    if (state.spawnFilesReady || ::pipe2(state.informationPipe, O_CLOEXEC) != 0)
        return;
    // dup2 leaves the child's standard input open across the exec.
    state.spawnFilesReady =
        ::posix_spawn_file_actions_init(&state.spawnFiles) == 0 &&
        ::posix_spawn_file_actions_adddup2(&state.spawnFiles, state.informationPipe[0], STDIN_FILENO) == 0;
}

void prepareSpawnAttributes()
{
    if (state.spawnAttributesReady || ::posix_spawnattr_init(&state.spawnAttributes) != 0)
        return;
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    state.spawnAttributesReady =
        ::posix_spawnattr_setsigmask(&state.spawnAttributes, &none) == 0 &&
        ::posix_spawnattr_setsigdefault(&state.spawnAttributes, &all) == 0 &&
        ::posix_spawnattr_setflags(&state.spawnAttributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
}

// The lowest address the calling thread's stack may grow to, or 0.
std::uintptr_t stackLimitOfThisThread()
{
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) != 0)
        return 0;
    void* low = nullptr;
    std::size_t size = 0;
    const bool known = ::pthread_attr_getstack(&attributes, &low, &size) == 0;
    ::pthread_attr_destroy(&attributes);
    return known ? reinterpret_cast<std::uintptr_t>(low) : 0;
}

void prepareReportFolder()
{
    state.reportFolder[0] = 0;
    const core::stringw base = core::getXdgBaseFolder("XDG_STATE_HOME", ".local/state", true);
    if (base.empty())
        return;
    core::stringw folder = base;
    folder += u"/quillfold";
    core::stringc system;
    if (!platform::toSystemPath(folder, system) || system.size() + 1 > sizeof(state.reportFolder))
        return;
    if (::mkdir(system.c_str(), 0700) != 0 && errno != EEXIST)
        return;
    // A folder of someone else's, or a link, would leak the report.
    const int fd = ::open(system.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info
    {
    };
    bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    if (ok && (info.st_mode & 077) != 0)
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (ok)
        std::memcpy(state.reportFolder, system.c_str(), system.size() + 1);
}
} // namespace

void reportUncaughtException()
{
    onTerminate();
}

void installCrashHandler(const SCrashHandlerOptions& options)
{
    state.endQuietly = options.endQuietly;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    state.showMessageWindow = options.showMessageWindow && ((display && *display) || (wayland && *wayland));
    state.stackLimit = stackLimitOfThisThread();
    prepareReportFolder();
    prepareSpawnAttributes();
    if (state.showMessageWindow)
        prepareInformationPipe();
    std::set_terminate(onTerminate);

    // The first backtrace loads the unwinder, which must not happen in the
    // handler.
    void* frame[1];
    ::backtrace(frame, 1);

    // Kept until the process ends; the threads the program starts get
    // theirs from platform::startThread.
    static const platform::ThreadSignalStack mainThreadSignalStack;

    struct sigaction action
    {
    };
    action.sa_sigaction = onCrashSignal;
    // A fault inside the handler ends the process by the default action.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigfillset(&action.sa_mask);
    for (int signal : crashSignals)
        ::sigaction(signal, &action, nullptr);

    struct sigaction timeUp
    {
    };
    timeUp.sa_handler = onBacktraceTimeUp;
    timeUp.sa_flags = SA_ONSTACK;
    sigfillset(&timeUp.sa_mask);
    ::sigaction(SIGALRM, &timeUp, nullptr);
}
} // namespace kem::app
