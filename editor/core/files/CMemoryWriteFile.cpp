/*
 * Collects written bytes in an array that grows on demand. When the position equals the data's
 * size, write appends in one copy; otherwise it passes the bytes to writeAt, which goes byte by
 * byte. Both cut the count through writableCount first, so callers should look at the returned
 * number.
 */
#include "core/files/CMemoryWriteFile.h"

#include "core/text/kemUtf.h"

#include <algorithm>
#include <climits>
#include <cstring>

using kem::s32;
using kem::s64;
using kem::u32;
using kem::u8;

namespace
{
// Data size and position are s32 in the interface; a write never takes either
// past that.
u32 writableCount(u32 wanted, s64 dataSize, s64 position)
{
    // With data and position both 10 short of INT_MAX, a request for 100 is cut to 10.
    const s64 room = static_cast<s64>(INT_MAX) - std::max(dataSize, position);
    return static_cast<u32>(std::min<s64>(wanted, std::max<s64>(room, 0)));
}
} // namespace

s32 CMemoryWriteFile::write(const void* buffer, u32 sizeToWrite)
{
    if (static_cast<u32>(Pos) != Data.size())
        return writeAt(buffer, sizeToWrite, Pos);
    if (!buffer)
        return 0;
    const u32 count = writableCount(sizeToWrite, Data.size(), Pos);
    if (count == 0)
        return 0;
    // Pages of thousands of bytes are written in pieces of as many: copied
    // at once, the room doubling as it runs out.
    const u32 start = Data.size();
    // Doubling keeps many small appends from reallocating each time; a piece larger than that gets
    // exactly the room it needs.
    if (start + count > Data.allocated_size())
        Data.reallocate(std::max(start + count, Data.allocated_size() * 2));
    Data.set_used(start + count);
    std::memcpy(Data.pointer() + start, buffer, count);
    Pos += static_cast<s32>(count);
    return static_cast<s32>(count);
}

s32 CMemoryWriteFile::writeAt(const void* buffer, u32 size, s32 position)
{
    if (!buffer || position < 0)
        return 0;
    const u32 count = writableCount(size, Data.size(), Pos);
    const auto* bytes = static_cast<const u8*>(buffer);
    for (u32 i = 0; i < count; ++i)
    {
        const u32 at = static_cast<u32>(position) + i;
        // Writing 5 bytes at position 2 of 4 replaces two and appends three, leaving 7.
        if (at < Data.size())
            Data[at] = bytes[i];
        else
            Data.push_back(bytes[i]);
    }
    Pos += static_cast<s32>(count);
    return static_cast<s32>(count);
}

bool CMemoryWriteFile::seek(s32 finalPos, bool relativeMovement)
{
    const s64 target = relativeMovement ? static_cast<s64>(Pos) + finalPos : finalPos;
    if (target < 0 || target > INT_MAX)
        return false;
    Pos = static_cast<s32>(target);
    return true;
}

void CMemoryWriteFile::setFileName(const char* name)
{
    // A null name counts as an empty one.
    Filename = name ? name : "";
    FilenameW = Filename;
}

void CMemoryWriteFile::setFileName(const kem::core::stringw& name)
{
    FilenameW = name;
    Filename = kem::core::wideToUtf8(name);
}
