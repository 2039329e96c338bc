/*
 * Serves reads from a block of memory through a movable position. Pos stays between 0 and Len, as
 * seek refuses other targets and read copies no more than is left; the subtractions rely on that.
 * A null block or a negative length makes an empty stream.
 */
#include "core/files/CMemoryReadFile.h"

#include "core/files/kemFileSystem.h"

#include <cstring>

namespace kem::io
{
CMemoryReadFile::CMemoryReadFile(const void* memory, s32 len, const core::stringc& fileName,
                                 bool deleteMemoryWhenDropped)
    : Buffer(static_cast<const u8*>(memory)), Len(memory && len > 0 ? len : 0), Filename(fileName),
      DeleteMemoryWhenDropped(deleteMemoryWhenDropped)
{
}

CMemoryReadFile::~CMemoryReadFile()
{
    // The block is released as an array of u8, so one handed over must have been allocated that
    // way.
    if (DeleteMemoryWhenDropped)
        delete[] Buffer;
}

s32 CMemoryReadFile::read(void* buffer, u32 sizeToRead)
{
    const u32 left = static_cast<u32>(Len - Pos);
    const u32 count = sizeToRead < left ? sizeToRead : left;
    if (count == 0 || !buffer)
        return 0;
    std::memcpy(buffer, Buffer + Pos, count);
    Pos += static_cast<s32>(count);
    return static_cast<s32>(count);
}

// Leaves Pos alone, so it can be mixed with read without disturbing it.
s32 CMemoryReadFile::readAt(s64 position, void* buffer, u32 count) const
{
    if (position < 0 || position >= Len || !buffer)
        return 0;
    const u32 left = static_cast<u32>(Len - position);
    const u32 copied = count < left ? count : left;
    std::memcpy(buffer, Buffer + position, copied);
    return static_cast<s32>(copied);
}

bool CMemoryReadFile::seek(s32 finalPos, bool relativeMovement)
{
    // Summed in 64 bits, so a large relative step cannot overflow before the range check.
    const s64 target = relativeMovement ? static_cast<s64>(Pos) + finalPos : finalPos;
    if (target < 0 || target > Len)
        return false;
    Pos = static_cast<s32>(target);
    return true;
}

IReadFile* createMemoryReadFile(const void* memory, s32 size, const core::stringc& fileName,
                                bool deleteMemoryWhenDropped)
{
    return new CMemoryReadFile(memory, size, fileName, deleteMemoryWhenDropped);
}
} // namespace kem::io
