#pragma once

#include "core/IReferenceCounted.h"
#include "core/kemTypes.h"

namespace kem::io
{
// A writable byte stream: a disk file or a growing memory buffer.
class IWriteFile : public virtual IReferenceCounted
{
public:
    // Answers how many bytes were taken; fewer than asked means the write
    // failed part way (disk full, file too large, stream not open).
    virtual s32 write(const void* buffer, u32 sizeToWrite) = 0;

    // Moves to finalPos (from the start, or from the current position when
    // relativeMovement is set); false, with the position unchanged, when the
    // target is before the start or not representable.
    virtual bool seek(s32 finalPos, bool relativeMovement = false) = 0;

    virtual s32 getPos() const = 0;

    // The stream's own texts, valid while the stream lives.
    virtual const char* getFileName() const = 0;
    virtual const char16_t* getFileNameW() const = 0;

    // Hands buffered bytes to the system and answers whether everything
    // written so far got there. A buffered stream may accept bytes in write()
    // that the disk later refuses; callers that must know (copies, saves)
    // check this before they trust the result.
    virtual bool flush() { return true; }
};
} // namespace kem::io
