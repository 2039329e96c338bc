#pragma once

#include "core/files/IWriteFile.h"
#include "core/files/kemFileSystem.h"
#include "core/text/kemString.h"
#include "core/platform/kemSystemFiles.h"

#include <memory>

namespace kem::io
{
// Write stream over a regular disk file, open from construction to
// destruction. Positions stay within 0 .. 2^31 - 1: a write that would pass
// that is cut short and answers the bytes it took.
//
// A stream the writer owns gathers small writes and hands them on in pieces
// of PendingCapacity bytes (on flush, seek and destruction too): a web page
// is written in a thousand pieces, and each write through the stream cost
// more than the copy. A failure to hand them on shows in the write or flush
// that finds it, and stays reported.
class CWriteFile : public IWriteFile
{
public:
    static constexpr u32 PendingCapacity = 16 * 1024;

    CWriteFile(const core::stringw& fileName, bool append, ESymlinks links = ESymlinks::Follow);
    // Writes into a stream that its owner keeps and closes (the scratch file
    // of a ReplacementFile, whose commit must see the close succeed),
    // reporting fileName as its name. The stream outlives the writer.
    CWriteFile(std::FILE* borrowed, const core::stringw& fileName);
    // Writes into a stream opened elsewhere (a file below a folder, reached
    // without following links), which it then owns and closes.
    CWriteFile(platform::UniqueFile file, const core::stringw& fileName);

    s32 write(const void* buffer, u32 sizeToWrite) override;
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getPos() const override;
    const char* getFileName() const override { return Filename.c_str(); }
    const char16_t* getFileNameW() const override { return FilenameW.c_str(); }
    bool flush() override;

    bool isOpen() const { return File != nullptr; }
    ~CWriteFile() override;

private:
    // Hands the gathered bytes to the stream; false when it took fewer.
    bool handOnPending();

    core::stringc Filename;
    core::stringw FilenameW;
    // Null for a borrowed stream.
    platform::UniqueFile Owned;
    std::FILE* File = nullptr;
    // Measured at opening and moved on by every write, so an appending stream
    // knows where its next bytes land.
    s32 FileSize = 0;
    // Kept here rather than asked of the stream: asking costs a system call,
    // and pages are written in many small pieces.
    s32 Position = 0;
    bool Append = false;
    // Written but not yet handed to the stream; only for an owned stream,
    // which nobody else reads while the writer lives.
    std::unique_ptr<char[]> Pending;
    u32 PendingSize = 0;
    bool Failed = false;
};
} // namespace kem::io
