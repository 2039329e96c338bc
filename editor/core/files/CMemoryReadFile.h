#pragma once

#include "core/files/IReadFile.h"
#include "core/text/kemString.h"

namespace kem::io
{
// Read stream over a memory block. Its wide name is always empty; the narrow
// one is the name given at creation. See createMemoryReadFile for who owns
// the block.
class CMemoryReadFile : public IReadFile
{
public:
    CMemoryReadFile(const void* memory, s32 len, const core::stringc& fileName, bool deleteMemoryWhenDropped);
    ~CMemoryReadFile() override;

    s32 read(void* buffer, u32 sizeToRead) override;
    // Any position from 0 to the length (the end included) is accepted.
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getSize() const override { return Len; }
    s32 getPos() const override { return Pos; }
    s32 readAt(s64 position, void* buffer, u32 count) const override;
    const char* getFileName() const override { return Filename.c_str(); }
    const char16_t* getFileNameW() const override { return FilenameW.c_str(); }

private:
    const u8* Buffer = nullptr;
    s32 Len = 0;
    s32 Pos = 0;
    core::stringc Filename;
    core::stringw FilenameW;
    bool DeleteMemoryWhenDropped = false;
};
} // namespace kem::io
