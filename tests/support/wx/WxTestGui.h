#pragma once

// Starts the toolkit's GUI once per test process (under Xvfb in CI), with the
// usual image handlers and ours. Toolkit assertions become test failures
// instead of dialogs nobody can answer.

#include "render/wx/platform/WebPImageHandler.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace wxtest
{
inline void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg)
{
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_str() << " in " << func.utf8_str() << " (" << file.utf8_str()
                  << ":" << line << "): " << msg.utf8_str();
}

// True when the toolkit runs; safe to call from every test (and from several
// test files of one executable).
inline bool ensureGui()
{
    static const bool started = []
    {
        if (!wxTheApp)
        {
            static int argc = 1;
            static char name[] = "quillfold-tests";
            static char* argv[] = {name, nullptr};
            // The toolkit's own reason for a failed start goes to stderr, so a
            // failing run says why (no display, ...).
            delete wxLog::SetActiveTarget(new wxLogStderr());
            wxApp::SetInstance(new wxApp());
            if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            {
                const char* display = std::getenv("DISPLAY");
                std::fprintf(stderr, "toolkit did not start (DISPLAY=%s)\n", display ? display : "(unset)");
                return false;
            }
        }
        wxSetAssertHandler(failOnAssert);
        wxInitAllImageHandlers();
        kem::render::registerWebPImageHandler();
        return true;
    }();
    return started;
}

// Lets the toolkit handle everything pending (sizes, layouts, paints) until
// it stays quiet for three frames: GTK paints on its frame clock, a timer
// that is not pending as an event until it fires, and the X server's
// answers to a resize or a map arrive in between.
inline void settle()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int quietRounds = 0;
    while (quietRounds < 5 && std::chrono::steady_clock::now() < end)
    {
        // Yield also runs the main loop's timers that are due, the frame
        // clock among them; Pending only sees events that have arrived.
        wxTheApp->Yield(true);
        if (wxTheApp->Pending())
            quietRounds = 0;
        else
        {
            ++quietRounds;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

// Handles events until done answers true; false when it did not within
// the time a loaded machine may take.
inline bool settleUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        settle();
        if (!done())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
} // namespace wxtest
