#pragma once

#include "core/text/kemString.h"

#include <functional>
#include <initializer_list>

namespace kem::app
{
// One named text value to store.
struct SSettingValue
{
    const char* name;
    core::stringw text;
};

// The program's settings as named text values in one file in the toolkit's
// INI form (wxFileConfig). Nothing is cached (but see SettingsReadOnce):
// every read takes the file as it is now, and every write replaces the file
// whole (a scratch file beside it, renamed over it), so no reader ever sees
// half of a write.
//
// A file that cannot be parsed (not UTF-8, a NUL byte, a line that is neither
// a comment, a group header nor name=value, or far larger than the program
// writes), and anything at the file's place that is no file this user may
// read (a folder, a pipe, a dangling link, a file of no read permission), is
// renamed aside ("settings.ini.unreadable", "-2", ...) the first time it is
// met; from then on the defaults apply and the next write starts a new file.
// Where that cannot be done, or a write fails (the settings folder is a file,
// a file without write permission, a full disk), the defaults apply and no
// setting is kept. Either way the user is told once through the settings
// message handler.
class SettingsFile
{
public:
    // The user's file: $XDG_CONFIG_HOME (or ~/.config) + "/quillfold/settings.ini".
    SettingsFile();
    // Any file; tests and the user's file. An empty path reads nothing and
    // writes nothing.
    explicit SettingsFile(core::stringw path);

    // $XDG_CONFIG_HOME (or ~/.config) + "/quillfold/settings.ini"; empty when
    // there is no home folder. A constant location, never taken from a text
    // the user can translate.
    static core::stringw userFilePath();

    const core::stringw& path() const { return Path; }

    // True, with text set, when the file holds the value; text is left alone
    // otherwise (no file, no value, a file that cannot be read).
    bool read(const char* name, core::stringw& text) const;

    // Stores the values (names of letters and digits) in one replacement of
    // the file, keeping every other value. False, with the file unchanged,
    // when it cannot be written, or when it exists but cannot be read (its
    // values would be lost).
    bool write(std::initializer_list<SSettingValue> values) const;
    bool write(const SSettingValue* values, u32 count) const;

private:
    core::stringw Path;
};

// While one lives, the user's settings file is read once: every read of it
// answers from the values the first read found, or, after a write of this
// program, from the values written. The start reads several values at once,
// and another program's change in between has no user to wait for. One at a
// time, on the GUI thread.
class SettingsReadOnce
{
public:
    SettingsReadOnce();
    ~SettingsReadOnce();

    SettingsReadOnce(const SettingsReadOnce&) = delete;
    SettingsReadOnce& operator=(const SettingsReadOnce&) = delete;
};

// Where the one message about a settings file set aside or not writable goes (the program
// shows it in a message box). A message that comes before a handler is set is
// kept and handed to the handler when it is set. An empty handler keeps
// messages again.
void setSettingsMessageHandler(std::function<void(const core::stringw& message)> handler);
} // namespace kem::app
