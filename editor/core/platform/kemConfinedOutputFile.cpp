#include "core/platform/kemConfinedOutputFile.h"

#include "core/platform/kemConfinedFiles.h"
#include "core/platform/kemReplacementFile.h"

#include <cerrno>
#include <cstring>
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

// Whether the file open as fd, of fileSize bytes when it was asked, holds
// exactly the size bytes at bytes.
bool holdsExactly(int fd, u64 fileSize, const void* bytes, size_t size)
{
    if (fileSize != size)
        return false;
    const char* expected = static_cast<const char*>(bytes);
    // Most pages and style sheets fit at once.
    char buffer[16 * 1024];
    size_t at = 0;
    for (;;)
    {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        // Grown or shrunk since it was asked its size: not what is wanted.
        if (got == 0)
            return at == size;
        const size_t read = static_cast<size_t>(got);
        if (read > size - at || std::memcmp(buffer, expected + at, read) != 0)
            return false;
        at += read;
    }
}
} // namespace

ConfinedOutputFile::ConfinedOutputFile(int parent, const char* name, bool likelyNew) : Name(name)
{
    // A publish over earlier output finds nearly every file there, a first
    // one none. Asked first, a file there is never tried with O_CREAT, which
    // locks the folder to find it exists; a new one is made with O_EXCL and
    // is known to be a fresh regular file, with nothing to check. Where none
    // is expected, making it at once looks the name up once rather than
    // twice; failing, the name is looked for as it would have been.
    struct stat old
    {
    };
    UniqueFd made = likelyNew ? createNew(parent, name) : UniqueFd(-1);
    if (!made && ::fstatat(parent, name, &old, AT_SYMLINK_NOFOLLOW) != 0)
    {
        if (errno != ENOENT)
            return;
        made = createNew(parent, name);
        // Made by someone else meanwhile: taken as a file that was there.
        if (!made && (errno != EEXIST || ::fstatat(parent, name, &old, AT_SYMLINK_NOFOLLOW) != 0))
            return;
    }
    if (!made)
    {
        // Only a regular file this user may write is replaced, as writing
        // into it would: a link, a pipe or a folder there stays as it is.
        if (!S_ISREG(old.st_mode) || ::faccessat(parent, name, W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
            return;
        // Its replacement is made beside it only once the new bytes are
        // known to differ; a folder that takes no new file is refused now,
        // whatever the bytes, as when the replacement was made at once.
        if (::faccessat(parent, ".", W_OK | X_OK, AT_EACCESS) != 0)
            return;
        Replacing = true;
        OldMode = old.st_mode & 07777;
        OldDevice = static_cast<u64>(old.st_dev);
        OldInode = static_cast<u64>(old.st_ino);
    }
    Parent = UniqueFd(::fcntl(parent, F_DUPFD_CLOEXEC, 0));
    if (!Parent && made)
        ::unlinkat(parent, name, 0);
    if (Parent)
        File = std::move(made);
}

ConfinedOutputFile::~ConfinedOutputFile()
{
    abandon();
}

ConfinedOutputFile& ConfinedOutputFile::operator=(ConfinedOutputFile&& other) noexcept
{
    if (this == &other)
        return *this;
    abandon();
    Parent = std::move(other.Parent);
    File = std::move(other.File);
    Name = std::move(other.Name);
    Replacing = other.Replacing;
    OldMode = other.OldMode;
    OldDevice = other.OldDevice;
    OldInode = other.OldInode;
    Compared = std::move(other.Compared);
    return *this;
}

bool ConfinedOutputFile::commit(const void* bytes, size_t size)
{
    if (!Parent)
        return false;
    if (Replacing)
    {
        const bool asCompared = Compared && Compared->bytes.size() == size &&
                                std::memcmp(Compared->bytes.data(), bytes, size) == 0 && isAsCompared();
        const bool same = asCompared ? Compared->held : holdsNow(bytes, size);
        const bool placed = same || replace(bytes, size);
        Parent = UniqueFd(-1);
        Compared.reset();
        return placed;
    }
    if (writeDescriptor(File.get(), bytes, size) != size)
    {
        abandon();
        return false;
    }
    const bool closed = ::close(File.release()) == 0;
    if (!closed)
        ::unlinkat(Parent.get(), Name.c_str(), 0);
    Parent = UniqueFd(-1);
    return closed;
}

void ConfinedOutputFile::compareNow(const void* bytes, size_t size)
{
    Compared.reset();
    if (!Parent || !Replacing)
        return;
    SComparison comparison;
    // Its state is taken before it is read: a change while it is read shows
    // at commit.
    const UniqueFd there = openTheFileChecked(comparison.file);
    if (!there)
        return;
    comparison.held = holdsExactly(there.get(), comparison.file.size, bytes, size);
    comparison.bytes.assign(static_cast<const char*>(bytes), size);
    Compared = std::move(comparison);
}

ConfinedOutputFile::SFileState ConfinedOutputFile::stateOf(const struct stat& info)
{
    return {static_cast<u64>(info.st_dev),
            static_cast<u64>(info.st_ino),
            static_cast<u64>(info.st_size),
            {info.st_mtim.tv_sec, info.st_mtim.tv_nsec},
            {info.st_ctim.tv_sec, info.st_ctim.tv_nsec}};
}

UniqueFd ConfinedOutputFile::openTheFileChecked(SFileState& state) const
{
    // Opened when it is compared rather than when the file was asked for.
    // Not blocking, should a pipe have taken its place meanwhile; one this
    // user may not read is replaced.
    UniqueFd there(::openat(Parent.get(), Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info
    {
    };
    if (!there || ::fstat(there.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<u64>(info.st_dev) != OldDevice || static_cast<u64>(info.st_ino) != OldInode)
        return UniqueFd(-1);
    state = stateOf(info);
    return there;
}

bool ConfinedOutputFile::holdsNow(const void* bytes, size_t size) const
{
    SFileState state;
    const UniqueFd there = openTheFileChecked(state);
    return there && holdsExactly(there.get(), state.size, bytes, size);
}

bool ConfinedOutputFile::isAsCompared() const
{
    struct stat info
    {
    };
    return ::fstatat(Parent.get(), Name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && stateOf(info) == Compared->file;
}

bool ConfinedOutputFile::replace(const void* bytes, size_t size)
{
    UniqueFd made{-1};
    std::string scratch;
    for (int attempt = 0; attempt < scratchNameAttempts && !made; ++attempt)
    {
        scratch = randomScratchName().c_str();
        made = createNew(Parent.get(), scratch.c_str());
        if (!made && errno != EEXIST)
            return false;
    }
    if (!made)
        return false;
    // The replacement has the permissions the file had.
    const bool written = ::fchmod(made.get(), OldMode) == 0 && writeDescriptor(made.get(), bytes, size) == size;
    // Only our own scratch file is put in the old file's place, or removed.
    if (!namesOpenFile(Parent.get(), scratch.c_str(), made.get()))
        return false;
    if (::close(made.release()) == 0 && written && putInPlaceOf(Parent.get(), scratch.c_str(), Name.c_str()))
        return true;
    ::unlinkat(Parent.get(), scratch.c_str(), 0);
    return false;
}

void ConfinedOutputFile::abandon()
{
    if (!Parent)
        return;
    if (!Replacing && File && namesOpenFile(Parent.get(), Name.c_str(), File.get()))
        ::unlinkat(Parent.get(), Name.c_str(), 0);
    File = UniqueFd(-1);
    Parent = UniqueFd(-1);
}
} // namespace kem::platform
