#include "core/platform/kemReplacementFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kem::platform
{
namespace
{
constexpr char scratchLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int scratchLetterCount = 12;
constexpr char scratchMark[] = ".quillfold-";
constexpr char scratchEnding[] = ".tmp";

void appendRandomLetters(core::stringc& name)
{
    std::random_device device;
    std::uniform_int_distribution<unsigned> pick(0, sizeof(scratchLetters) - 2);
    for (int i = 0; i < scratchLetterCount; ++i)
        name.append(scratchLetters[pick(device)]);
}
} // namespace

core::stringc randomScratchName()
{
    core::stringc name(scratchMark);
    appendRandomLetters(name);
    name.append(scratchEnding);
    return name;
}

namespace
{
// The path whose folder gets the scratch file: the file a link names, so the
// link survives. False for a target that may not be replaced by a file.
bool resolveTarget(const char* name, core::stringc& resolved, struct stat& info, bool& exists)
{
    exists = ::stat(name, &info) == 0;
    if (exists)
    {
        if (!S_ISREG(info.st_mode))
            return false;
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(name, nullptr), &std::free);
        if (!real)
            return false;
        resolved = real.get();
        return true;
    }
    // A dangling link names a file whose folder may not be ours to write in.
    struct stat link
    {
    };
    if (errno != ENOENT || ::lstat(name, &link) == 0)
        return false;
    resolved = name;
    return true;
}

// Flushes and closes the stream, syncing its descriptor first when asked:
// true only when every step succeeded. The stream is closed either way.
bool finishStream(UniqueFile stream, bool synced)
{
    bool finished = std::fflush(stream.get()) == 0 && !std::ferror(stream.get());
    if (finished && synced)
        finished = ::fsync(::fileno(stream.get())) == 0;
    return std::fclose(stream.release()) == 0 && finished;
}

// Hands the folder's new entry to the disk.
bool syncFolder(const char* path)
{
    UniqueFd fd(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd && ::fsync(fd.get()) == 0;
}

// The part of a target's scratch file names before the random letters:
// ".<name>.quillfold-", the name cut (at a character's start) so that the
// whole scratch name stays within the system's limit.
core::stringc scratchPrefixFor(const core::stringc& name)
{
    constexpr u32 fixedLength = 1 + sizeof(scratchMark) - 1 + scratchLetterCount + sizeof(scratchEnding) - 1;
    u32 kept = name.size();
    if (kept + fixedLength > NAME_MAX)
    {
        kept = NAME_MAX - fixedLength;
        while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
            --kept;
    }
    return core::stringc(".") + name.subString(0, static_cast<s32>(kept)) + core::stringc(scratchMark);
}

bool isScratchName(const char* name, const core::stringc& prefix)
{
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
        return false;
    const char* letters = name + prefix.size();
    for (int i = 0; i < scratchLetterCount; ++i)
        if (letters[i] == '\0' || !std::strchr(scratchLetters, letters[i]))
            return false;
    return std::strcmp(letters + scratchLetterCount, scratchEnding) == 0;
}

// The folder part of a system path with its last "/", or "" for a bare name.
core::stringc folderOf(const core::stringc& path)
{
    return path.subString(0, path.findLast('/') + 1);
}

core::stringc lastPartOf(const core::stringc& path)
{
    const s32 slash = path.findLast('/');
    return path.subString(slash + 1, static_cast<s32>(path.size()) - slash - 1);
}

// Whether this process may put a new file in place of the existing one. Root
// passes the system's check whatever the mode says; a file without any write
// bit is read-only for root too, as editors treat it.
bool mayReplace(const char* path, const struct stat& info)
{
    return (info.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

// Gives the scratch file the target's owner, group and permissions; false
// when the system refuses (a user who is not root cannot give a file away).
// Permissions come last: a change of owner clears the set-id bits.
bool takeOwnerAndMode(int fd, const struct stat& target)
{
    struct stat made
    {
    };
    if (::fstat(fd, &made) != 0)
        return false;
    const uid_t owner = made.st_uid == target.st_uid ? static_cast<uid_t>(-1) : target.st_uid;
    const gid_t group = made.st_gid == target.st_gid ? static_cast<gid_t>(-1) : target.st_gid;
    if ((owner != static_cast<uid_t>(-1) || group != static_cast<gid_t>(-1)) && ::fchown(fd, owner, group) != 0)
        return false;
    return ::fchmod(fd, target.st_mode & 07777) == 0;
}

// Removes the scratch file of that name in the folder when it is a regular
// file of one link whose lock nobody holds. The lock is taken before the
// name is looked at again, and a writer keeps it until the name is gone, so
// a file seen unlocked under the name is abandoned (a writer that made it
// just now finds the lock taken, or the file gone once it has the lock, and
// moves to another name).
void removeIfAbandoned(int folder, const char* name)
{
    struct stat named
    {
    };
    // Looked at before opening, so that nothing but a regular file is opened.
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) || named.st_nlink != 1)
        return;
    UniqueFd fd(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened
    {
    };
    if (!fd || ::fstat(fd.get(), &opened) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != opened.st_dev ||
        named.st_ino != opened.st_ino || named.st_nlink != 1)
        return;
    ::unlinkat(folder, name, 0);
}

} // namespace

ReplacementFile::ReplacementFile(const core::stringw& target)
{
    core::stringc given;
    const char* name = systemPathOrNull(target, given);
    struct stat info
    {
    };
    bool exists = false;
    if (!name || !resolveTarget(name, TargetPath, info, exists))
        return;
    if (exists && !mayReplace(TargetPath.c_str(), info))
        return;

    const core::stringc prefix = folderOf(TargetPath) + scratchPrefixFor(lastPartOf(TargetPath));
    for (int attempt = 0; attempt < scratchNameAttempts; ++attempt)
    {
        core::stringc scratch = prefix;
        appendRandomLetters(scratch);
        scratch.append(scratchEnding);
        // 0666 less the umask, as for any file the program creates.
        UniqueFd fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd)
        {
            if (errno == EEXIST)
                continue;
            return;
        }
        // Taken by a clean-up that met the new file before this lock: it is
        // about to remove the file, so another name is tried. A file system
        // without locks refuses the clean-up's lock just as well.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            continue;
        // A clean-up that took the lock first may already have removed the
        // file and let go of the lock: the commit could then rename nothing.
        // (Device and inode only: some file systems report a link count
        // other than 1 for a file just made.)
        if (!namesOpenFile(AT_FDCWD, scratch.c_str(), fd.get()))
            continue;
        if (exists && !takeOwnerAndMode(fd.get(), info))
        {
            OwnerNotKept = true;
            ::unlink(scratch.c_str());
            return;
        }
        Stream = streamOver(UniqueFd(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0)), "wb");
        if (!Stream)
        {
            ::unlink(scratch.c_str());
            return;
        }
        // The stream's descriptor shares the lock; this one keeps it after
        // the stream is closed, until the scratch name is gone.
        Lock = std::move(fd);
        ScratchPath = scratch;
        return;
    }
}

