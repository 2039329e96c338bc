#pragma once

#include "core/IReferenceCounted.h"
#include "core/kemTypes.h"

#include <cstdio>

namespace kem::core
{
template <typename T> class string;
using stringw = string<char16_t>;
} // namespace kem::core

namespace kem::io
{
// A readable byte stream: a disk file, a caller's memory block or a window of
// another stream. Positions and sizes are bytes from the stream's start; no
// implementation moves before its start or past its end.
class IReadFile : public virtual IReferenceCounted
{
public:
    // Copies up to sizeToRead bytes into buffer and answers how many it copied;
    // fewer than asked (0 included) means the end of the data was reached.
    virtual s32 read(void* buffer, u32 sizeToRead) = 0;

    // Moves to finalPos (from the start, or from the current position when
    // relativeMovement is set). False, with the position unchanged, when the
    // target lies outside the stream's data.
    virtual bool seek(s32 finalPos, bool relativeMovement = false) = 0;

    virtual s32 getSize() const = 0;
    virtual s32 getPos() const = 0;

    // The stream's own texts, valid while the stream lives. The narrow name
    // keeps the low byte of each unit of the wide one.
    virtual const char* getFileName() const = 0;
    virtual const char16_t* getFileNameW() const = 0;

    // True when the bytes come from the file that path names (the same file
    // on disk, whatever name or link reaches it), so writing there would
    // change them. Streams over memory answer false.
    virtual bool readsFromFileAt(const core::stringw& path) const
    {
        (void)path;
        return false;
    }
    // Copies up to count bytes from position into buffer without moving the
    // stream, whatever its position: safe on another thread while the stream
    // is read as usual. How many it copied (0 past the end); -1 when the
    // stream cannot read that way (a window of another stream, say).
    virtual s32 readAt(s64 position, void* buffer, u32 count) const
    {
        (void)position;
        (void)buffer;
        (void)count;
        return -1;
    }
    // Copies count bytes from position into the file target writes to, by
    // the system alone (no bytes pass through this process), without moving
    // the stream: safe on another thread as readAt is. How many it copied;
    // -1, with nothing copied, when the stream or the two files cannot be
    // copied that way (the caller then reads and writes the bytes itself).
    virtual s64 copyAt(s64 position, s64 count, std::FILE* target) const
    {
        (void)position;
        (void)count;
        (void)target;
        return -1;
    }
};
} // namespace kem::io
