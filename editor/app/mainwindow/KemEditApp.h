#pragma once

#include <wx/app.h>
#include <wx/apptrait.h>

#include <memory>
#include <string>
#include <thread>

class wxGUIEventLoop;
class wxIdleEvent;

namespace kem::app
{
class SessionEndSignals;
} // namespace kem::app

// The application object: starts the program (splash, main window, command
// line) and leaves the rest to the toolkit's event loop and the main window.
class KemEditApp : public wxApp
{
public:
    KemEditApp();
    ~KemEditApp() override;

    // The toolkit started without OpenGL (ToolkitWithoutOpenGl).
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;
    // Left to right, as the toolkit would answer for the locale the program
    // leaves it in (it sets none of its own), without building the table of
    // every language the toolkit knows that the toolkit's own answer reads.
    wxLayoutDirection GetLayoutDirection() const override;
    // An exception that the event handlers let through ends the program as
    // a crash does, with its report and message.
    void OnUnhandledException() override;

    // Set once the desktop session ends (SIGTERM, SIGHUP, the toolkit's
    // session events), never cleared: from then on closing asks nothing.
    static bool sessionEnding;
    // The code of the language the UI texts were loaded in ("en", "de").
    static std::string languageCode;

    class myWxTraits : public wxGUIAppTraits
    {
    };

protected:
    wxAppTraits* CreateTraits() override { return new myWxTraits; }

private:
    void onEndSession(wxCloseEvent& event);
    // From the session-end signals, on the GUI thread: the open dialogs are
    // cancelled and the main window closes when the main loop runs again.
    static void onSessionEndSignal();
    static void endModalDialogs();
    void onIdle(wxIdleEvent& event);
    // Keeps the splash up for its time while the event loop runs, so the
    // session end is noticed; an environment of QF_NO_SPLASH_WAIT=1 skips it
    // (the start-up benchmark measures without it).
    void waitWithSplash();

    std::unique_ptr<kem::app::SessionEndSignals> sessionEndSignals;
    std::jthread fontConfigurationLoader;
    std::jthread svgPictureLoader;
    wxGUIEventLoop* splashWait = nullptr;
    bool mainWindowClosePending = false;

    wxDECLARE_EVENT_TABLE();
};

// Runs the program as its entry function: the toolkit's set-up with assertion
// dialogs off, KemEditApp as the application, the event loop. The exit status.
int runKemEditApp(int argc, char** argv);
