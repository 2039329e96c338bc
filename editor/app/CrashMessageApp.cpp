/*
 * Shows the message of a crash report in a box and then ends. The report's path travels through a
 * global, because the toolkit creates the application object itself and OnInit() takes no
 * arguments. runCrashMessageApp() therefore sets the path and the creating function before
 * wxEntry(), and afterwards reads from Shown whether the box was reached.
 */
#include "app/CrashMessageApp.h"

#include "app/platform/CrashReportText.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <fstream>

namespace
{
const char* theReportPath = "";
constexpr std::size_t reportReadLimit = 64 * 1024;

class CrashMessageApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxMessageDialog box(nullptr, wxString::FromUTF8(crashMessageOfReport(theReportPath)),
                            wxString::FromUTF8(kem::app::crashCaption), wxOK | wxICON_INFORMATION | wxCENTRE);
        box.ShowModal();
        Shown = true;
        // False ends wxEntry() before an event loop starts, even after success, so the exit status
        // is taken from Shown instead.
        return false;
    }
    int OnRun() override { return 0; }

    static bool Shown;
};
bool CrashMessageApp::Shown = false;

wxAppConsole* createCrashMessageApp()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Quillfold");
    return new CrashMessageApp;
}
} // namespace

std::string crashMessageOfReport(const char* reportPath)
{
    std::string report;
    if (reportPath && *reportPath)
    {
        // The information is at the start; the backtrace after it may be
        // cut.
        std::ifstream file(reportPath, std::ios::binary);
        report.resize(reportReadLimit);
        file.read(report.data(), static_cast<std::streamsize>(report.size()));
        // Cut to what was really read: a report of 10,000 bytes leaves 10,000, a file that did not
        // open leaves none.
        report.resize(static_cast<std::size_t>(file.gcount()));
    }
    const std::string_view information = kem::app::crashInformationOfReport(report);
    kem::app::CrashText message;
    kem::app::composeCrashMessage(message, std::string(information).c_str(), information.empty() ? "" : reportPath);
    return message.c_str();
}

int runCrashMessageApp(char* program, const char* reportPath)
{
    theReportPath = reportPath ? reportPath : "";
    wxSetAssertHandler(nullptr);
    wxApp::SetInitializerFunction(createCrashMessageApp);
    // The toolkit is given the program alone: the other arguments are ours.
    int argc = 1;
    char* argv[] = {program, nullptr};
    wxEntry(argc, argv);
    return CrashMessageApp::Shown ? 0 : 1;
}
