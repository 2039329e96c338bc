#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <string>

namespace kem::io
{
class IReadFile;
class IWriteFile;
} // namespace kem::io

// Small helpers over paths, files and folders. Paths are UTF-16 and reach the
// system as UTF-8, exactly as given (names are case-sensitive). None of them
// shows a message: failure is false, 0 or the empty string.
namespace kem::core
{
// True when path names a regular file this process can open for reading;
// folders, missing files and the empty path answer false.
bool fileExists(const stringw& path);

// The part after the last '/' or '\' (the whole text when there is none,
// empty when the text ends with one). Without keepExtension the last '.' and
// what follows it are left out. extension, when given, receives the text after
// that '.' (empty when the name has none).
stringw getFileBasename(const stringw& path, bool keepExtension, stringw* extension = nullptr);
stringc getFileBasename(const stringc& path, bool keepExtension, stringc* extension = nullptr);

// The absolute form of path: relative paths are taken from the current
// folder, "." and ".." parts and repeated '/' are folded away without asking
// the file system (links are not resolved, the path need not exist). Empty for
// an empty path or when the current folder cannot be had.
// Kept for the documented interface, though nothing in the program calls it.
stringc getAbsolutePath(const stringc& path);

// The folder of the running program, without a trailing separator; empty when
// it cannot be found.
stringw getExecutableFolder();

// One of the program's data folders (templates, language, doc): beside the
// executable when it runs from a build tree (the folder exists there), else
// below the installation's share/quillfold. Absolute, without a trailing
// '/'; the folder need not exist.
stringw getProgramDataFolder(const char* name);

// The user's home folder as given: $HOME when it is an absolute path, else the
// account's own entry; empty when neither names one.
stringw getHomeFolder();

// The whole of a small file of outside input (a language file, a template's
// description) into bytes. False, with bytes empty, when path names no
// regular file that opens for reading (a folder, a pipe or a device is never
// opened, so nothing blocks), the file holds more than maxBytes, or a read
// falls short.
bool readWholeSmallFile(const stringw& path, u32 maxBytes, std::string& bytes);

// Copies from the source's position to its end into target. False when
// either is null, the source ends before its stated size or a read fails, or
// target takes fewer bytes than it was given, also at the final flush.
bool copyReadFileToWriteFile(io::IReadFile* source, io::IWriteFile* target);

// Copies source from its position to its end into the file at path, which
// is created or replaced whole only once every byte is written (a link at
// path is followed; the target keeps its permissions). False, with the
// target as it was, for a null source, an empty path, a target that is not
// a regular file or cannot be written, a source that reads from the very
// file at path (through a window too), or a failed copy.
bool copyReadFileToPath(io::IReadFile* source, const stringw& path);

// Copies the bytes of one file into another, as copyReadFileToPath does. False
// when the source cannot be read, the target cannot be written, both name
// the same file, or the copy fails part way; the target is then as it was.
// Time stamps and permissions are not copied.
// Kept for the documented interface, though nothing in the program calls it.
bool copyFile(const stringw& source, const stringw& target);

// Makes the last folder of path. True when it was made or a folder is
// already there; false for an empty path, a missing parent, a file in the
// way or any other refusal of the system.
bool createDirectory(const stringw& path);

// An XDG base folder: $variable when it holds an absolute path (the XDG rules
// ignore a relative one), else the home folder followed by fallback (".config",
// ".local/share"); no trailing '/'. With make, missing folders of it are made
// with mode 0700. Empty when there is no home folder, the path is not valid
// UTF-8, or a folder cannot be made.
stringw getXdgBaseFolder(const char* variable, const char* fallback, bool make);

// Units in the buffer getAppDataFolder fills.
inline constexpr u32 appDataFolderBufferSize = 1024;

// Fills buffer (appDataFolderBufferSize units) with the per-user data folder:
// $XDG_DATA_HOME (or ~/.local/share) followed by "/Loomtrace/", made with mode
// 0700 when missing (with any missing folder above it). With useCurrentFolder
// set, or when the XDG data folder cannot be found or made, the buffer gets
// "./". False, with the buffer emptied, for a
// null buffer, a folder that cannot be made, or a path that does not fit.
bool getAppDataFolder(char16_t* buffer, bool useCurrentFolder);

// Writes the program's private temporary folder, ending with '/', into buffer
// (length units, terminator included) and answers the number of units written
// without the terminator; 0 on failure, with the buffer emptied when it has
// room. The folder is $XDG_CACHE_HOME (or ~/.cache) followed by "quillfold/",
// made with mode 0700 and used only when it is a real folder (not a link)
// owned by this user; one with wider permissions is closed to 0700. Nothing
// else is allowed in, so files made there cannot be swapped for links by
// another user.
// Kept for the documented interface, though nothing in the program calls it.
u32 getTempPath(u32 length, char16_t* buffer);
// The same folder as a string, ending with '/'; empty on failure.
stringw getTempFolder();
} // namespace kem::core
