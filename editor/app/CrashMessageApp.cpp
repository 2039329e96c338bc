#include "app/CrashMessageApp.h"

#include "app/platform/CrashReportText.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

namespace
{
const char* theReportPath = "";
const char* theInformation = "";

class CrashMessageApp : public wxApp
{
public:
    bool OnInit() override
    {
        kem::app::CrashText message;
        kem::app::composeCrashMessage(message, theInformation, theReportPath);
        wxMessageDialog box(nullptr, wxString::FromUTF8(message.c_str()), wxString::FromUTF8(kem::app::crashCaption),
                            wxOK | wxICON_INFORMATION | wxCENTRE);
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

int runCrashMessageApp(char* program, const char* reportPath, const char* information)
{
    theReportPath = reportPath ? reportPath : "";
    theInformation = information ? information : "";
    wxSetAssertHandler(nullptr);
    wxApp::SetInitializerFunction(createCrashMessageApp);
    // The toolkit is given the program alone: the other arguments are ours.
    int argc = 1;
    char* argv[] = {program, nullptr};
    wxEntry(argc, argv);
    return CrashMessageApp::Shown ? 0 : 1;
}
