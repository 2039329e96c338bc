#include "core/platform/kemConfinedOutputFile.h"

#include "core/platform/kemConfinedFiles.h"
#include "core/platform/kemReplacementFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kem::platform
{
namespace
{
UniqueFd createNew(int parent, const char* name)
{
    return UniqueFd(::openat(parent, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
}

// Whether name in parent is still the file open as fd: what someone else put
// there meanwhile is not ours to remove.
bool isStillThere(int parent, const char* name, int fd)
{
    struct stat open
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &open) == 0 && ::fstatat(parent, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}
} // namespace

ConfinedOutputFile::ConfinedOutputFile(int parent, const char* name) : Name(name)
{
    // Most files of a publish are new: made with O_EXCL, the file is known to
    // be a fresh regular file, with nothing to check.
    UniqueFd made = createNew(parent, name);
    if (!made)
    {
        if (errno != EEXIST)
            return;
        // Only a regular file this user may write is replaced, as writing
        // into it would: a link, a pipe or a folder there stays as it is.
        struct stat old
        {
        };
        if (::fstatat(parent, name, &old, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(old.st_mode) ||
            ::faccessat(parent, name, W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
            return;
        for (int attempt = 0; attempt < scratchNameAttempts && !made; ++attempt)
        {
            std::string scratch = randomScratchName().c_str();
            made = createNew(parent, scratch.c_str());
            if (made)
                ScratchName = std::move(scratch);
            else if (errno != EEXIST)
                return;
        }
        // The replacement has the permissions the file had.
        if (made && ::fchmod(made.get(), old.st_mode & 07777) != 0)
        {
            ::unlinkat(parent, ScratchName.c_str(), 0);
            return;
        }
    }
    if (!made)
        return;
    Parent = UniqueFd(::fcntl(parent, F_DUPFD_CLOEXEC, 0));
    if (!Parent)
    {
        ::unlinkat(parent, ScratchName.empty() ? name : ScratchName.c_str(), 0);
        return;
    }
    File = std::move(made);
}

ConfinedOutputFile::~ConfinedOutputFile()
{
    abandon();
}

bool ConfinedOutputFile::commit()
{
    if (!File)
        return false;
    const std::string& made = ScratchName.empty() ? Name : ScratchName;
    // Only our own scratch file is put in the old file's place.
    if (!ScratchName.empty() && !isStillThere(Parent.get(), made.c_str(), File.get()))
    {
        File = UniqueFd(-1);
        return false;
    }
    if (::close(File.release()) != 0)
    {
        ::unlinkat(Parent.get(), made.c_str(), 0);
        return false;
    }
    if (ScratchName.empty())
        return true;
    if (putInPlaceOf(Parent.get(), ScratchName.c_str(), Name.c_str()))
        return true;
    ::unlinkat(Parent.get(), ScratchName.c_str(), 0);
    return false;
}

void ConfinedOutputFile::abandon()
{
    if (!File)
        return;
    const std::string& made = ScratchName.empty() ? Name : ScratchName;
    if (isStillThere(Parent.get(), made.c_str(), File.get()))
        ::unlinkat(Parent.get(), made.c_str(), 0);
    File = UniqueFd(-1);
}
} // namespace kem::platform
