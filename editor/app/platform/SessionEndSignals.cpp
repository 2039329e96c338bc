#include "app/platform/SessionEndSignals.h"

#include "core/platform/kemLongWorkStop.h"

#include <glib-unix.h>

#include <csignal>

namespace kem::app
{
namespace
{
constexpr int sessionEndSignals[] = {SIGTERM, SIGHUP};

// GLib's own handlers, which wake its loop; ours runs first and hands on.
struct sigaction glibActions[std::size(sessionEndSignals)];

// GLib hears the signal only when its loop runs again, which a page that
// takes minutes to lay out or draw holds up: the work is asked to stop here,
// inside the handler, and the loop then ends the program as usual.
void stopLongWorkThenHandOn(int signal, siginfo_t* info, void* context)
{
    kem::platform::requestLongWorkStop();
    for (std::size_t i = 0; i < std::size(sessionEndSignals); ++i)
    {
        if (sessionEndSignals[i] != signal)
            continue;
        const struct sigaction& glib = glibActions[i];
        if (glib.sa_flags & SA_SIGINFO)
        {
            if (glib.sa_sigaction)
                glib.sa_sigaction(signal, info, context);
        }
        else if (glib.sa_handler != SIG_DFL && glib.sa_handler != SIG_IGN && glib.sa_handler)
            glib.sa_handler(signal);
    }
}

gboolean onSignal(gpointer data)
{
    (*static_cast<SessionEndSignals::Callback*>(data))();
    // The source stays: a second signal while the window closes finds the
    // same callback instead of the default action that would end us at once.
    return G_SOURCE_CONTINUE;
}
} // namespace

SessionEndSignals::SessionEndSignals(Callback onSessionEnd) : OnSessionEnd(onSessionEnd)
{
    for (std::size_t i = 0; i < std::size(sessionEndSignals); ++i)
    {
        SourceIds[i] = g_unix_signal_add(sessionEndSignals[i], onSignal, &OnSessionEnd);
        struct sigaction ours = {};
        ours.sa_sigaction = stopLongWorkThenHandOn;
        ours.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&ours.sa_mask);
        if (sigaction(sessionEndSignals[i], &ours, &glibActions[i]) != 0)
            glibActions[i] = {};
    }
}

SessionEndSignals::~SessionEndSignals()
{
    // GLib's handlers back first, for it to take down with its sources.
    for (std::size_t i = 0; i < std::size(sessionEndSignals); ++i)
        if (glibActions[i].sa_sigaction || glibActions[i].sa_handler)
            sigaction(sessionEndSignals[i], &glibActions[i], nullptr);
    for (unsigned id : SourceIds)
    {
        if (id != 0)
            g_source_remove(id);
    }
}
} // namespace kem::app
