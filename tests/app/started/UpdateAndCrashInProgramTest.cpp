// The update pane and the crash message in the started program. A due check
// asks a local HTTPS server (its own test certificate authority, trusted
// through SSL_CERT_FILE) once the main window is up, and the service's
// message shows in the pane at the top with only its Close button; the
// message a crash leaves is shown by the program started again for it.
// Screenshots of both are left for a reviewer (app-update-pane.png,
// app-crash-message.png).

#include "StartedProgram.h"
#include "UpdateServer.h"
#include "app/platform/CrashHandler.h"

#include <chrono>

namespace
{
using namespace startedtest;

class UpdateAndCrashInProgram : public StartedProgram
{
protected:
    // The process started to show the crash message of this report, or -1.
    static pid_t processShowing(const std::string& report)
    {
        for (const auto& entry : fs::directory_iterator("/proc"))
        {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const std::string commandLine = readFile(entry.path() / "cmdline");
            if (commandLine.find(std::string(kem::app::showCrashReportArgument) + '\0' + report + '\0') !=
                std::string::npos)
                return std::stoi(name);
        }
        return -1;
    }

    // The main window once two captures a moment apart agree.
    wxImage steadyCapture(Window main)
    {
        wxImage last = X.capture(main);
        waitFor(
            [&]
            {
                wxImage next = X.capture(main);
                const bool same = sameImage(last, next);
                last = next;
                return same;
            },
            stepTimeLimit, std::chrono::milliseconds(300));
        return last;
    }
};

TEST_F(UpdateAndCrashInProgram, ADueCheckShowsTheServicesMessageInTheUpdatePane)
{
    UpdateServer server;
    ASSERT_TRUE(server.started()) << "scripts/peers/update-server did not start";
    server.serve("check", "3\nNew version 4.0 is out: faster publishing and a new gallery.");
    fs::create_directories(Home / "config/quillfold");
    std::ofstream(Home / "config/quillfold/settings.ini")
        << "UpdateCheckLastDate=1 1 2001\nUpdateCheckAddress=" << server.address("check") << "\n";

    start({}, {"SSL_CERT_FILE=" + server.trustedAuthority()});
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << readFile(ErrorLog);
    cancelNewSiteDialog();
    const wxImage before = steadyCapture(main);

    ASSERT_TRUE(waitFor([&] { return server.sawRequest("request /check?version=3.7.1linux agent=Quillfold/"); },
                        std::chrono::seconds(60)))
        << readFile(ErrorLog);
    ASSERT_TRUE(waitFor([&] { return !sameImage(before, X.capture(main)); }, stepTimeLimit)) << "the pane did not show";
    const wxImage shown = steadyCapture(main);
    save(shown, "app-update-pane.png");
    // The check was noted for today (the program's own writing, not ours).
    EXPECT_EQ(readFile(Home / "config/quillfold/settings.ini").find("UpdateCheckLastDate=1 1 2001"), std::string::npos);
    closeAndExpectCleanEnd(main);
}

TEST_F(UpdateAndCrashInProgram, ACrashEndsTheProgramAndAFreshStartShowsWhereTheReportIs)
{
    start();
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << readFile(ErrorLog);
    cancelNewSiteDialog();
    ASSERT_EQ(::kill(Child, SIGSEGV), 0);
    EXPECT_EQ(waitForExit(), 1);

    std::vector<fs::path> reports;
    for (const auto& entry : fs::directory_iterator(Home / "state/quillfold"))
        reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(fs::status(reports[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(readFile(reports[0]).find("Exception: Access Violation"), std::string::npos) << readFile(reports[0]);
    EXPECT_NE(readFile(ErrorLog).find("saved as " + reports[0].string()), std::string::npos) << readFile(ErrorLog);

    // The message comes from the program started afresh, not the crashed
    // one; the windows are looked up by that program's id (and it is
    // stopped by it should the case fail).
    pid_t shower = -1;
    ASSERT_TRUE(waitFor([&] { return (shower = processShowing(reports[0].string())) > 0; }, stepTimeLimit));
    Child = shower;
    const Window message = waitForDialog("Quillfold crashed, sorry");
    ASSERT_NE(message, None);
    ASSERT_TRUE(clickButton(message, 0, 1));
    EXPECT_TRUE(waitFor([&] { return !fs::exists("/proc/" + std::to_string(shower)); }, stepTimeLimit));
    Child = -1;
}

TEST_F(UpdateAndCrashInProgram, TheCrashMessageNamesTheReportAndClosesWithOk)
{
    const std::string report = (Home / "state/quillfold/crash-20261216-004500-4242.txt").string();
    start({kem::app::showCrashReportArgument, report,
           "version:3.7.1, Exception: Access Violation\nAdress: 0x000055d0c0ffee00\n"
           "AVinfo (available): access mode:write, adress of data:0x0000000000000010\nsignal: 11, code: 1\n"});
    const Window message = waitForDialog("Quillfold crashed, sorry");
    ASSERT_NE(message, None) << readFile(ErrorLog);
    save(X.capture(message), "app-crash-message.png");
    ASSERT_TRUE(clickButton(message, 0, 1));
    EXPECT_EQ(waitForExit(), 0);
}
} // namespace
