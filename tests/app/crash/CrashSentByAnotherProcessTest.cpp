// A SIGSEGV that another process sends (kill, sigqueue, tgkill) is no fault
// of the program's: its report must not speak of an access, in the saved
// report and in the message the user is shown.

#include "app/crash/CrashHandler.h"
#include "app/crash/CrashMessageApp.h"
#include "CrashReportFolderTest.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace crashsentbyanotherprocesstest
{
namespace
{
namespace fs = std::filesystem;

enum class ESending
{
    Kill,
    Queue,
    ThreadKill,
};

// In a helper process of its own, which sends SIGSEGV to this one and ends;
// this process waits for the signal, whose handler ends it.
[[noreturn]] void receiveSegvFromAnotherProcess(ESending sending)
{
    kem::app::SCrashHandlerOptions options;
    options.showMessageWindow = false;
    kem::app::installCrashHandler(options);
    const pid_t receiver = ::getpid();
    if (::fork() == 0)
    {
        switch (sending)
        {
        case ESending::Kill:
            ::kill(receiver, SIGSEGV);
            break;
        case ESending::Queue:
            ::sigqueue(receiver, SIGSEGV, sigval{});
            break;
        case ESending::ThreadKill:
            ::syscall(SYS_tgkill, receiver, receiver, SIGSEGV);
            break;
        }
        ::_exit(0);
    }
    for (;;)
        ::pause();
}

struct SSendingCase
{
    const char* title;
    ESending sending;
    // si_code as the kernel gives it.
    const char* codeLine;
};

const SSendingCase sendingCases[] = {
    {"kill (SI_USER)", ESending::Kill, "signal: 11, code: 0\n"},
    {"sigqueue (SI_QUEUE)", ESending::Queue, "signal: 11, code: -1\n"},
    {"tgkill (SI_TKILL)", ESending::ThreadKill, "signal: 11, code: -6\n"},
};

class CrashSentByAnotherProcessDeathTest : public crashtest::CrashReportFolderTest
{
};
} // namespace

TEST_F(CrashSentByAnotherProcessDeathTest, TheReportAndTheMessageSayNoAccessIsKnown)
{
    const std::string unavailable =
        "AVinfo (not available): access mode:unavailable, adress of data:0x0000000000000000";
    for (const SSendingCase& sendingCase : sendingCases)
    {
        SCOPED_TRACE(sendingCase.title);
        fs::remove_all(reportFolder());
        EXPECT_EXIT(receiveSegvFromAnotherProcess(sendingCase.sending), ::testing::ExitedWithCode(1),
                    "Exception: Access Violation\nAdress: 0x[0-9a-f]+\nAVinfo \\(not available\\): access "
                    "mode:unavailable, adress of data:0x0+\n");
        const std::vector<fs::path> found = reports();
        ASSERT_EQ(found.size(), 1u);
        const std::string report = filetest::readText(found[0].string());
        EXPECT_NE(report.find(unavailable + "\n" + sendingCase.codeLine), std::string::npos) << report;
        EXPECT_EQ(report.find("AVinfo (available)"), std::string::npos) << report;

        const std::string message = crashMessageOfReport(found[0].c_str());
        EXPECT_NE(message.find(unavailable + "\n" + sendingCase.codeLine), std::string::npos) << message;
        EXPECT_EQ(message.find("AVinfo (available)"), std::string::npos) << message;
    }
}
} // namespace crashsentbyanotherprocesstest
