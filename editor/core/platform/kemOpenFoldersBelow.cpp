#include "core/platform/kemOpenFoldersBelow.h"

#include "core/platform/kemConfinedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace kem::platform
{
namespace
{
bool isSameFile(const struct stat& info, u64 device, u64 inode)
{
    return static_cast<u64>(info.st_dev) == device && static_cast<u64>(info.st_ino) == inode;
}
} // namespace

OpenFoldersBelow::OpenFoldersBelow(const core::stringw& folder, size_t keptLimit)
    : Folder(folder), KeptLimit(keptLimit)
{
    if (!systemPathOrNull(Folder, SystemFolder))
        SystemFolder = core::stringc();
}

ConfinedOutputFile OpenFoldersBelow::openOutputFile(const core::stringw& relativePath)
{
    std::vector<core::stringc> parts;
    if (!splitPathBelow(relativePath, parts))
        return ConfinedOutputFile();
    // A site of many folders must not hold a descriptor for each: a desktop
    // may open no more than 1024. Forgotten here, before any is in use.
    if (Kept.size() >= KeptLimit)
        Kept.clear();
    const SKept* parent = keepFolder();
    std::string key;
    for (size_t i = 0; parent && i + 1 < parts.size(); ++i)
    {
        if (i > 0)
            key += '/';
        key += parts[i].c_str();
        parent = keepChild(*parent, key, parts[i].c_str());
    }
    if (!parent)
        return ConfinedOutputFile();
    ConfinedOutputFile file(parent->fd.get(), parts.back().c_str(), LastFileNew);
    if (file.isOpen())
        LastFileNew = file.isNew();
    return file;
}

const OpenFoldersBelow::SKept* OpenFoldersBelow::keepFolder()
{
    if (SystemFolder.empty())
        return nullptr;
    // The folder may be a link the user chose: followed, as an open would.
    struct stat now
    {
    };
    const auto kept = Kept.find(std::string());
    if (kept != Kept.end() && ::stat(SystemFolder.c_str(), &now) == 0 &&
        isSameFile(now, kept->second.device, kept->second.inode))
        return &kept->second;
    return keep(std::string(), UniqueFd(::open(SystemFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
}

const OpenFoldersBelow::SKept* OpenFoldersBelow::keepChild(const SKept& parent, const std::string& key,
                                                           const char* name)
{
    struct stat now
    {
    };
    const auto kept = Kept.find(key);
    if (kept != Kept.end() && ::fstatat(parent.fd.get(), name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        isSameFile(now, kept->second.device, kept->second.inode))
        return &kept->second;
    return keep(key, UniqueFd(::openat(parent.fd.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)));
}

const OpenFoldersBelow::SKept* OpenFoldersBelow::keep(const std::string& key, UniqueFd fd)
{
    // A folder that is gone from its path is not held open any longer.
    Kept.erase(key);
    struct stat info
    {
    };
    if (!fd || ::fstat(fd.get(), &info) != 0)
        return nullptr;
    const auto added =
        Kept.emplace(key, SKept{std::move(fd), static_cast<u64>(info.st_dev), static_cast<u64>(info.st_ino)});
    return &added.first->second;
}
} // namespace kem::platform
