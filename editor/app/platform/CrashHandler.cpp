#include "app/platform/CrashHandler.h"

#include "app/platform/CrashReportText.h"
#include "core/FileHelpers.h"
#include "core/UiTexts.h"
#include "core/platform/kemSystemFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

extern char** environ;

namespace kem::app
{
namespace
{
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
// Room for the handler, the backtrace's unwinder and the sanitizers' larger
// frames, beyond the overflowed stack.
constexpr std::size_t handlerStackSize = 256 * 1024;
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
};
SCrashHandlerState state;

void writeAll(int fd, const char* text, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(fd, text, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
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
    // The page-fault error code: bit 1 is set for a write.
    if (facts.signal == SIGSEGV)
        facts.writeAccess = (machine->uc_mcontext.gregs[REG_ERR] & 2) != 0 ? 1 : 0;
#elif defined(__aarch64__)
    facts.instructionAddress = static_cast<std::uintptr_t>(machine->uc_mcontext.pc);
    stackPointer = static_cast<std::uintptr_t>(machine->uc_mcontext.sp);
#else
    (void)stackPointer;
#endif
}

// The message in a fresh start of this program, which reads the report and
// shows it in the toolkit's message box: the toolkit cannot be used from
// here, and the damaged process must not run on. Only the path is on its
// command line, which every local user may read; the report is private. Not
// waited for.
void spawnMessageWindow(const char* reportPath)
{
    char argument[] = "--show-crash-report";
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, argument, const_cast<char*>(reportPath), nullptr};
    pid_t child = 0;
    // posix_spawn is not on POSIX's list of async-signal-safe functions, but
    // glibc's does not allocate: it maps the child's stack and clones.
    ::posix_spawn(&child, program, nullptr, state.spawnAttributesReady ? &state.spawnAttributes : nullptr, arguments,
                  environ);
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

void onCrashSignal(int signal, siginfo_t* info, void* context)
{
    if (state.endQuietly && *state.endQuietly)
        ::_exit(1);

    SCrashFacts facts;
    facts.signal = signal;
    facts.code = info ? info->si_code : 0;
    facts.dataAddress = info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
    std::uintptr_t stackPointer = 0;
    readMachineState(context, facts, stackPointer);
    if (signal == SIGSEGV)
        facts.stackOverflow = isStackOverflowFault(facts.dataAddress, stackPointer, state.stackLimit);

    static CrashText information;
    composeCrashInformation(information, kem::texts::sAppRegKeyVersionReal, facts);

    static CrashText reportPath;
    int fd = -1;
    if (state.reportFolder[0])
    {
        composeReportPath(reportPath);
        fd = ::open(reportPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    if (fd >= 0)
    {
        writeAll(fd, information.c_str(), information.size());
        writeAll(fd, crashReportBacktraceTitle.data(), crashReportBacktraceTitle.size());
        // The unwinder may take a lock; what the user needs is written.
        armBacktraceTimeLimit();
        void* frames[backtraceFrames];
        const int count = ::backtrace(frames, backtraceFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    const char* savedAs = fd >= 0 ? reportPath.c_str() : "";

    static CrashText message;
    message.append(crashCaption).append("\n");
    composeCrashMessage(message, information.c_str(), savedAs);
    writeAll(STDERR_FILENO, message.c_str(), message.size());

    if (state.showMessageWindow)
        spawnMessageWindow(savedAs);
    ::_exit(1);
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

void installCrashHandler(const SCrashHandlerOptions& options)
{
    state.endQuietly = options.endQuietly;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    state.showMessageWindow = options.showMessageWindow && ((display && *display) || (wayland && *wayland));
    state.stackLimit = stackLimitOfThisThread();
    prepareReportFolder();
    prepareSpawnAttributes();

    // The first backtrace loads the unwinder, which must not happen in the
    // handler.
    void* frame[1];
    ::backtrace(frame, 1);

    static void* handlerStack = nullptr;
    if (!handlerStack)
    {
        handlerStack = ::mmap(nullptr, handlerStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (handlerStack == MAP_FAILED)
            handlerStack = nullptr;
    }
    if (handlerStack)
    {
        stack_t alternate{};
        alternate.ss_sp = handlerStack;
        alternate.ss_size = handlerStackSize;
        ::sigaltstack(&alternate, nullptr);
    }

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