ReplacementFile::~ReplacementFile()
{
    Stream.reset();
    if (isOpen() && !Committed)
        ::unlink(ScratchPath.c_str());
}

bool ReplacementFile::commit(bool synced)
{
    if (!isOpen() || Committed || !Stream)
        return false;
    if (!finishStream(std::move(Stream), synced))
        return false;
    Committed = ::rename(ScratchPath.c_str(), TargetPath.c_str()) == 0;
    if (!Committed)
        return false;
    Lock = UniqueFd(-1);
    if (synced)
    {
        // The rename is done; a folder that cannot be synced does not undo it.
        const core::stringc folder = folderOf(TargetPath);
        syncFolder(folder.empty() ? "." : folder.c_str());
    }
    return true;
}

void removeAbandonedScratchFiles(const core::stringw& target)
{
    core::stringc given;
    core::stringc resolved;
    const char* name = systemPathOrNull(target, given);
    struct stat info
    {
    };
    bool exists = false;
    if (!name || !resolveTarget(name, resolved, info, exists))
        return;
    const core::stringc folderPath = folderOf(resolved);
    UniqueFd folder(::open(folderPath.empty() ? "." : folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return;
    // The names are gathered first: removing entries while the folder is
    // read may make the listing skip or repeat some.
    const core::stringc prefix = scratchPrefixFor(lastPartOf(resolved));
    std::vector<std::string> names;
    {
        UniqueFd listed(::fcntl(folder.get(), F_DUPFD_CLOEXEC, 0));
        DIR* listing = listed ? ::fdopendir(listed.get()) : nullptr;
        if (!listing)
            return;
        listed.release(); // the listing's now
        while (const dirent* entry = ::readdir(listing))
            if (isScratchName(entry->d_name, prefix))
                names.emplace_back(entry->d_name);
        ::closedir(listing);
    }
    for (const std::string& scratch : names)
        removeIfAbandoned(folder.get(), scratch.c_str());
}
} // namespace kem::platform
