#include "app/platform/SessionEndSignals.h"

#include <glib-unix.h>

#include <csignal>

namespace kem::app
{
namespace
{
constexpr int sessionEndSignals[] = {SIGTERM, SIGHUP};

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
        SourceIds[i] = g_unix_signal_add(sessionEndSignals[i], onSignal, &OnSessionEnd);
}

SessionEndSignals::~SessionEndSignals()
{
    for (unsigned id : SourceIds)
    {
        if (id != 0)
            g_source_remove(id);
    }
}
} // namespace kem::app
