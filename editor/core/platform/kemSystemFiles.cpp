/*
 * Turns UTF-16 paths into system paths and works on files through POSIX calls, reporting failure
 * by return value. Functions given a path first pass it through systemPathOrNull, so an empty or
 * unconvertible path fails before the system sees it. Opening goes from a descriptor, held by
 * UniqueFd while it is checked, to a buffered stream that takes over its ownership. The positional
 * read and the kernel copy work on the descriptor under a stream, so bytes still in that stream's
 * buffer are not seen by them.
 */
#include "core/platform/kemSystemFiles.h"

#include "core/text/kemUtf.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kem::platform
{
UniqueFd::~UniqueFd()
{
    // A negative value marks a descriptor that was released or moved away, so it is closed once,
    // by its last owner.
    if (Fd >= 0)
        ::close(Fd);
}

const char* systemPathOrNull(const core::stringw& path, core::stringc& storage)
{
    if (path.empty() || !toSystemPath(path, storage))
        return nullptr;
    // The pointer leads into storage, so it holds only while the caller keeps storage alive and
    // unchanged.
    return storage.c_str();
}

// Strict conversion both ways: a path needs an exact round trip, so text that
// is not well formed fails instead of being cut or replaced.
bool toSystemPath(const core::stringw& path, core::stringc& out)
{
    out = core::stringc();
    const u32 length = path.size();
    for (u32 i = 0; i < length; ++i)
        if (path[i] == 0)
            return false; // the system would see a shorter name
    // One UTF-16 unit needs at most three UTF-8 bytes (a surrogate pair takes four for two units),
    // so the conversion cannot run out of room. The extra byte keeps the buffer from being empty.
    std::vector<u8> bytes(static_cast<size_t>(length) * 3 + 1);
    const char16_t* source = path.c_str();
    u8* target = bytes.data();
    const auto result =
        core::ConvertUTF16toUTF8(&source, path.c_str() + length, &target, bytes.data() + bytes.size() - 1,
                                 core::ConversionFlags::strictConversion);
    if (result != core::ConversionResult::conversionOK)
        return false;
    // The converter moved target past the last byte written, so the difference is the length: "é/"
    // gets a buffer of 7 bytes and uses 3.
    out = core::stringc(reinterpret_cast<const char*>(bytes.data()), static_cast<u32>(target - bytes.data()));
    return true;
}

bool fromSystemPath(const char* bytes, core::stringw& out)
{
    out = core::stringw();
    if (!bytes)
        return false;
    const size_t length = std::strlen(bytes);
    // Keeps the length within u32 for the cast below.
    if (length >= UINT_MAX)
        return false;
    // No UTF-8 sequence gives more units than it has bytes: four bytes become a surrogate pair,
    // two units.
    std::vector<char16_t> units(length + 1);
    const auto* source = reinterpret_cast<const u8*>(bytes);
    char16_t* target = units.data();
    const auto result = core::ConvertUTF8toUTF16(&source, source + length, &target, units.data() + length,
                                                 core::ConversionFlags::strictConversion);
    if (result != core::ConversionResult::conversionOK)
        return false;
    out = core::stringw(units.data(), static_cast<u32>(target - units.data()));
    return true;
}

UniqueFile openRegularFile(const core::stringw& path, EFileAccess access, bool refuseSymlink, s32& size)
{
    size = 0;
    core::stringc systemPath;
    const char* name = systemPathOrNull(path, systemPath);
    if (!name)
        return nullptr;

    // O_NONBLOCK keeps a pipe from stalling the open until we have seen what
    // the path names; O_TRUNC is left out so nothing is emptied before then.
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (refuseSymlink)
        flags |= O_NOFOLLOW;
    if (access == EFileAccess::Read)
        flags |= O_RDONLY;
    else
        flags |= O_WRONLY | O_CREAT | (access == EFileAccess::Append ? O_APPEND : 0);

    UniqueFd fd(::open(name, flags, 0666));
    if (!fd)
        return nullptr;

    struct stat info
    {
    };
    // Asks the descriptor and not the path, so the file checked is the one that was opened even if
    // the name changes meanwhile.
    bool ok = ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode);
    if (ok && access == EFileAccess::Write)
    {
        ok = ::ftruncate(fd.get(), 0) == 0;
        // The size was read before the truncation. Setting it to 0 lets a 3 GiB file be opened for
        // Write, while Read and Append refuse it below.
        info.st_size = 0;
    }
    // Files of 2 GiB or more are refused rather than reported with a wrapped
    // or clamped size: a copy would otherwise stop early and claim success.
    if (ok)
        ok = info.st_size >= 0 && info.st_size <= INT_MAX;
    if (ok)
    {
        // The flag has served its purpose once the file is known to be regular; the other status
        // flags, O_APPEND among them, are kept.
        const int statusFlags = ::fcntl(fd.get(), F_GETFL);
        ok = statusFlags != -1 && ::fcntl(fd.get(), F_SETFL, statusFlags & ~O_NONBLOCK) == 0;
    }
    if (!ok)
        return nullptr;
    const char* mode = access == EFileAccess::Read ? "rb" : (access == EFileAccess::Append ? "ab" : "wb");
    UniqueFile file = streamOver(std::move(fd), mode);
    if (file)
        size = static_cast<s32>(info.st_size);
    return file;
}

