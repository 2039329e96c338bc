#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <cstdio>
#include <memory>
#include <utility>

// The small POSIX layer under the file streams and helpers: how a UTF-16 path
// becomes a system path, and how files and folders are opened and made safely.
namespace kem::platform
{
// The system form of a path in storage, or null for the empty path or one
// toSystemPath refuses.
const char* systemPathOrNull(const core::stringw& path, core::stringc& storage);

// UTF-16 path to the UTF-8 bytes the system takes. False, with out empty, when
// the path holds an unpaired surrogate or a zero unit: the first has no UTF-8
// form and the second would cut the name, so either would open another file.
bool toSystemPath(const core::stringw& path, core::stringc& out);

// UTF-8 bytes from the system to a UTF-16 path. False, with out empty, for
// bytes that are not valid UTF-8: a name that cannot make the round trip would
// lead later opens to another file.
bool fromSystemPath(const char* bytes, core::stringw& out);

enum class EFileAccess
{
    Read,
    Write,  // created or emptied
    Append, // created or kept; every write lands at the end
};

struct FileCloser
{
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
// A buffered stream that closes its file when it goes; release() hands the
// file to an owner that closes it itself (the toolkit's file streams do).
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// An open file descriptor that is closed when it goes.
class UniqueFd
{
public:
    explicit UniqueFd(int fd) : Fd(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    // Closes the descriptor held so far.
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        UniqueFd previous(std::exchange(Fd, other.release()));
        return *this;
    }

    explicit operator bool() const { return Fd >= 0; }
    int get() const { return Fd; }
    int release() { return std::exchange(Fd, -1); }

private:
    int Fd = -1;
};

// A buffered stream in mode over fd, which it then owns; null, with fd
// closed, when the stream cannot be made.
UniqueFile streamOver(UniqueFd fd, const char* mode);

// Opens a regular file and answers a buffered stream over it, or null. Never
// blocks on a pipe, never opens folders or devices, empties a write target
// only once it is known to be a regular file, and refuses a file whose size
// does not fit an s32 (the stream interfaces count in s32). With refuseSymlink
// a symbolic link as the last part of the path is refused. size receives the
// size at opening.
UniqueFile openRegularFile(const core::stringw& path, EFileAccess access, bool refuseSymlink, s32& size);

// True when path names a regular file that this process may read.
bool isReadableRegularFile(const core::stringw& path);
// Whether anything at all is at path, a dangling link included (it may be
// the user's doing).
bool isAnythingAt(const core::stringw& path);

// Puts size bytes into the stream as fwrite does, without taking the
// stream's lock: each stream of ours is used by one thread, and pages are
// written in thousands of small pieces. Answers the bytes taken.
size_t writeStream(std::FILE* file, const void* bytes, size_t size);
// Puts size bytes into fd, going on after a write cut short or interrupted
// until the system refuses. Answers the bytes taken.
size_t writeDescriptor(int fd, const void* bytes, size_t size);
// Every write of the stream goes straight to the system, for a caller that
// gathers its bytes itself. Before the stream's first use only.
void leaveBufferingToCaller(std::FILE* file);

// The stream's position as an s32 (0 on failure; capped at the s32 limit,
// which only a file that grew behind our back can pass).
s32 tellStream(std::FILE* file);
// Moves to an absolute or relative position within 0..limit; false, without
// moving, outside it.
bool seekStream(std::FILE* file, s32 position, bool relative, s64 limit);
// Up to count bytes of the stream's file from offset on, read past the
// stream's buffer and position, which neither moves: one system call where a
// seek and a read take several. Answers the bytes read (0 at the end or on
// failure).
s32 readStreamAt(std::FILE* file, s64 offset, void* buffer, u32 count);
// count bytes of the stream's file from offset on copied into the file
// target writes to, at target's position, by the kernel (copy_file_range),
// past both streams' buffers; file's position does not move. target must
// have nothing buffered. Answers count; -1 when the kernel copied nothing
// because it cannot copy between these files (another file system on an
// old kernel, a file system that does not offer it): the caller copies by
// hand. A failure after some bytes were copied answers how many were.
s64 copyStreamRangeAt(std::FILE* file, s64 offset, s64 count, std::FILE* target);

// Makes the last folder of path with the given mode (less the umask). True
// when the folder was made or a folder is already there.
bool makeFolder(const core::stringw& path, unsigned mode);

bool removeFile(const core::stringw& path);

// Renames from to to unless something is already at to (in one step where the
// file system can, else by a hard link that fails on an existing name). False,
// with nothing changed, when to exists or the system refuses.
bool renameWithoutReplacing(const core::stringw& from, const core::stringw& to);

// The process's current folder as the system gives it (bytes). False when it
// cannot be had (removed, or longer than the system's path limit).
bool currentFolder(core::stringc& out);

// True when the open file is the file that path names now (same device and
// inode, links followed), whatever name it was opened by.
bool isFileAt(std::FILE* file, const core::stringw& path);

// True when name in folder (AT_FDCWD: a path), not followed if it is a link,
// is the file open as fd now (same device and inode): what someone else put
// there meanwhile is not that file.
bool namesOpenFile(int folder, const char* name, int fd);
} // namespace kem::platform
