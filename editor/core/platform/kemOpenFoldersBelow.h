#pragma once

#include "core/text/kemString.h"
#include "core/platform/kemConfinedOutputFile.h"
#include "core/platform/kemSystemFiles.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace kem::platform
{
// Files made below one folder, as safely as openWriteFileBelow makes them,
// through the folders on the way kept open: a file in a folder reached before is made in
// one step instead of a walk from the top. A kept folder is used only while
// its path still names it (the folder itself, below it no link); one that was
// moved, removed or replaced is opened anew as the path is now. At most a
// few dozen are kept; the folders are closed when the object goes. Each
// object is used by one thread at a time.
class OpenFoldersBelow
{
public:
    // keptLimit bounds the folders held open at once.
    explicit OpenFoldersBelow(const core::stringw& folder, size_t keptLimit = 64);
    OpenFoldersBelow(const OpenFoldersBelow&) = delete;
    OpenFoldersBelow& operator=(const OpenFoldersBelow&) = delete;

    const core::stringw& getFolder() const { return Folder; }

    // folder + relativePath to be written (see ConfinedOutputFile); the
    // folders on the way must exist. Not open when the path is refused, a
    // step is a link, the last part is a link or not a regular file, or the
    // system refuses. A file is made at once, without looking for one
    // there first, while the files before it were new.
    ConfinedOutputFile openOutputFile(const core::stringw& relativePath);

private:
    struct SKept
    {
        UniqueFd fd;
        // What it is to the system, to tell whether a path still names it.
        u64 device;
        u64 inode;
    };

    // The folder itself, as its path names it now; null when that is no
    // folder that can be opened.
    const SKept* keepFolder();
    // The folder name inside parent, kept under key (the parts down to it);
    // null when it is missing, a link or no folder.
    const SKept* keepChild(const SKept& parent, const std::string& key, const char* name);
    // Keeps fd under key in place of what was kept there; null when fd is
    // invalid or cannot be asked what it is.
    const SKept* keep(const std::string& key, UniqueFd fd);

    core::stringw Folder;
    // Empty when the folder has no system form.
    core::stringc SystemFolder;
    // By the parts leading to the folder joined with '/'; the folder itself
    // under "".
    std::unordered_map<std::string, SKept> Kept;
    size_t KeptLimit;
    // Whether the last file opened was made new: a first publish makes
    // every file, one over earlier output nearly none.
    bool LastFileNew = false;
};
} // namespace kem::platform
