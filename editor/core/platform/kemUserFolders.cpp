#include "core/files/FileHelpers.h"

#include "core/platform/kemSystemFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Where the per-user folders live on Linux: the XDG base directories, made
// private (0700), never the shared /tmp.
namespace kem::core
{
namespace
{
const char* homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    // Without $HOME (a stripped environment) the account's entry still knows.
    static thread_local std::vector<char> entryText(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, entryText.data(), entryText.size(), &found) != 0 || !found)
        return nullptr;
    return found->pw_dir && found->pw_dir[0] == '/' ? found->pw_dir : nullptr;
}

// $variable when it holds an absolute path (the XDG rules say to ignore a
// relative one), else the home folder followed by fallback; no trailing '/'.
bool xdgFolder(const char* variable, const char* fallback, stringc& out)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
    {
        out = value;
    }
    else
    {
        const char* home = homeFolder();
        if (!home)
            return false;
        out = home;
        out += "/";
        out += fallback;
    }
    while (out.size() > 1 && out.lastChar() == '/')
        out = out.subString(0, static_cast<s32>(out.size()) - 1);
    return true;
}

// Makes every missing folder of path with mode 0700; true when path ends up
// being a folder.
bool makePrivateFolders(const stringc& path)
{
    for (u32 i = 1; i <= path.size(); ++i)
    {
        if (i < path.size() && path[i] != '/')
            continue;
        const stringc prefix = path.subString(0, static_cast<s32>(i));
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder must be a real folder (not a link to one) that belongs to us;
// wider permissions than 0700 are taken back. Checked through one descriptor
// so the folder cannot be swapped between the check and the fix.
bool ensurePrivateFolder(const stringc& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    if (ok && (info.st_mode & 077) != 0)
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

bool copyToBuffer(const stringw& text, char16_t* buffer, u32 length)
{
    if (text.size() + 1 > length)
        return false;
    for (u32 i = 0; i <= text.size(); ++i)
        buffer[i] = text.c_str()[i];
    return true;
}
} // namespace

stringw getExecutableFolder()
{
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
    // A full buffer means the name may have been cut.
    if (length <= 0 || static_cast<size_t>(length) >= target.size())
        return stringw();
    target[static_cast<size_t>(length)] = 0;
    stringw path;
    if (!platform::fromSystemPath(target.data(), path))
        return stringw();
    const s32 slash = path.findLast(u'/');
    if (slash < 0)
        return stringw();
    if (slash == 0)
        return stringw(u"/");
    return path.subString(0, slash);
}

stringw getProgramDataFolder(const char* name)
{
    const auto below = [name](stringw folder)
    {
        folder.append(u"/");
        for (const char* c = name; *c; ++c)
            folder.append(static_cast<char16_t>(static_cast<unsigned char>(*c)));
        return folder;
    };
    const stringw executableFolder = getExecutableFolder();
    if (!executableFolder.empty())
    {
        const stringw beside = below(executableFolder);
        stringc system;
        struct stat status{};
        if (platform::toSystemPath(beside, system) && ::stat(system.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            return beside;
    }
    stringw installed;
    platform::fromSystemPath(QF_INSTALLED_DATA_DIR, installed);
    return below(installed);
}

stringw getXdgBaseFolder(const char* variable, const char* fallback, bool make)
{
    stringc base;
    stringw path;
    if (!xdgFolder(variable, fallback, base) || (make && !makePrivateFolders(base)) ||
        !platform::fromSystemPath(base.c_str(), path))
        return stringw();
    return path;
}

stringw getHomeFolder()
{
    const char* home = homeFolder();
    stringw path;
    if (!home || !platform::fromSystemPath(home, path))
        return stringw();
    return path;
}

bool getAppDataFolder(char16_t* buffer, bool useCurrentFolder)
{
    if (!buffer)
        return false;
    buffer[0] = 0;
    stringc base;
    if (useCurrentFolder || !xdgFolder("XDG_DATA_HOME", ".local/share", base) || !makePrivateFolders(base))
        return copyToBuffer(u"./", buffer, appDataFolderBufferSize);

    const stringc folder = base + "/Loomtrace";
    stringw result;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {
    };
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if (!platform::fromSystemPath(folder.c_str(), result))
        return false;
    result += u"/";
    return copyToBuffer(result, buffer, appDataFolderBufferSize);
}

stringw getTempFolder()
{
    stringc base;
    if (!xdgFolder("XDG_CACHE_HOME", ".cache", base) || !makePrivateFolders(base))
        return stringw();
    const stringc folder = base + "/quillfold";
    stringw result;
    if (!ensurePrivateFolder(folder) || !platform::fromSystemPath(folder.c_str(), result))
        return stringw();
    result += u"/";
    return result;
}

u32 getTempPath(u32 length, char16_t* buffer)
{
    if (!buffer || length == 0)
        return 0;
    buffer[0] = 0;
    const stringw folder = getTempFolder();
    if (folder.empty() || !copyToBuffer(folder, buffer, length))
        return 0;
    return folder.size();
}
} // namespace kem::core
