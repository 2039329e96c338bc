#pragma once

namespace kem::app
{
// The desktop session ending, as Linux tells a program: SIGTERM (the session
// manager, systemd, kill) and SIGHUP (the terminal or the session went away).
// While installed, each of these signals calls onSessionEnd on the GUI thread
// from the toolkit's event loop, never from inside the signal handler, and
// the process is no longer ended by them. GUI thread only.
class SessionEndSignals
{
public:
    using Callback = void (*)();

    explicit SessionEndSignals(Callback onSessionEnd);
    ~SessionEndSignals();

    SessionEndSignals(const SessionEndSignals&) = delete;
    SessionEndSignals& operator=(const SessionEndSignals&) = delete;

private:
    Callback OnSessionEnd;
    unsigned SourceIds[2] = {};
};
} // namespace kem::app
