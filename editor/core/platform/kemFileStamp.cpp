/*
 * Asks the system about a path once and copies the identity, size and modification time into a
 * stamp that callers compare with an earlier one.
 */
#include "core/platform/kemFileStamp.h"

#include "core/platform/kemSystemFiles.h"

#include <sys/stat.h>

namespace kem::platform
{
SFileStamp fileStampOf(const core::stringw& path)
{
    core::stringc storage;
    const char* systemPath = systemPathOrNull(path, storage);
    struct stat status = {};
    // Every stat failure ends here, a refused folder as well as a missing file, and all such
    // stamps compare equal.
    if (!systemPath || ::stat(systemPath, &status) != 0)
        return SFileStamp();
    SFileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<u64>(status.st_dev);
    stamp.inode = static_cast<u64>(status.st_ino);
    stamp.size = static_cast<s64>(status.st_size);
    stamp.modifiedSeconds = static_cast<s64>(status.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<s64>(status.st_mtim.tv_nsec);
    return stamp;
}
} // namespace kem::platform
