#include "app/platform/ProgramFolders.h"

#include "core/files/FileHelpers.h"
#include "core/platform/kemSystemFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kem::app
{
namespace
{
// Whether a new file can be made in folder. Tried rather than asked of the
// folder's mode: root may write where the mode says no, a read-only mount
// refuses what the mode allows, and the file system decides with the
// process's file-system user, which access() does not use.
bool canMakeFileIn(const core::stringw& folder)
{
    core::stringc system;
    if (folder.empty() || !kem::platform::toSystemPath(folder, system))
        return false;
    const std::string probe = std::string(system.c_str()) + "/.quillfold-write-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool makePrivateFolder(const core::stringw& folder)
{
    core::stringc system;
    if (!kem::platform::toSystemPath(folder, system))
        return false;
    if (::mkdir(system.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {
    };
    return ::stat(system.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

kem::core::stringw templatesFolder()
{
    return kem::core::getProgramDataFolder("templates");
}

kem::core::stringw userTemplatesFolder()
{
    char16_t dataFolder[core::appDataFolderBufferSize];
    // The current folder stands in only where there is no home at all; a
    // template kept there would be lost, so there is no user folder then.
    if (!core::getAppDataFolder(dataFolder, false) || core::stringw(dataFolder) == u"./")
        return core::stringw();
    core::stringw folder(dataFolder);
    folder += u"templates";
    return folder;
}

kem::core::stringw templatesFolderToSaveIn(const kem::core::stringw& programFolder)
{
    if (canMakeFileIn(programFolder))
        return programFolder;
    const core::stringw user = userTemplatesFolder();
    if (user.empty() || !makePrivateFolder(user))
        return core::stringw();
    return user;
}
} // namespace kem::app
