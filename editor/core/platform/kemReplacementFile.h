#pragma once

#include "core/text/kemString.h"
#include "core/platform/kemSystemFiles.h"

namespace kem::platform
{
// Tries before a folder full of our own leftovers counts as refusing.
inline constexpr int scratchNameAttempts = 64;

// A hidden name no other writer in a folder guesses (".quillfold-<12
// letters>.tmp"), so O_EXCL makes a fresh file instead of failing on, or
// writing through, one planted there.
core::stringc randomScratchName();

// New content for a file, written into a scratch file beside it and renamed
// over it in one step: the file holds either all of its old bytes or all of
// the new ones, and a failed or abandoned write leaves it as it was. A link
// is followed (the file it names gets the new bytes and the link stays); other
// hard links of the file keep the old bytes.
//
// The scratch file is named after the target (".<name>.quillfold-<12
// letters>.tmp", the name cut to fit the system's limit) and is held locked
// (flock) from just after its making until it has been renamed or removed,
// so that what a killed replacement left can be told from one still being
// written (see removeAbandonedScratchFiles). A file a clean-up removed in the
// moment before the lock is left for another name.
class ReplacementFile
{
public:
    // Makes the scratch file with the owner, group and permissions the target
    // has (those of any newly created file when there is no target yet). Not
    // open for an empty path, a target that is not a regular file (a folder,
    // a device, a dangling link), a target this process may not write (by the
    // system's answer, and for root too by its mode: a file without any write
    // bit is read-only for everyone), a target whose owner or group the
    // process cannot give the scratch file, or a folder that takes no new
    // file.
    explicit ReplacementFile(const core::stringw& target);
    // Removes the scratch file unless it was committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool isOpen() const { return !ScratchPath.empty(); }
    // Not open only because a new file could not be given the target's
    // owner, group and permissions (a user who may write a file of another
    // owner): the target itself may still be written in place.
    bool ownerCouldNotBeKept() const { return OwnerNotKept; }

    // The scratch file's stream, to write the new bytes into; it stays this
    // object's, which closes it. Null when not open or once committed.
    std::FILE* stream() const { return Stream.get(); }

    // Puts the scratch file in the target's place. The stream that wrote is
    // flushed and closed first, and any error it reports (a write that failed
    // only now, a refused close) fails the commit. False, with the target
    // untouched and the scratch file left for the destructor, when the file
    // is not open, was committed already, or the system refuses a step. With
    // synced, the new bytes reach the disk through the descriptor that wrote
    // them (the one a write-back error is reported to) before the rename, and
    // the rename itself after it (a project survives a power cut as old or
    // new); a refused sync fails the commit.
    bool commit(bool synced = false);

private:
    core::stringc TargetPath;  // system form, a link resolved
    core::stringc ScratchPath; // system form; empty when not open
    UniqueFd Lock{-1};         // keeps the scratch file locked until it is renamed or removed
    UniqueFile Stream;
    bool Committed = false;
    bool OwnerNotKept = false;
};

// Removes the scratch files that replacements of the target left beside it
// when they were killed: only names of the target's own pattern, only
// regular files with no other link (never a link, which is not followed),
// and only files whose lock nobody holds, so a replacement still being
// written by this or another process stays. Failures are ignored: what
// cannot be removed now is tried again next time.
void removeAbandonedScratchFiles(const core::stringw& target);
} // namespace kem::platform
