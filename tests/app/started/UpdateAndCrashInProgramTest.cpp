// The update pane and the crash message in the started program. A due check
// asks a local HTTPS server (its own test certificate authority, trusted
// through SSL_CERT_FILE) once the main window is up, and the service's
// message shows in the pane at the top with only its Close button, read
// from the window's pixels; the message a crash leaves is shown by the
// program started again for it.
// Screenshots of both are left for a reviewer (app-update-pane.png,
// app-update-pane-stored-layout.png, app-crash-message.png).

#include "StartedProgram.h"
#include "app/UpdateServer.h"
#include "app/crash/CrashHandler.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <chrono>

namespace updateandcrashinprogramtest
{
namespace
{
using namespace startedtest;

constexpr const char* updateMessage = "New version 4.0 is out: faster publishing and a new gallery.";

// How wide the text is drawn in the desktop's own font, which the pane's
// caption, field and buttons use.
int drawnWidth(const wxString& text)
{
    wxBitmap canvas(1, 1);
    wxMemoryDC dc(canvas);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    return dc.GetTextExtent(text).GetWidth();
}

// A word or line of text that is text of that width (its ink may start
// and end a pixel or two inside what the font measures).
bool reads(const STextLine& line, const wxString& text)
{
    return std::abs(line.width - drawnWidth(text)) <= 3;
}

// Whether row y of the picture has one colour from its left edge to the
// strip's end: a caption bar across the whole window.
bool oneColourAcross(const wxImage& shot, int y, int strip)
{
    const unsigned char* first = shot.GetData() + 3 * (y * shot.GetWidth() + 2);
    for (int x = 2; x < strip; ++x)
    {
        const unsigned char* rgb = shot.GetData() + 3 * (y * shot.GetWidth() + x);
        if (!std::equal(rgb, rgb + 3, first))
            return false;
    }
    return true;
}

// Whether a capture of the main window shows the update pane docked at the
// top: a caption bar "Updates" across the whole window in its upper
// quarter (under the toolbar, above the other panes), the message below
// it, then the label "Close" on the only button of its row. When it does
// not, why tells the lines of text seen instead.
bool showsUpdatePane(const wxImage& shot, std::string& why)
{
    // The strip leaves out the panes' close boxes at the right; a wide word
    // gap takes the message's whole line as one.
    const int strip = shot.GetWidth() - 40;
    std::vector<STextLine> lines;
    for (const auto& [top, line] : linesOfText(shot, strip, 12))
        lines.push_back(line);
    std::ostringstream seen;
    for (const STextLine& line : lines)
        seen << " " << line.top << ".." << line.bottom << " from x " << line.left << ", " << line.width << " wide;";
    why = "lines of text:" + seen.str();
    for (std::size_t i = 0; i + 2 < lines.size(); ++i)
    {
        const STextLine& caption = lines[i];
        const STextLine& label = lines[i + 2];
        if (!reads(caption, "Updates") || !reads(lines[i + 1], updateMessage) || !reads(label, "Close"))
            continue;
        if (!oneColourAcross(shot, caption.top - 1, strip) || caption.top > shot.GetHeight() / 4)
        {
            why += " the caption \"Updates\" is not on a bar across the window's top";
            return false;
        }
        // The row's own colour is that of its middle, right of the buttons.
        const int y = (label.top + label.bottom) / 2;
        const std::vector<std::pair<int, int>> faces =
            facesOnRow(shot, y, shot.GetData() + 3 * (y * shot.GetWidth() + shot.GetWidth() / 2));
        if (faces.size() != 1 || faces[0].first > label.left || faces[0].second <= label.left + label.width)
        {
            why += " buttons on the row of \"Close\": " + std::to_string(faces.size());
            return false;
        }
        return true;
    }
    return false;
}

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
};

// Whether the user keeps the window's layout between runs, which the run
// before the one with the check then stores.
class UpdatePaneInProgram : public UpdateAndCrashInProgram, public ::testing::WithParamInterface<bool>
{
};

TEST_P(UpdatePaneInProgram, ADueCheckShowsTheServicesMessageInTheUpdatePane)
{
    UpdateServer server;
    ASSERT_TRUE(server.started()) << "scripts/peers/update-server did not start";
    server.serve("check", std::string("3\n") + updateMessage);
    const fs::path settings = Home / "config/quillfold/settings.ini";
    fs::create_directories(settings.parent_path());
    std::string earlier;
    if (GetParam())
    {
        // The earlier run notes its date (no check on a first start) and
        // keeps the layout it closes with.
        std::ofstream(settings) << "DoNotStoreWindowPositions=0\n";
        start();
        const Window main = waitForMainWindow();
        ASSERT_NE(main, None) << readFile(ErrorLog);
        cancelNewSiteDialog();
        closeAndExpectCleanEnd(main);
        std::istringstream lines(readFile(settings));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("UpdateCheckLastDate=", 0) != 0)
                earlier += line + "\n";
        ASSERT_NE(earlier.find("windowPositions="), std::string::npos) << readFile(settings);
    }
    std::ofstream(settings) << earlier << "UpdateCheckLastDate=1 1 2001\nUpdateCheckAddress=" << server.address("check")
                            << "\n";

    start({}, {"SSL_CERT_FILE=" + server.trustedAuthority()});
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << readFile(ErrorLog);
    cancelNewSiteDialog();

