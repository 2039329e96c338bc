#include "core/platform/kemConfinedFiles.h"

#include "core/platform/kemReplacementFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kem::platform
{
namespace
{
bool isDotsOnly(const core::stringw& part)
{
    for (u32 i = 0; i < part.size(); ++i)
        if (part[i] != u'.')
            return false;
    return true;
}

// One step down: a folder, never a link. With create a missing one is made.
int openChildFolder(int parent, const char* name, bool create)
{
    if (create && ::mkdirat(parent, name, 0777) != 0 && errno != EEXIST)
        return -1;
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

UniqueFd openFolder(const core::stringw& folder)
{
    core::stringc storage;
    const char* name = systemPathOrNull(folder, storage);
    if (!name)
        return UniqueFd(-1);
    return UniqueFd(::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

UniqueFd walkDown(const core::stringw& folder, const std::vector<core::stringc>& parts, size_t steps, bool makeFolders)
{
    UniqueFd start = openFolder(folder);
    int current = start.release();
    for (size_t i = 0; i < steps && current >= 0; ++i)
    {
        const int next = openChildFolder(current, parts[i].c_str(), makeFolders);
        ::close(current);
        current = next;
    }
    return UniqueFd(current);
}
} // namespace

bool splitPathBelow(const core::stringw& relativePath, std::vector<core::stringc>& parts)
{
    parts.clear();
    if (relativePath.empty())
        return false;
    u32 partStart = 0;
    for (u32 i = 0; i <= relativePath.size(); ++i)
    {
        const char16_t c = i < relativePath.size() ? relativePath[i] : u'/';
        if (c == u'\\')
            return false;
        if (c != u'/')
            continue;
        const core::stringw part(relativePath.c_str() + partStart, i - partStart);
        core::stringc systemPart;
        if (part.empty() || isDotsOnly(part) || !toSystemPath(part, systemPart))
            return false;
        parts.push_back(std::move(systemPart));
        partStart = i + 1;
    }
    return true;
}

UniqueFd openParentBelow(const core::stringw& folder, const core::stringw& relativePath, bool makeFolders,
                         core::stringc& lastPart)
{
    lastPart = core::stringc();
    std::vector<core::stringc> parts;
    if (!splitPathBelow(relativePath, parts))
        return UniqueFd(-1);
    UniqueFd parent = walkDown(folder, parts, parts.size() - 1, makeFolders);
    if (parent)
        lastPart = parts.back();
    return parent;
}

bool makeFoldersBelow(const core::stringw& folder, const core::stringw& relativePath)
{
    std::vector<core::stringc> parts;
    if (!splitPathBelow(relativePath, parts))
        return false;
    return static_cast<bool>(walkDown(folder, parts, parts.size(), true));
}

UniqueFd openWriteFileIn(int parent, const char* name)
{
    // Most files of a publish are new: made with O_EXCL, the file is known to
    // be a fresh regular file, with nothing to check and nothing to empty.
    UniqueFd made(::openat(parent, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (made || errno != EEXIST)
        return made;
    // As openRegularFile: nothing is emptied before it is known to be a
    // regular file, and a pipe cannot stall the open.
    UniqueFd fd(::openat(parent, name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!fd)
        return fd;
    struct stat info
    {
    };
    // A new file is not truncated: ext4 takes truncating to zero as the start
    // of a replacement and forces the bytes to disk when the file is closed.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_size > 0 && ::ftruncate(fd.get(), 0) != 0))
        return UniqueFd(-1);
    const int statusFlags = ::fcntl(fd.get(), F_GETFL);
    if (statusFlags == -1 || ::fcntl(fd.get(), F_SETFL, statusFlags & ~O_NONBLOCK) != 0)
        return UniqueFd(-1);
    return fd;
}

UniqueFile openWriteFileBelow(const core::stringw& folder, const core::stringw& relativePath)
{
    core::stringc name;
    const UniqueFd parent = openParentBelow(folder, relativePath, false, name);
    if (!parent)
        return nullptr;
    UniqueFd fd = openWriteFileIn(parent.get(), name.c_str());
    if (!fd)
        return nullptr;
    return streamOver(std::move(fd), "wb");
}

bool putInPlaceOf(int parent, const char* scratch, const char* name)
{
    // Swapped with what is there, then that removed: renaming over an
    // existing file instead is taken by ext4 as a replacement whose bytes it
    // forces to disk at once, which made publishing over earlier output
    // several times slower than the first time. A plain rename only where
    // nothing is there or the system cannot swap.
    if (::renameat2(parent, scratch, parent, name, RENAME_EXCHANGE) == 0)
    {
        if (::unlinkat(parent, scratch, 0) == 0)
            return true;
        // A folder there goes back to its place.
        ::renameat2(parent, scratch, parent, name, RENAME_EXCHANGE);
        return false;
    }
    return (errno == ENOENT || errno == EINVAL || errno == ENOSYS) && ::renameat(parent, scratch, parent, name) == 0;
}

ConfinedReplacement::ConfinedReplacement(const core::stringw& folder, const core::stringw& relativePath)
    : Parent(openParentBelow(folder, relativePath, false, LastPart))
{
    if (!Parent)
        return;
    for (int attempt = 0; attempt < scratchNameAttempts; ++attempt)
    {
        const core::stringc scratch = randomScratchName();
        UniqueFd fd(
            ::openat(Parent.get(), scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd)
        {
            if (errno == EEXIST)
                continue;
            return;
        }
        Stream = streamOver(std::move(fd), "wb");
        if (!Stream)
        {
            ::unlinkat(Parent.get(), scratch.c_str(), 0);
            return;
        }
        ScratchName = scratch;
        return;
    }
}

ConfinedReplacement::~ConfinedReplacement()
{
    Stream.reset();
    if (isOpen() && !Committed)
        ::unlinkat(Parent.get(), ScratchName.c_str(), 0);
}

bool ConfinedReplacement::commit()
{
    if (!isOpen() || Committed || !Stream)
        return false;
    const bool flushed = std::fflush(Stream.get()) == 0 && !std::ferror(Stream.get());
    if (std::fclose(Stream.release()) != 0 || !flushed)
        return false;
    Committed = putInPlaceOf(Parent.get(), ScratchName.c_str(), LastPart.c_str());
    return Committed;
}
} // namespace kem::platform
