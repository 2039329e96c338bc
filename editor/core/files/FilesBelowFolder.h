#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

namespace kem::io
{
class IWriteFile;
} // namespace kem::io

// Files written below a folder that the writes must not leave: the published
// site, whose folder, page and picture names come from project files. A
// relative path is taken below the folder only when every part is a real
// name (not empty, not made only of dots, no '\'), and no symbolic link is
// followed below the folder (the folder itself may be one the user chose).
// Paths are UTF-16 with '/' separators. Failure is false or null; nothing
// shows a message.
namespace kem::core
{
// Whether relativePath names something strictly below a folder by the rule
// above.
bool isPathBelowFolder(const stringw& relativePath);

// Makes every missing folder of relativePath below folder. True when each
// is a folder afterwards.
bool createDirectoriesBelow(const stringw& folder, const stringw& relativePath);

// A file below folder whose bytes land in place as they are written: copies
// the bytes of source into folder + relativePath, through a scratch file
// beside it that replaces the target only once every byte is written (a
// link at the target is replaced, not followed). False, with the target as
// it was, when the source cannot be read or ends early, the target's folder
// is missing or a link, or writing fails. Copying a file onto itself leaves
// it whole.
bool copyFileBelow(const stringw& source, const stringw& folder, const stringw& relativePath);

// The same for bytes in memory.
bool writeFileBelow(const void* data, u32 size, const stringw& folder, const stringw& relativePath);
} // namespace kem::core

namespace kem::io
{
// Opens folder + relativePath for writing, created or emptied, its folders
// already there; the stream reports folder + relativePath as its name. One
// reference for the caller; null when the path is not below folder, a step
// or the file itself is a link or not what it should be, or the system
// refuses.
IWriteFile* createWriteFileBelow(const core::stringw& folder, const core::stringw& relativePath);
} // namespace kem::io
