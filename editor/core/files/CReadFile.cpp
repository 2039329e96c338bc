/*
 * Reads a disk file through a C stream in two ways. read and seek share the stream's own position,
 * while readAt and copyAt take theirs from the caller. FileSize, filled in when the file is
 * opened, bounds seeks and positional access alike, so bytes added to the file later stay out of
 * their reach.
 */
#include "core/files/CReadFile.h"

#include "core/files/kemFileSystem.h"
#include "core/platform/kemSystemFiles.h"

#include <climits>

namespace kem::io
{
CReadFile::CReadFile(const core::stringw& fileName) : Filename(fileName), FilenameW(fileName)
{
    if (!FilenameW.empty())
        File = platform::openRegularFile(FilenameW, platform::EFileAccess::Read, false, FileSize);
}

s32 CReadFile::read(void* buffer, u32 sizeToRead)
{
    if (!File || !buffer)
        return 0;
    // The answer is an s32; the file itself never holds more than that.
    if (sizeToRead > INT_MAX)
        sizeToRead = INT_MAX;
    return static_cast<s32>(std::fread(buffer, 1, sizeToRead, File.get()));
}

bool CReadFile::seek(s32 finalPos, bool relativeMovement)
{
    return platform::seekStream(File.get(), finalPos, relativeMovement, FileSize);
}

s32 CReadFile::getPos() const
{
    return platform::tellStream(File.get());
}

bool CReadFile::readsFromFileAt(const core::stringw& path) const
{
    return platform::isFileAt(File.get(), path);
}

s32 CReadFile::readAt(s64 position, void* buffer, u32 count) const
{
    // These checks keep FileSize - position above zero, so the cast to u32 below loses nothing:
    // size 100, position 90 and count 50 ask for 10 bytes.
    if (!File || position < 0 || position >= FileSize)
        return 0;
    // By position on the descriptor: the stream's own buffer and position
    // are not touched.
    const u32 left = static_cast<u32>(FileSize - position);
    return platform::readStreamAt(File.get(), position, buffer, count < left ? count : left);
}

s64 CReadFile::copyAt(s64 position, s64 count, std::FILE* target) const
{
    if (!File || position < 0 || count < 0 || count > FileSize - position)
        return -1;
    return platform::copyStreamRangeAt(File.get(), position, count, target);
}

IReadFile* createReadFile(const core::stringw& fileName)
{
    auto* file = new CReadFile(fileName);
    // A constructor cannot answer null, so a failed open shows only here.
    if (file->isOpen())
        return file;
    file->drop();
    return nullptr;
}
} // namespace kem::io