bool isAnythingAt(const core::stringw& path)
{
    core::stringc storage;
    const char* name = systemPathOrNull(path, storage);
    struct stat info
    {
    };
    // lstat looks at a link itself, so one that leads nowhere still counts.
    return name && ::lstat(name, &info) == 0;
}

bool isReadableRegularFile(const core::stringw& path)
{
    core::stringc systemPath;
    const char* name = systemPathOrNull(path, systemPath);
    if (!name)
        return false;
    // Opening answers for permissions, ACLs and read-only mounts alike.
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

bool makeFolder(const core::stringw& path, unsigned mode)
{
    core::stringc systemPath;
    const char* name = systemPathOrNull(path, systemPath);
    if (!name)
        return false;
    if (::mkdir(name, static_cast<mode_t>(mode)) == 0)
        return true;
    // EEXIST is also the answer for a plain file of that name, so stat decides below; it follows
    // links, and a link to a folder is accepted.
    if (errno != EEXIST)
        return false;
    struct stat info
    {
    };
    return ::stat(name, &info) == 0 && S_ISDIR(info.st_mode);
}

bool removeFile(const core::stringw& path)
{
    core::stringc systemPath;
    const char* name = systemPathOrNull(path, systemPath);
    return name && ::unlink(name) == 0;
}

bool renameWithoutReplacing(const core::stringw& from, const core::stringw& to)
{
    core::stringc fromStorage;
    core::stringc toStorage;
    const char* fromName = systemPathOrNull(from, fromStorage);
    const char* toName = systemPathOrNull(to, toStorage);
    if (!fromName || !toName)
        return false;
    if (::renameat2(AT_FDCWD, fromName, AT_FDCWD, toName, RENAME_NOREPLACE) == 0)
        return true;
    // Some file systems (older network ones) do not offer the flag; a hard
    // link also refuses an existing name.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // Link and unlink are two steps, so for a moment the file has both names. If the old one
    // cannot be removed, the new one is taken away again.
    if (::link(fromName, toName) != 0)
        return false;
    if (::unlink(fromName) != 0)
    {
        ::unlink(toName);
        return false;
    }
    return true;
}

UniqueFile streamOver(UniqueFd fd, const char* mode)
{
    UniqueFile file(::fdopen(fd.get(), mode));
    // The stream now closes the descriptor, so fd must let go or it would be closed twice. When
    // fdopen fails, fd keeps it and closes it on return.
    if (file)
        fd.release();
    return file;
}

namespace
{
bool isOpenFileAt(int folder, const char* name, int fd, int flags)
{
    struct stat open
    {
    };
    struct stat named
    {
    };
    // Inode numbers are unique only within one file system, hence the device too.
    return ::fstat(fd, &open) == 0 && ::fstatat(folder, name, &named, flags) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}
} // namespace

bool isFileAt(std::FILE* file, const core::stringw& path)
{
    core::stringc systemPath;
    const char* name = systemPathOrNull(path, systemPath);
    return file && name && isOpenFileAt(AT_FDCWD, name, ::fileno(file), 0);
}

bool namesOpenFile(int folder, const char* name, int fd)
{
    return isOpenFileAt(folder, name, fd, AT_SYMLINK_NOFOLLOW);
}

bool currentFolder(core::stringc& out)
{
    out = core::stringc();
    std::vector<char> buffer(PATH_MAX);
    if (!::getcwd(buffer.data(), buffer.size()))
        return false;
    out = buffer.data();
    return true;
}
size_t writeStream(std::FILE* file, const void* bytes, size_t size)
{
    return ::fwrite_unlocked(bytes, 1, size, file);
}

size_t writeDescriptor(int fd, const void* bytes, size_t size)
{
    const char* next = static_cast<const char*>(bytes);
    size_t taken = 0;
    while (taken < size)
    {
        const ssize_t written = ::write(fd, next + taken, size - taken);
        if (written < 0 && errno == EINTR)
            continue;
        // A result of 0 also ends the loop, which would otherwise repeat without progress. After a
        // short write of 4 bytes out of 10, the next call offers the remaining 6.
        if (written <= 0)
            break;
        taken += static_cast<size_t>(written);
    }
    return taken;
}

void leaveBufferingToCaller(std::FILE* file)
{
    std::setvbuf(file, nullptr, _IONBF, 0);
}

s32 tellStream(std::FILE* file)
{
    if (!file)
        return 0;
    const off_t pos = ftello(file);
    if (pos < 0)
        return 0;
    return pos > INT_MAX ? INT_MAX : static_cast<s32>(pos);
}

bool seekStream(std::FILE* file, s32 position, bool relative, s64 limit)
{
    if (!file)
        return false;
    // Added in s64, so position 2147483000 plus 1000 gives 2147484000 for the limit check instead
    // of overflowing.
    const s64 target = relative ? static_cast<s64>(tellStream(file)) + position : position;
    if (target < 0 || target > limit)
        return false;
    return fseeko(file, static_cast<off_t>(target), SEEK_SET) == 0;
}

s32 readStreamAt(std::FILE* file, s64 offset, void* buffer, u32 count)
{
    if (!file || !buffer || offset < 0)
        return 0;
    // Keeps the byte count within the s32 result.
    if (count > INT_MAX)
        count = INT_MAX;
    ssize_t got = 0;
    do
        got = ::pread(::fileno(file), buffer, count, static_cast<off_t>(offset));
    while (got < 0 && errno == EINTR);
    return got > 0 ? static_cast<s32>(got) : 0;
}

s64 copyStreamRangeAt(std::FILE* file, s64 offset, s64 count, std::FILE* target)
{
    if (!file || !target || offset < 0 || count < 0)
        return -1;
    // The kernel advances this offset in place of the file's own position; the null for target
    // makes it use and move that descriptor's position.
    loff_t from = static_cast<loff_t>(offset);
    s64 copied = 0;
    while (copied < count)
    {
        const ssize_t done =
            ::copy_file_range(::fileno(file), &from, ::fileno(target), nullptr, static_cast<size_t>(count - copied), 0);
        if (done < 0 && errno == EINTR)
            continue;
        // Only a refusal before the first byte answers -1. Later the caller must get the count, as
        // those bytes are already in target.
        if (done < 0 && copied == 0 &&
            (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF))
            return -1;
        // An error or the source's end: what was copied is what there is.
        if (done <= 0)
            break;
        copied += done;
    }
    return copied;
}

} // namespace kem::platform
