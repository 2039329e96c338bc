#pragma once

#include "core/text/kemString.h"
#include "core/platform/kemSystemFiles.h"

#include <vector>

// Writing inside a folder that the writes must not leave (the published
// site): paths below the folder come from project content, and the folder
// may hold links that someone else planted. Every step below the folder is
// taken with openat and O_NOFOLLOW, so neither a name nor a symbolic link
// leads a write outside; the folder itself may be a link the user chose.
namespace kem::platform
{
// The parts of a path below a folder, in system form. False for a path that
// could leave it or names the folder itself: empty, starting with '/', a part
// that is empty or made only of dots ("", ".", "..", "..."), or a '\' (a
// separator where the files travel next). The relative path is kept
// exactly as given otherwise (case, characters).
bool splitPathBelow(const core::stringw& relativePath, std::vector<core::stringc>& parts);

// The folder of the last part of relativePath, opened through the folders
// before it (made with mode 0777 less the umask when makeFolders is set).
// lastPart receives the last part. An invalid fd when the path is refused or
// a step is missing, not a folder, or a link.
UniqueFd openParentBelow(const core::stringw& folder, const core::stringw& relativePath, bool makeFolders,
                         core::stringc& lastPart);

// Makes every missing folder of relativePath below folder. True when all of
// them are folders afterwards (links refused).
bool makeFoldersBelow(const core::stringw& folder, const core::stringw& relativePath);

// Opens name in the open folder parent for writing, created or emptied. An
// invalid fd when name is a link or not a regular file, or the system
// refuses.
UniqueFd openWriteFileIn(int parent, const char* name);

// Opens folder + relativePath for writing, created or emptied; the folders
// on the way must exist. Null when the path is refused, a step is a link,
// the last part is a link or not a regular file, or the system refuses.
UniqueFile openWriteFileBelow(const core::stringw& folder, const core::stringw& relativePath);

// Puts the file scratch in the place of name, both in the open folder
// parent, in one step: a file or link there is swapped out and removed
// (never followed); a folder stays. False, with scratch left, when the
// system refuses.
bool putInPlaceOf(int parent, const char* scratch, const char* name);

// New content for folder + relativePath, written into a scratch file beside
// it and renamed over it in one step (a link there is replaced, not
// followed): the file holds all its old bytes or all the new ones.
class ConfinedReplacement
{
public:
    ConfinedReplacement(const core::stringw& folder, const core::stringw& relativePath);
    // Removes the scratch file unless it was committed.
    ~ConfinedReplacement();
    ConfinedReplacement(const ConfinedReplacement&) = delete;
    ConfinedReplacement& operator=(const ConfinedReplacement&) = delete;

    bool isOpen() const { return !ScratchName.empty(); }
    // The scratch file's stream, to write the new bytes into; it stays this
    // object's, which closes it. Null when not open or once committed.
    std::FILE* stream() const { return Stream.get(); }
    // Flushes and closes the stream, then puts the scratch file in the
    // target's place. False, with the target untouched, when not open,
    // committed already, the stream reports an error, or the rename is
    // refused (a folder in the way).
    bool commit();

private:
    // Filled while Parent is opened, so declared before it.
    core::stringc LastPart;
    UniqueFd Parent;
    core::stringc ScratchName; // empty when not open
    UniqueFile Stream;
    bool Committed = false;
};
} // namespace kem::platform
