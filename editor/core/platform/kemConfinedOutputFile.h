#pragma once

#include "core/platform/kemSystemFiles.h"

#include <cstddef>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace kem::platform
{
// One file written inside an open folder whose name shows only whole
// content: a new name is made at once and removed again when its bytes
// fail; a file already there keeps its old bytes until the new ones are all
// written into a scratch file beside it, which then takes its place. The old
// file is never emptied and rewritten: ext4 forces every file truncated and
// written again to disk when it is closed, which made a publish over the
// previous output several times slower than the first one. A file already
// there that holds exactly the new bytes stays as it is: reading it back
// costs a fraction of making, renaming and removing a file in its folder,
// which is most of publishing a site again.
class ConfinedOutputFile
{
public:
    // Not open.
    ConfinedOutputFile() = default;
    // name inside the open folder parent (duplicated; the caller keeps its
    // own). Not open when name is a link or not a regular file, when a file
    // there may not be written or the folder takes no new file beside it,
    // or the system refuses. likelyNew tells that no file is expected there:
    // one is made at once, and looked for only when that fails.
    ConfinedOutputFile(int parent, const char* name, bool likelyNew = false);
    // Abandons what was written unless committed.
    ~ConfinedOutputFile();
    ConfinedOutputFile(ConfinedOutputFile&&) noexcept = default;
    // Abandons what this held, as its end would.
    ConfinedOutputFile& operator=(ConfinedOutputFile&& other) noexcept;
    ConfinedOutputFile(const ConfinedOutputFile&) = delete;
    ConfinedOutputFile& operator=(const ConfinedOutputFile&) = delete;

    bool isOpen() const { return static_cast<bool>(Parent); }
    // Whether the name was made new, no file being there.
    bool isNew() const { return isOpen() && !Replacing; }

    // Gives the file the size bytes at bytes as its whole content and puts
    // it in its name's place, once; true when it is there. False when not
    // open, or when the system refuses a step: then nothing of the new
    // bytes is left and what was there stays.
    bool commit(const void* bytes, size_t size);
    // Reads a file that was there now, on the caller's thread, rather than
    // when it is committed: a commit of those same bytes then takes the
    // verdict without reading the file again, as long as the file is still
    // the one compared, unchanged since as far as its size and times tell.
    // Files drafted on several threads are compared there, where one thread
    // writing them all spent most of publishing a site again reading them
    // back. Nothing for a file made new.
    void compareNow(const void* bytes, size_t size);
    // Closes the file and removes what was made; what was there stays.
    void abandon();

private:
    // What the system tells of a file: which file it is, its size and when
    // it last changed.
    struct SFileState
    {
        u64 device = 0;
        u64 inode = 0;
        u64 size = 0;
        s64 modified[2] = {};
        s64 changed[2] = {};
        bool operator==(const SFileState&) const = default;
    };
    // What compareNow found, and the file it read as it was then.
    struct SComparison
    {
        std::string bytes;
        bool held = false;
        SFileState file;
    };
    static SFileState stateOf(const struct stat& info);
    // The file at the name opened for reading, with its state, when it is
    // still the one that was there when this was made; not open otherwise.
    UniqueFd openTheFileChecked(SFileState& state) const;
    // Whether the file that was there holds exactly the size bytes at bytes.
    bool holdsNow(const void* bytes, size_t size) const;
    // Whether the file at the name is still the one compared, with the size
    // and times it had then.
    bool isAsCompared() const;
    // Writes the new bytes into a scratch file beside the old one and puts
    // it in the old one's place.
    bool replace(const void* bytes, size_t size);

    // Open until committed or abandoned.
    UniqueFd Parent{-1};
    // The new file, open for writing; not open with Replacing.
    UniqueFd File{-1};
    std::string Name;
    // Whether a file was there, which keeps its place when it holds the new
    // bytes already.
    bool Replacing = false;
    // The permissions of the file that was there, which its replacement
    // gets, and what it is to the system.
    unsigned OldMode = 0;
    u64 OldDevice = 0;
    u64 OldInode = 0;
    std::optional<SComparison> Compared;
};
} // namespace kem::platform
