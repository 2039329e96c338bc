#include "app/crash/CrashMessageApp.h"

#include "app/crash/CrashMessageDialog.h"
#include "app/crash/CrashReportText.h"

#include <wx/app.h>

#include <cerrno>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* theReportPath = "";
std::string thePassedOn;
constexpr std::size_t reportReadLimit = 64 * 1024;

// What the crashed process passed on through the pipe that is the standard
// input (see platform/CrashHandler.cpp); nothing when started otherwise.
std::string readPassedOnInformation()
{
    struct stat input
    {
    };
    if (::fstat(STDIN_FILENO, &input) != 0 || !S_ISFIFO(input.st_mode))
        return {};
    std::string text(reportReadLimit, '\0');
    std::size_t used = 0;
    while (used < text.size())
    {
        const ssize_t got = ::read(STDIN_FILENO, text.data() + used, text.size() - used);
        if (got > 0)
            used += static_cast<std::size_t>(got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    text.resize(used);
    return text;
}

class CrashMessageApp : public wxApp
{
public:
    bool OnInit() override
    {
        CrashMessageDialog box(wxString::FromUTF8(kem::app::crashCaption),
                               wxString::FromUTF8(crashMessageOfReport(theReportPath, thePassedOn)));
        box.ShowModal();
        Shown = true;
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

std::string crashMessageOfReport(const char* reportPath, std::string_view passedOn)
{
    std::string report;
    if (reportPath && *reportPath)
    {
        // The information is at the start; the backtrace after it may be
        // cut.
        std::ifstream file(reportPath, std::ios::binary);
        report.resize(reportReadLimit);
        file.read(report.data(), static_cast<std::streamsize>(report.size()));
        report.resize(static_cast<std::size_t>(file.gcount()));
    }
    const std::string_view saved = kem::app::crashInformationOfReport(report);
    const std::string_view information = saved.empty() ? kem::app::crashInformationOfReport(passedOn) : saved;
    kem::app::CrashText message;
    kem::app::composeCrashMessage(message, std::string(information).c_str(), saved.empty() ? "" : reportPath);
    return message.c_str();
}

int runCrashMessageApp(char* program, const char* reportPath)
{
    theReportPath = reportPath ? reportPath : "";
    // Read before the toolkit starts: the crashed process has ended by then
    // or ends at once, which closes the pipe's other end.
    thePassedOn = readPassedOnInformation();
    wxSetAssertHandler(nullptr);
    wxApp::SetInitializerFunction(createCrashMessageApp);
    // The toolkit is given the program alone: the other arguments are ours.
    int argc = 1;
    char* argv[] = {program, nullptr};
    wxEntry(argc, argv);
    return CrashMessageApp::Shown ? 0 : 1;
}
