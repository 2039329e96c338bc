/*
 * Lets a child process crash in each of several ways and checks what the crash handler leaves
 * behind: the exit code, the text on standard error and one private report file. A table pairs
 * each crashing function with the name and the line its report must hold. The child writes the
 * report into the fixture's state folder, where the parent reads it and also passes its path to
 * the function that makes the user's message. The other tests call the message, naming, composing
 * and stack overflow functions directly, without a crash.
 */
#include "app/crash/CrashMessageApp.h"
#include "app/mainwindow/KemEditApp.h"
#include "app/crash/CrashHandler.h"
#include "app/crash/CrashReportText.h"
#include "CrashReportFolderTest.h"
#include "core/platform/kemThreadStart.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace crashreporttest
{
namespace
{
namespace fs = std::filesystem;
using kem::app::crashName;

// Volatile, so the compiler must read it at each level and cannot assume that the recursion has no
// end.
volatile bool keepRecursing = true;

int recurseWithoutEnd(int depth)
{
    // Volatile storage that is really written, so each level uses up at least 512 bytes of stack.
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (!keepRecursing)
        return frame[0];
    // The addition after the call leaves work for the way back, which keeps the recursion from
    // being turned into a loop that needs no stack.
    return recurseWithoutEnd(depth + 1) + frame[0];
}

// Called first in each crashing function, and so in the child process: the test process keeps its
// own signal handling.
void installQuietly()
{
    kem::app::SCrashHandlerOptions options;
    options.showMessageWindow = false;
    kem::app::installCrashHandler(options);
}

[[noreturn]] void writeToLowAddress()
{
    installQuietly();
    // Not the null pointer itself, which the sanitizer would catch first.
    volatile int* where = reinterpret_cast<volatile int*>(std::uintptr_t{16});
    *where = 1;
    // Reached only if the write did not fault. An abort does not count as "Access Violation", so
    // the case fails then.
    std::abort();
}

[[noreturn]] void readFromLowAddress()
{
    installQuietly();
    volatile int* where = reinterpret_cast<volatile int*>(std::uintptr_t{16});
    // The read happens while the argument is evaluated, so exit is not entered when it faults.
    std::exit(*where);
}

[[noreturn]] void overflowTheStack()
{
    installQuietly();
    std::exit(recurseWithoutEnd(0));
}

// A thread of the program's own has a stack of its own to run out of.
[[noreturn]] void overflowTheStackOfAThread()
{
    installQuietly();
    kem::platform::startThread([] { std::exit(recurseWithoutEnd(0)); }).join();
    std::abort();
}

// Not a fault: the sender's process id stands where a fault's address would.
[[noreturn]] void sendSegvWithKill()
{
    installQuietly();
    ::kill(::getpid(), SIGSEGV);
    std::abort();
}

// Thrown on a second thread because GoogleTest itself catches what leaves a death test's statement
// on the first one.
[[noreturn]] void throwWhereNothingCatches()
{
    installQuietly();
    kem::platform::startThread([] { throw std::runtime_error("the project is broken"); }).join();
    std::abort();
}

// Where the toolkit's outermost catch sends what its event handlers let
// through.
[[noreturn]] void throwThroughTheToolkit()
{
    installQuietly();
    // Makes this object the one wxTheApp returns below, without starting the toolkit or an event
    // loop.
    wxApp::SetInstance(new KemEditApp);
    try
    {
        throw std::length_error("the project is broken");
    }
    catch (...)
    {
        // Called inside the catch block, where the exception is still the current one and its type
        // and text can be found out.
        wxTheApp->OnUnhandledException();
    }
    // The toolkit's own end.
    std::exit(255);
}

struct SCrashCase
{
    // The case's name in the test's name.
    const char* title;
    // Runs in the child process and must not return.
    void (*crash)();
    const char* name;
    // Searched for anywhere in the report and in the message; it may span several lines, as it
    // does for ExceptionNobodyCatches.
    const char* reportedLine;
};

// The address 16 that the first two functions touch is expected as 0x0000000000000010.
// SegvSentByKill has the same signal but no access, so its address must be zero.
const SCrashCase crashCases[] = {
    {"WriteToALowAddress", writeToLowAddress, "Access Violation",
     "AVinfo (available): access mode:write, adress of data:0x0000000000000010"},
    {"ReadFromALowAddress", readFromLowAddress, "Access Violation",
     "AVinfo (available): access mode:read, adress of data:0x0000000000000010"},
    {"StackOverflow", overflowTheStack, "Stack overflow", "Exception: Stack overflow"},
    {"StackOverflowOnAnotherThread", overflowTheStackOfAThread, "Stack overflow", "Exception: Stack overflow"},
    {"SegvSentByKill", sendSegvWithKill, "Access Violation",
     "AVinfo (not available): access mode:unavailable, adress of data:0x0000000000000000"},
    {"ExceptionNobodyCatches", throwWhereNothingCatches, "none",
     "AVinfo (not available): access mode:unavailable, adress of data:0x0000000000000000\n"
     "exception: std::runtime_error: the project is broken\n"},
    {"ExceptionTheToolkitsEventHandlersLetThrough", throwThroughTheToolkit, "none",
     "exception: std::length_error: the project is broken\n"},
};

// One case per kind of crash, so a kind that breaks hides none of the others.
class CrashReportDeathTest : public crashtest::CrashReportFolderTest,
                             public ::testing::WithParamInterface<SCrashCase>
{
};
} // namespace

TEST_P(CrashReportDeathTest, ACrashEndsWithCodeOneAndAPrivateReportNamedInTheMessage)
{
    const SCrashCase& crashCase = GetParam();
    const std::string name = crashCase.name;
    // The crash and its handler run in the child, whose standard error is matched against the
    // pattern. The report file stays behind for the checks that follow.
    EXPECT_EXIT(crashCase.crash(), ::testing::ExitedWithCode(1),
                "Exception: " + name + "(.|\n)*saved as " + reportFolder() + "/crash-[0-9-]+\\.txt");

    const std::vector<fs::path> found = reports();
    // The folder is new for each test, so a second file could only come from this same crash.
    // Fatal, because found[0] is used from here on.
    ASSERT_EQ(found.size(), 1u);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(found[0].c_str(), &info), 0);
    // st_mode also holds the file type; the mask leaves the permission bits. The file must be open
    // to its owner alone, and so must the folder, which needs the execute bit to be entered.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(reportFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const std::string report = filetest::readText(found[0].string());
    // The line break after the name makes the match exact: a longer name with the same beginning
    // would not pass.
    EXPECT_NE(report.find("version:3.7.1, Exception: " + name + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find(crashCase.reportedLine), std::string::npos) << report;
    EXPECT_NE(report.find("\nBacktrace:\n"), std::string::npos) << report;

    // The message window is given the report's path alone and shows its
    // information, not the backtrace.
    const std::string message = crashMessageOfReport(found[0].c_str());
    EXPECT_NE(message.find("clipboard now):\nversion:3.7.1, Exception: " + name + "\n"), std::string::npos) << message;
    EXPECT_NE(message.find(crashCase.reportedLine), std::string::npos) << message;
    EXPECT_NE(message.find("saved as " + found[0].string() + ", please"), std::string::npos) << message;
    EXPECT_EQ(message.find("Backtrace"), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CrashReportDeathTest, ::testing::ValuesIn(crashCases),
                         [](const ::testing::TestParamInfo<SCrashCase>& info) { return info.param.title; });

TEST(CrashMessage, AReportThatCannotBeReadIsSaidNotToBeSaved)
{
    const std::string message = crashMessageOfReport("/nonexistent/crash-20261216-004500-4242.txt");
    EXPECT_NE(message.find("could not be saved"), std::string::npos) << message;
    EXPECT_EQ(crashMessageOfReport("").find("saved as"), std::string::npos);
}

TEST(CrashReportText, SignalsAndCodesAreNamedAsTheTableSays)
{
    // The signal alone does not settle the name: SIGBUS gives "Datatype misalignment", "Page
    // error" or "none", depending on the code.
    const struct
    {
        int signal;
        int code;
        // Outranks the code: SIGSEGV with SEGV_MAPERR is "Access Violation" without it and "Stack
        // overflow" with it.
        bool stackOverflow;
        const char* name;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, "Access Violation"},
        {SIGSEGV, SEGV_ACCERR, false, "Access Violation"},
        {SIGSEGV, SEGV_MAPERR, true, "Stack overflow"},
        {SIGFPE, FPE_INTDIV, false, "Integer divide by zero"},
        {SIGFPE, FPE_INTOVF, false, "Integer overflow"},
        {SIGFPE, FPE_FLTDIV, false, "Float divide by zero"},
        {SIGFPE, FPE_FLTSUB, false, "Array bounds exceeded"},
        {SIGILL, ILL_ILLOPC, false, "Illegal instruction"},
        {SIGILL, ILL_PRVOPC, false, "Priv instruction"},
        {SIGBUS, BUS_ADRALN, false, "Datatype misalignment"},
        {SIGBUS, BUS_ADRERR, false, "Page error"},
        {SIGTRAP, TRAP_BRKPT, false, "Breakpoint"},
        {SIGABRT, SI_TKILL, false, "none"},
        {SIGBUS, BUS_MCEERR_AR, false, "none"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(crashName(c.signal, c.code, c.stackOverflow), c.name) << c.signal << " " << c.code;
}

TEST(CrashReportText, OnlyAnAccessViolationReportsItsAccessAtFullPointerWidth)
{
    kem::app::SCrashFacts divide;
    divide.signal = SIGFPE;
    divide.code = FPE_INTDIV;
    divide.instructionAddress = 0x7f00123456789abcULL;
    // Set to a value other than zero on purpose: the text must still show zeros, since a division
    // has no data access to report.
    divide.dataAddress = 0x7f00123456789abcULL;
    kem::app::CrashText text;
    kem::app::composeCrashInformation(text, u"3.7.1", divide);
    EXPECT_STREQ(text.c_str(), "version:3.7.1, Exception: Integer divide by zero\n"
                               "Adress: 0x7f00123456789abc\n"
                               "AVinfo (not available): access mode:unavailable, adress of data:0x0000000000000000\n"
                               "signal: 8, code: 1\n");

    // The kind of access is left at its default, so the mode is "unavailable" while the address is
    // still given, padded from 12 to 16 digits.
    kem::app::SCrashFacts unknownAccess;
    unknownAccess.signal = SIGSEGV;
    unknownAccess.code = SEGV_MAPERR;
    unknownAccess.dataAddress = 0xdeadbeef0000ULL;
    kem::app::CrashText second;
    kem::app::composeCrashInformation(second, u"3.7.1", unknownAccess);
    EXPECT_NE(std::string(second.c_str())
                  .find("AVinfo (available): access mode:unavailable, adress of data:0x0000deadbeef0000"),
              std::string::npos)
        << second.c_str();
}

TEST(CrashReportText, StackOverflowIsAFaultNearTheStackPointerOrTheStacksEnd)
{
    // The two addresses lie 0x800000 bytes (8 MiB) apart, so a fault close to one is far from the
    // other and each rule is tested by itself.
    const std::uintptr_t sp = 0x7ffd00100000;
    const std::uintptr_t limit = 0x7ffcff900000;
    EXPECT_TRUE(kem::app::isStackOverflowFault(sp - 8, sp, limit));
    EXPECT_TRUE(kem::app::isStackOverflowFault(sp + 4000, sp, 0));
    EXPECT_TRUE(kem::app::isStackOverflowFault(limit - 4096, 0, limit));
    EXPECT_FALSE(kem::app::isStackOverflowFault(16, sp, limit));
    EXPECT_FALSE(kem::app::isStackOverflowFault(0x555500001000, sp, limit));
    // Zero stands for an unknown stack pointer or limit, not for an address: 16 is close to 0 and
    // still must not count as an overflow.
    EXPECT_FALSE(kem::app::isStackOverflowFault(16, 0, 0));
}

} // namespace crashreporttest
