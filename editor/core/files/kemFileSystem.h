#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

namespace kem::io
{
class IReadFile;
class IWriteFile;

// Whether the last part of a path may be a symbolic link when a file is
// opened for writing. Files made in the program's private folders use Refuse,
// so a planted link cannot redirect the write elsewhere.
enum class ESymlinks
{
    Follow,
    Refuse,
};

// Every factory answers a new stream with one reference, owned by the caller,
// who drops it when done. Paths are UTF-16 and reach the system as UTF-8,
// exactly as given (names are case-sensitive).

// Opens a regular file for reading. Null for an empty path, a missing or
// unreadable file, anything that is not a regular file (folders, pipes,
// devices), and a file of 2 GiB or more, whose size the stream could not state.
IReadFile* createReadFile(const core::stringw& fileName);

// Opens a regular file for writing: with append set the existing bytes stay
// and every write lands at the end, otherwise the file is created or emptied.
// Null for an empty path, a target that is not a regular file, or one that
// cannot be opened; in append mode also for a file of 2 GiB or more.
IWriteFile* createWriteFile(const core::stringw& fileName, bool append, ESymlinks links = ESymlinks::Follow);

// A stream over size bytes at memory. Unless deleteMemoryWhenDropped is set
// the caller keeps the block and must keep it alive while the stream lives;
// when set, the block must come from new u8[] (or char[]) and the stream
// releases it. A null block or a negative size gives an empty stream. Never null.
IReadFile* createMemoryReadFile(const void* memory, s32 size, const core::stringc& fileName,
                                bool deleteMemoryWhenDropped);

// A window of areaSize bytes of source starting at its current position; the
// window grabs source for its lifetime. The window is cut to what the source
// really holds from there. Null only for a null source.
IReadFile* createLimitReadFile(const core::stringw& fileName, IReadFile* source, s32 areaSize);
} // namespace kem::io
