#include "app/mainwindow/KemEditApp.h"

#include "app/crash/CrashHandler.h"
#include "app/crash/CrashMessageApp.h"
#include "app/mainwindow/MainFrame.h"
#include "app/platform/FontConfigurationLoader.h"
#include "app/platform/SessionEndSignals.h"
#include "app/platform/SettingsFile.h"
#include "app/platform/SvgPictureLoader.h"
#include "app/platform/WhenMappedOnScreen.h"
#include "app/settings/MainWindowSize.h"
#include "app/settings/SettingsStore.h"
#include "core/files/FileHelpers.h"
#include "core/text/LanguageFile.h"
#include "core/text/UiTexts.h"
#include "core/platform/kemLongWorkStop.h"
#include "elements/support/ElementClasses.h"
#include "model/element/ChoiceLabelLists.h"
#include "model/tree/ElementFactory.h"
#include "publish/CurlGlobal.h"
#include "render/wx/WxText.h"
#include "render/wx/platform/ToolkitWithoutOpenGl.h"
#include "dialogs/AboutDialog.h"

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/settings.h>
#include <wx/timer.h>

#include <cstdlib>
#include <cstring>

std::string KemEditApp::languageCode;
bool KemEditApp::sessionEnding = false;

namespace
{
constexpr int splashMilliseconds = 2000;

wxAppConsole* createKemEditApp()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Quillfold");
    KemEditApp::sessionEnding = false;
    return new KemEditApp;
}

bool splashWaitSkipped()
{
    const char* skip = std::getenv("QF_NO_SPLASH_WAIT");
    return skip && std::strcmp(skip, "1") == 0;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(KemEditApp, wxApp)
    EVT_QUERY_END_SESSION(KemEditApp::onEndSession)
    EVT_END_SESSION(KemEditApp::onEndSession)
    EVT_IDLE(KemEditApp::onIdle)
wxEND_EVENT_TABLE()
// clang-format on

KemEditApp::KemEditApp() = default;

KemEditApp::~KemEditApp() = default;

bool KemEditApp::Initialize(int& argc, wxChar** argv)
{
    kem::render::ToolkitWithoutOpenGl withoutOpenGl;
    return wxApp::Initialize(argc, argv);
}

bool KemEditApp::OnInit()
{
    // Read while the splash and the main window are built, ahead of their
    // first text and first tree. Not before the toolkit has started:
    // without a session bus, its accessibility bridge forks a helper whose
    // child frees memory, which under AddressSanitizer's allocator waits
    // forever for a lock another thread held at the fork.
    fontConfigurationLoader = kem::app::loadFontConfigurationMeanwhile();
    svgPictureLoader = kem::app::loadSvgPictureLoaderMeanwhile();
    // The language, the recent files and the panes' layout: one reading.
    const kem::app::SettingsReadOnce startSettings;
    sessionEndSignals = std::make_unique<kem::app::SessionEndSignals>(&KemEditApp::onSessionEndSignal);
    // Every element class, before a project is made or opened.
    registerModelElementTypes();
    registerPageElementTypes();
    // The texts' language, read once before any window shows a text.
    languageCode = kem::app::chooseLanguageCode(kem::app::getLanguageSetting(), getSystemLanguageCode());
    kem::texts::loadLanguageFile(kem::core::getProgramDataFolder("language"), languageCode.c_str());
    SetAppName(kem::render::toWx(kem::texts::sAppTitleShort));

    auto* splash = new AboutDialog(nullptr, true);
    splash->Show();
    splash->Raise();
    splash->Update();
    waitWithSplash();

    const kem::app::SWindowSize size = kem::app::requestedMainWindowSize(wxSystemSettings::GetMetric(wxSYS_SCREEN_X),
                                                                         wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
    if (sessionEnding)
    {
        closeSplash(splash);
        return false;
    }

    auto* frame = new MainFrame(nullptr, wxSize(size.width, size.height));
    SetTopWindow(frame);
    frame->showAtStartUp();

    splash->Update();
    closeSplash(splash);

    kem::core::array<kem::core::stringw> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(kem::render::fromWx(argv[i]));
    // Its frame is known then: the window is centred again, frame and all.
    kem::app::whenMappedOnScreen(*frame,
                                 [frame]
                                 {
                                     if (!sessionEnding && !frame->IsBeingDeleted())
                                         frame->centreOnScreen();
                                 });
    // A dialog shown before the window manager has taken its parent is not
    // kept above it: the new-site dialog would open behind the main window,
    // which would then take no input. Making the dialog (or opening the
    // project) also waits until the main window has drawn itself, which it
    // would otherwise hold up.
    kem::app::whenDrawnOnScreen(*frame,
                                [frame, arguments]
                                {
                                    // A session that ended meanwhile is closing the window.
                                    if (sessionEnding || frame->IsBeingDeleted())
                                        return;
                                    frame->addLargeProgramIcons();
                                    frame->writeFileAssociationInBackground();
                                    frame->handleCommandLine(arguments);
                                });
    return true;
}

wxLayoutDirection KemEditApp::GetLayoutDirection() const
{
    return wxLayout_LeftToRight;
}

void KemEditApp::OnUnhandledException()
{
    kem::app::reportUncaughtException();
}

void KemEditApp::waitWithSplash()
{
    if (splashWaitSkipped())
        return;
    wxGUIEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    timer.StartOnce(splashMilliseconds);
    splashWait = &loop;
    loop.Run();
    splashWait = nullptr;
}

int KemEditApp::OnExit()
{
    sessionEndSignals.reset();
    // The main window's children (the update pane among them) may hold curl
    // handles until the frame is deleted, which the toolkit may leave to its
    // pending deletions: libcurl's global state goes after all of them.
    DeletePendingObjects();
    kem::publish::cleanUpCurlGlobal();
    return wxApp::OnExit();
}

void KemEditApp::onEndSession(wxCloseEvent& event)
{
    sessionEnding = true;
    kem::platform::requestLongWorkStop();
    event.Skip();
}

void KemEditApp::onSessionEndSignal()
{
    sessionEnding = true;
    kem::platform::requestLongWorkStop();
    auto* app = static_cast<KemEditApp*>(wxTheApp);
    if (!app)
        return;
    if (app->splashWait)
        app->splashWait->Exit();
    app->mainWindowClosePending = true;
    endModalDialogs();
    // A GLib source is not a toolkit event: without a wake-up the close
    // below would wait for the next input event.
    wxWakeUpIdle();
}

void KemEditApp::endModalDialogs()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
}

void KemEditApp::onIdle(wxIdleEvent& event)
{
    event.Skip();
    if (!mainWindowClosePending)
        return;
    // A dialog's own loop still running would outlive the window it belongs
    // to: the window closes once every such loop has returned.
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    if (active && !active->IsMain())
    {
        endModalDialogs();
        event.RequestMore();
        return;
    }
    mainWindowClosePending = false;
    if (MainFrame* frame = getMainFrame())
        frame->Close(true);
}

int runKemEditApp(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kem::app::showCrashReportArgument) == 0)
        return runCrashMessageApp(argv[0], argv[2]);
    // First, so that a crash anywhere in the run is reported.
    kem::app::installCrashHandler({&KemEditApp::sessionEnding, true});
    // An assertion dialog would stop a user who can do nothing about it.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    wxApp::SetInitializerFunction(createKemEditApp);
    const int status = wxEntry(argc, argv);
    // The session's end during the splash ends start-up early, as asked: a
    // normal end, not a failure.
    return KemEditApp::sessionEnding ? 0 : status;
}
