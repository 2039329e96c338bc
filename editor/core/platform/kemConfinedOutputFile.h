#pragma once

#include "core/platform/kemSystemFiles.h"

#include <string>

namespace kem::platform
{
// One file written inside an open folder whose name shows only whole
// content: a new name is made at once and removed again when its bytes
// fail; a file already there keeps its old bytes until the new ones are all
// written into a scratch file beside it, which then takes its place. The old
// file is never emptied and rewritten: ext4 forces every file truncated and
// written again to disk when it is closed, which made a publish over the
// previous output several times slower than the first one.
class ConfinedOutputFile
{
public:
    // Not open.
    ConfinedOutputFile() = default;
    // name inside the open folder parent (duplicated; the caller keeps its
    // own). Not open when name is a link or not a regular file, or the
    // system refuses.
    ConfinedOutputFile(int parent, const char* name);
    // Abandons what was written unless committed.
    ~ConfinedOutputFile();
    ConfinedOutputFile(ConfinedOutputFile&&) noexcept = default;
    ConfinedOutputFile& operator=(ConfinedOutputFile&&) noexcept = default;
    ConfinedOutputFile(const ConfinedOutputFile&) = delete;
    ConfinedOutputFile& operator=(const ConfinedOutputFile&) = delete;

    bool isOpen() const { return static_cast<bool>(File); }
    // The descriptor the bytes go to; -1 when not open.
    int descriptor() const { return File.get(); }

    // Closes the file and puts it in its name's place; true when it is
    // there. False when not open, or when the system refuses a step: then
    // nothing of the new bytes is left and what was there stays.
    bool commit();
    // Closes the file and removes what was made; what was there stays.
    void abandon();

private:
    UniqueFd Parent{-1};
    UniqueFd File{-1};
    std::string Name;
    // The scratch file that takes an existing file's place; empty for a
    // new name.
    std::string ScratchName;
};
} // namespace kem::platform