    ASSERT_TRUE(waitFor([&] { return server.sawRequest("request /check?version=3.7.1linux agent=Quillfold/"); },
                        std::chrono::seconds(60)))
        << readFile(ErrorLog);
    // The pane comes on the next poll of the request after the reply.
    std::string why;
    wxImage shown;
    const bool paneShown = waitFor(
        [&]
        {
            shown = X.capture(main);
            return showsUpdatePane(shown, why);
        },
        stepTimeLimit);
    save(shown, GetParam() ? "app-update-pane-stored-layout.png" : "app-update-pane.png");
    ASSERT_TRUE(paneShown) << "no update pane with the message and only a Close button at the top; " << why << '\n'
                           << readFile(ErrorLog);
    // The check was noted for today (the program's own writing, not ours).
    EXPECT_EQ(readFile(settings).find("UpdateCheckLastDate=1 1 2001"), std::string::npos);
    closeAndExpectCleanEnd(main);
}

INSTANTIATE_TEST_SUITE_P(Layouts, UpdatePaneInProgram, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "StoredLayoutOfAnEarlierRun" : "FirstLayout"; });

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
    // Any local user may read a command line: it names the private report
    // and holds none of its details.
    EXPECT_EQ(readFile("/proc/" + std::to_string(shower) + "/cmdline"), std::string("/proc/self/exe") + '\0' +
                                                                            kem::app::showCrashReportArgument + '\0' +
                                                                            reports[0].string() + '\0');
    const Window message = waitForDialog("Quillfold crashed, sorry");
    ASSERT_NE(message, None);
    // Started from the handler, with every signal blocked, it still ends
    // when the session or the user asks it to.
    ASSERT_EQ(::kill(shower, SIGTERM), 0);
    EXPECT_TRUE(waitFor([&] { return !fs::exists("/proc/" + std::to_string(shower)); }, stepTimeLimit));
    Child = -1;
}

TEST_F(UpdateAndCrashInProgram, TheCrashMessageNamesTheReportAndClosesWithOk)
{
    const std::string report = (Home / "state/quillfold/crash-20261216-004500-4242.txt").string();
    fs::create_directories(Home / "state/quillfold");
    std::ofstream(report) << "version:3.7.1, Exception: Access Violation\nAdress: 0x000055d0c0ffee00\n"
                             "AVinfo (available): access mode:write, adress of data:0x0000000000000010\n"
                             "signal: 11, code: 1\n\nBacktrace:\n./quillfold(+0x1234)[0x55d0c0ffee00]\n";
    start({kem::app::showCrashReportArgument, report});
    const Window message = waitForDialog("Quillfold crashed, sorry");
    ASSERT_NE(message, None) << readFile(ErrorLog);
    save(X.capture(message), "app-crash-message.png");
    // As the message says, Ctrl+C puts it on the clipboard, with nothing
    // selected first.
    X.typeKeys({XK_Control_L}, XK_c);
    std::string copied;
    EXPECT_TRUE(waitFor(
        [&]
        {
            copied = X.clipboardText();
            return copied.find("AVinfo (available): access mode:write") != std::string::npos;
        },
        stepTimeLimit))
        << copied;
    EXPECT_NE(copied.find("Please send the following text to "), std::string::npos) << copied;
    EXPECT_NE(copied.find("saved as " + report), std::string::npos) << copied;
    ASSERT_TRUE(clickButton(message, 0, 1));
    EXPECT_EQ(waitForExit(), 0);
}

// A SIGSEGV sent by kill tells no access is available; with nowhere to save the report,
// the message window still shows the information, which reaches it from the
// crashed program directly.
TEST_F(UpdateAndCrashInProgram, AReportThatCannotBeSavedIsStillShownWhole)
{
    const fs::path notAFolder = Home / "state-is-a-file";
    std::ofstream(notAFolder) << "taken\n";
    start({}, {"XDG_STATE_HOME=" + notAFolder.string()});
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << readFile(ErrorLog);
    cancelNewSiteDialog();
    ASSERT_EQ(::kill(Child, SIGSEGV), 0);
    EXPECT_EQ(waitForExit(), 1);
    EXPECT_NE(readFile(ErrorLog).find("could not be saved"), std::string::npos) << readFile(ErrorLog);

    pid_t shower = -1;
    ASSERT_TRUE(waitFor([&] { return (shower = processShowing("")) > 0; }, stepTimeLimit));
    Child = shower;
    const Window message = waitForDialog("Quillfold crashed, sorry");
    ASSERT_NE(message, None);
    X.typeKeys({XK_Control_L}, XK_c);
    std::string copied;
    EXPECT_TRUE(waitFor(
        [&]
        {
            copied = X.clipboardText();
            return !copied.empty();
        },
        stepTimeLimit));
    EXPECT_NE(copied.find("clipboard now):\nversion:3.7.1, Exception: Access Violation\n"), std::string::npos)
        << copied;
    EXPECT_NE(copied.find("AVinfo (not available): access mode:unavailable, adress of data:0x0000000000000000\n"),
              std::string::npos)
        << copied;
    EXPECT_NE(copied.find("could not be saved"), std::string::npos) << copied;
    ASSERT_TRUE(clickButton(message, 0, 1));
    EXPECT_TRUE(waitFor([&] { return !fs::exists("/proc/" + std::to_string(shower)); }, stepTimeLimit));
    Child = -1;
}
} // namespace

} // namespace updateandcrashinprogramtest
