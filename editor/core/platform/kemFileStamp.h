#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

namespace kem::platform
{
// What tells one state of a file on disk from another: which file the name
// leads to (a file another program saved by renaming a new one over it is
// another file) and its size and last change. A file that is not there has
// the empty stamp.
struct SFileStamp
{
    bool exists = false;
    u64 device = 0;
    u64 inode = 0;
    s64 size = 0;
    s64 modifiedSeconds = 0;
    s64 modifiedNanoseconds = 0;

    bool operator==(const SFileStamp&) const = default;
};

// The stamp of the file path names (a link is followed); empty when there is
// none or the path has no system form.
SFileStamp fileStampOf(const core::stringw& path);
} // namespace kem::platform
