/*
 * Rewrites a file through its own inode, with a synced copy beside it as the way back. The
 * constructor resolves the path, makes the copy and only then empties the file and opens the
 * stream. From there either commit syncs the new bytes and drops the copy, or restore writes the
 * old ones back. A non-empty CopyPath tells restore that there is a copy to use.
 */
#include "core/platform/kemInPlaceRewrite.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kem::platform
{
namespace
{
constexpr int copyNameAttempts = 64;

// Every byte from one descriptor's position to its end into the other.
bool copyBytes(int from, int to)
{
    char buffer[64 * 1024];
    for (;;)
    {
        const ssize_t got = ::read(from, buffer, sizeof(buffer));
        if (got == 0)
            return true;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A short write counts as failure, so a full disk cannot pass for a whole copy.
        if (writeDescriptor(to, buffer, static_cast<size_t>(got)) != static_cast<size_t>(got))
            return false;
    }
}

// A file without any write bit is read-only for root too, as editors treat
// it; otherwise the system's answer.
bool mayRewrite(const char* path, const struct stat& info)
{
    // Reading is required as well as writing, because the old bytes must be copied out first.
    return S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0 &&
           ::faccessat(AT_FDCWD, path, R_OK, AT_EACCESS) == 0;
}

// "<target>~", or "<target>~<n>" when taken: a new file, never a link or an
// existing name.
UniqueFd createCopyBeside(const core::stringc& target, core::stringc& copyPath)
{
    for (int attempt = 1; attempt <= copyNameAttempts; ++attempt)
    {
        core::stringc name = target;
        name.append('~');
        if (attempt > 1)
            name.append(core::stringc(attempt));
        // Only the owner may read the copy while it fills; the constructor widens the mode once
        // the group is settled.
        UniqueFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd)
        {
            copyPath = name;
            return fd;
        }
        // Another name helps only when this one is taken.
        if (errno != EEXIST)
            break;
    }
    return UniqueFd(-1);
}
} // namespace

InPlaceRewrite::InPlaceRewrite(const core::stringw& target)
{
    core::stringc given;
    const char* name = systemPathOrNull(target, given);
    if (!name)
        return;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(name, nullptr), &std::free);
    struct stat info
    {
    };
    if (!real || ::stat(real.get(), &info) != 0 || !mayRewrite(real.get(), info))
        return;
    TargetPath = real.get();

    UniqueFd original(::open(TargetPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    UniqueFd copy = original ? createCopyBeside(TargetPath, CopyPath) : UniqueFd(-1);
    if (!copy)
        return;
    // The copy may be read by whom the file may be read; the group is the
    // file's where the system lets this user give it.
    if (::fchown(copy.get(), static_cast<uid_t>(-1), info.st_gid) != 0)
        info.st_mode &= ~static_cast<mode_t>(0070);
    // Execute and set-id bits are dropped: 0750 gives a copy of 0640, or 0600 when the group was
    // refused. The sync must come before the file is emptied, or a crash could lose both.
    const bool copied = copyBytes(original.get(), copy.get()) && ::fchmod(copy.get(), info.st_mode & 0666) == 0 &&
                        ::fsync(copy.get()) == 0;
    if (!copied || ::close(copy.release()) != 0)
    {
        ::unlink(CopyPath.c_str());
        CopyPath = core::stringc();
        return;
    }
    // This open empties the file. If it fails the old bytes are untouched, so the copy can go.
    UniqueFd emptied(::open(TargetPath.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
    if (!emptied)
    {
        ::unlink(CopyPath.c_str());
        CopyPath = core::stringc();
        return;
    }
    Stream = streamOver(std::move(emptied), "wb");
    if (!Stream)
        restore();
}

InPlaceRewrite::~InPlaceRewrite()
{
    if (Stream)
    {
        // Closed first, so that bytes still buffered are not written over the restored content.
        Stream.reset();
        restore();
    }
}

bool InPlaceRewrite::commit()
{
    if (!Stream)
        return false;
    std::FILE* file = Stream.release();
    bool finished = std::fflush(file) == 0 && !std::ferror(file) && ::fsync(::fileno(file)) == 0;
    // fclose stands on the left so that it runs even after an earlier failure.
    finished = std::fclose(file) == 0 && finished;
    if (!finished)
    {
        restore();
        return false;
    }
    Committed = true;
    ::unlink(CopyPath.c_str());
    CopyPath = core::stringc();
    return true;
}

void InPlaceRewrite::restore()
{
    if (CopyPath.empty())
        return;
    UniqueFd copy(::open(CopyPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    UniqueFd target(copy ? ::open(TargetPath.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC) : -1);
    // The copy is removed only once the old bytes are synced and closed without error.
    if (target && copyBytes(copy.get(), target.get()) && ::fsync(target.get()) == 0 && ::close(target.release()) == 0)
    {
        ::unlink(CopyPath.c_str());
        return;
    }
    fromSystemPath(CopyPath.c_str(), KeptCopy);
}
} // namespace kem::platform
