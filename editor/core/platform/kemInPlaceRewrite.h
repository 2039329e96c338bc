#pragma once

#include "core/text/kemString.h"
#include "core/platform/kemSystemFiles.h"

namespace kem::platform
{
// New content written into an existing file itself, for a file that a
// replacement cannot take the place of while keeping its owner, group and
// permissions (a file of another owner that this user may write through the
// group). The file keeps them, and its other links see the new bytes.
//
// The old bytes are first copied beside it, as editors keep a backup
// ("<name>~", or "<name>~2" ... when taken; made without following links,
// never over an existing file, with the file's permissions, synced), and only
// then is the file emptied. A commit that succeeds removes the copy. A write
// that fails or is abandoned puts the old bytes back and then removes the
// copy; when even that fails the copy stays, holding the old bytes, and
// keptCopyPath() names it.
class InPlaceRewrite
{
public:
    // Not open for a target that is not a regular file this process may
    // write, or when the copy cannot be made whole beside it.
    explicit InPlaceRewrite(const core::stringw& target);
    // Puts the old bytes back unless committed.
    ~InPlaceRewrite();
    InPlaceRewrite(const InPlaceRewrite&) = delete;
    InPlaceRewrite& operator=(const InPlaceRewrite&) = delete;

    bool isOpen() const { return Stream != nullptr || Committed; }

    // The file's stream, emptied, to write the new bytes into; it stays this
    // object's. Null when not open or once committed.
    std::FILE* stream() const { return Stream.get(); }

    // Flushes, syncs and closes the stream; true when every step succeeded,
    // and then the copy is removed. On false the old bytes are put back.
    bool commit();

    // The copy holding the old bytes when they could not be put back (UTF-16
    // path); empty otherwise.
    const core::stringw& keptCopyPath() const { return KeptCopy; }

private:
    void restore();

    core::stringc TargetPath; // system form, a link resolved
    core::stringc CopyPath;   // system form; empty when there is no copy
    UniqueFile Stream;
    bool Committed = false;
    core::stringw KeptCopy;
};
} // namespace kem::platform
