#pragma once

#include "core/kemString.h"
#include "core/platform/kemSystemFiles.h"

namespace kem::platform
{
// New content for a file, written into a scratch file beside it and renamed
// over it in one step: the file holds either all of its old bytes or all of
// the new ones, and a failed or abandoned write leaves it as it was. A link
// is followed (the file it names gets the new bytes and the link stays); other
// hard links of the file keep the old bytes.
class ReplacementFile
{
public:
    // Makes the scratch file with the permissions the target has (those of
    // any newly created file when there is no target yet). Not open for an
    // empty path, a target that is not a regular file (a folder, a device, a
    // dangling link), or a folder that takes no new file.
    explicit ReplacementFile(const core::stringw& target);
    // Removes the scratch file unless it was committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool isOpen() const { return !ScratchPath.empty(); }

    // The scratch file's stream, handed over once; its new holder writes and
    // flushes it before commit.
    UniqueFile takeStream() { return std::move(Stream); }

    // Puts the scratch file in the target's place. False, with the target
    // untouched and the scratch file left for the destructor, when the file
    // is not open, was committed already, or the system refuses the rename.
    // With synced, the new bytes reach the disk before the rename and the
    // rename itself after it (a project survives a power cut as old or new),
    // and a refused sync fails the commit.
    bool commit(bool synced = false);

private:
    core::stringc TargetPath;  // system form, a link resolved
    core::stringc ScratchPath; // system form; empty when not open
    UniqueFile Stream;
    bool Committed = false;
};
} // namespace kem::platform
