/*
 * Writes a file through a C stream, gathering small pieces in Pending when the writer owns that
 * stream and passing them straight on when it only borrows it. write, seek, flush and the
 * destructor empty Pending through handOnPending, which keeps bytes in the order they were given.
 * Position and FileSize count gathered bytes as written, so they can run ahead of what the stream
 * has received.
 */
#include "core/files/CWriteFile.h"

#include "core/platform/kemSystemFiles.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace kem::io
{
CWriteFile::CWriteFile(const core::stringw& fileName, bool append, ESymlinks links)
    : Filename(fileName), FilenameW(fileName), Append(append)
{
    if (FilenameW.empty())
        return;
    const auto access = append ? platform::EFileAccess::Append : platform::EFileAccess::Write;
    Owned = platform::openRegularFile(FilenameW, access, links == ESymlinks::Refuse, FileSize);
    File = Owned.get();
    Position = append ? FileSize : 0;
    if (File)
        platform::leaveBufferingToCaller(File);
}

CWriteFile::CWriteFile(std::FILE* borrowed, const core::stringw& fileName)
    : Filename(fileName), FilenameW(fileName), File(borrowed)
{
    Position = platform::tellStream(File);
    FileSize = Position;
}

// File is taken from Owned, which works because Owned is declared before it in the class and so
// initialised first.
CWriteFile::CWriteFile(platform::UniqueFile file, const core::stringw& fileName)
    : Filename(fileName), FilenameW(fileName), Owned(std::move(file)), File(Owned.get())
{
    // Buffering may only be set before anything else is done with the stream.
    if (File)
        platform::leaveBufferingToCaller(File);
    Position = platform::tellStream(File);
    FileSize = Position;
}

CWriteFile::~CWriteFile()
{
    // Nobody is left to hear of a failure here: callers who must know flush.
    handOnPending();
}

bool CWriteFile::handOnPending()
{
    if (PendingSize == 0)
        return !Failed;
    const size_t handed = platform::writeStream(File, Pending.get(), PendingSize);
    Failed = Failed || handed != PendingSize;
    // Cleared after a short write too, so bytes the stream did take are not sent twice; Failed
    // remembers the loss.
    PendingSize = 0;
    return !Failed;
}

s32 CWriteFile::write(const void* buffer, u32 sizeToWrite)
{
    if (!File || !buffer)
        return 0;
    // Appended bytes land at the end whatever the position says.
    const s64 start = Append ? std::max<s64>(FileSize, Position) : Position;
    // With start 10 below INT_MAX, a request for 50 bytes is cut to 10.
    const s64 room = static_cast<s64>(INT_MAX) - start;
    const u32 size = static_cast<u32>(std::min<s64>(sizeToWrite, std::max<s64>(room, 0)));
    size_t written = 0;
    if (Owned && size < PendingCapacity)
    {
        // With 16000 bytes waiting, 500 more would pass 16384, so the 16000 go first and the 500
        // start a new batch.
        if (PendingSize + size > PendingCapacity && !handOnPending())
            return 0;
        if (!Pending)
            Pending = std::make_unique<char[]>(PendingCapacity);
        std::memcpy(Pending.get() + PendingSize, buffer, size);
        PendingSize += size;
        written = size;
    }
    else
    {
        // Waiting bytes go first, or this block would land ahead of them in the file.
        if (!handOnPending())
            return 0;
        written = platform::writeStream(File, buffer, size);
    }
    Position = static_cast<s32>(start + static_cast<s64>(written));
    FileSize = std::max(FileSize, Position);
    return static_cast<s32>(written);
}

bool CWriteFile::seek(s32 finalPos, bool relativeMovement)
{
    // Waiting bytes belong at the old position, so they must reach the stream before it moves.
    if (!handOnPending())
        return false;
    const s64 target = relativeMovement ? static_cast<s64>(Position) + finalPos : finalPos;
    if (target < 0 || target > INT_MAX || !platform::seekStream(File, static_cast<s32>(target), false, INT_MAX))
        return false;
    Position = static_cast<s32>(target);
    return true;
}

s32 CWriteFile::getPos() const
{
    return Position;
}

bool CWriteFile::flush()
{
    const bool handed = File && handOnPending();
    return handed && std::fflush(File) == 0 && !std::ferror(File);
}

IWriteFile* createWriteFile(const core::stringw& fileName, bool append, ESymlinks links)
{
    auto* file = new CWriteFile(fileName, append, links);
    if (file->isOpen())
        return file;
    file->drop();
    return nullptr;
}
} // namespace kem::io
