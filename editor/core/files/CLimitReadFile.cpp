/*
 * Shows part of another stream as a stream of its own. The constructor fixes the window's bounds
 * in source positions, and the other methods convert to or check against them. No position is kept
 * here, so moving the source moves the window's position too.
 */
#include "core/files/CLimitReadFile.h"

#include "core/files/kemFileSystem.h"

#include <algorithm>

namespace kem::io
{
CLimitReadFile::CLimitReadFile(IReadFile* source, s32 areaSize, const core::stringw& name)
    : Filename(name), FilenameW(name), File(source)
{
    File->grab();
    AreaStart = std::max(File->getPos(), 0);
    // A length read from a damaged file may promise more than is there; the
    // window only ever covers real bytes.
    const s32 available = std::max(File->getSize() - AreaStart, 0);
    // With a source of 100 bytes standing at 80, asking for 50 gives a window of 20, from 80 to
    // 100.
    AreaSize = std::clamp(areaSize, 0, available);
    AreaEnd = AreaStart + AreaSize;
}

CLimitReadFile::~CLimitReadFile()
{
    File->drop();
}

s32 CLimitReadFile::read(void* buffer, u32 sizeToRead)
{
    const s32 pos = File->getPos();
    if (pos < AreaStart || pos >= AreaEnd)
        return 0;
    const u32 left = static_cast<u32>(AreaEnd - pos);
    return File->read(buffer, std::min(sizeToRead, left));
}

bool CLimitReadFile::seek(s32 finalPos, bool relativeMovement)
{
    const s64 target =
        relativeMovement ? static_cast<s64>(File->getPos()) + finalPos : static_cast<s64>(AreaStart) + finalPos;
    // The end itself is allowed; a read there gives 0.
    if (target < AreaStart || target > AreaEnd)
        return false;
    return File->seek(static_cast<s32>(target), false);
}

s32 CLimitReadFile::getPos() const
{
    return File->getPos() - AreaStart;
}

IReadFile* createLimitReadFile(const core::stringw& fileName, IReadFile* source, s32 areaSize)
{
    if (!source)
        return nullptr;
    return new CLimitReadFile(source, areaSize, fileName);
}
} // namespace kem::io
