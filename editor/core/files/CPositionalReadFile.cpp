/*
 * Maps window positions onto the source by adding Start, widened to s64 first so the sum cannot
 * overflow an s32. read and seek share Position; copyAt takes its own and leaves it alone.
 */
#include "core/files/CPositionalReadFile.h"

#include <algorithm>

namespace kem::io
{
s32 CPositionalReadFile::read(void* buffer, u32 sizeToRead)
{
    // seek keeps Position within the window: Size 100, Position 90 and a request for 50 give 10.
    const u32 count = std::min(sizeToRead, static_cast<u32>(Size - Position));
    if (count == 0 || !buffer)
        return 0;
    const s32 got = Source.readAt(static_cast<s64>(Start) + Position, buffer, count);
    if (got <= 0)
        return 0;
    Position += got;
    return got;
}

s64 CPositionalReadFile::copyAt(s64 position, s64 count, std::FILE* target) const
{
    if (position < 0 || count < 0 || count > Size - position)
        return -1;
    return Source.copyAt(static_cast<s64>(Start) + position, count, target);
}

bool CPositionalReadFile::seek(s32 finalPos, bool relativeMovement)
{
    const s64 target = relativeMovement ? static_cast<s64>(Position) + finalPos : finalPos;
    if (target < 0 || target > Size)
        return false;
    Position = static_cast<s32>(target);
    return true;
}
} // namespace kem::io
