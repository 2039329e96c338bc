#include "core/platform/kemReplacementFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kem::platform
{
core::stringc randomScratchName()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::uniform_int_distribution<unsigned> pick(0, sizeof(letters) - 2);
    core::stringc name(".quillfold-");
    for (int i = 0; i < 12; ++i)
        name.append(letters[pick(device)]);
    name.append(".tmp");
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

    const s32 slash = TargetPath.findLast('/');
    const core::stringc folder = TargetPath.subString(0, slash + 1);
    for (int attempt = 0; attempt < scratchNameAttempts; ++attempt)
    {
        const core::stringc scratch = folder + randomScratchName();
        // 0666 less the umask, as for any file the program creates.
        UniqueFd fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd)
        {
            if (errno == EEXIST)
                continue;
            return;
        }
        if (!exists || ::fchmod(fd.get(), info.st_mode & 0777) == 0)
            Stream = streamOver(std::move(fd), "wb");
        if (!Stream)
        {
            ::unlink(scratch.c_str());
            return;
        }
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
    if (Committed && synced)
    {
        // The rename is done; a folder that cannot be synced does not undo it.
        const s32 slash = TargetPath.findLast('/');
        const core::stringc folder = slash < 0 ? core::stringc(".") : TargetPath.subString(0, slash + 1);
        syncFolder(folder.c_str());
    }
    return Committed;
}
} // namespace kem::platform
