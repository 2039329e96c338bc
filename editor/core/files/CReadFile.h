#pragma once

#include "core/files/IReadFile.h"
#include "core/text/kemString.h"
#include "core/platform/kemSystemFiles.h"

namespace kem::io
{
// Read stream over a regular disk file, open from construction to destruction.
// Seeks stay within 0 .. the size measured at opening.
class CReadFile : public IReadFile
{
public:
    explicit CReadFile(const core::stringw& fileName);

    s32 read(void* buffer, u32 sizeToRead) override;
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getSize() const override { return FileSize; }
    s32 getPos() const override;
    const char* getFileName() const override { return Filename.c_str(); }
    const char16_t* getFileNameW() const override { return FilenameW.c_str(); }
    bool readsFromFileAt(const core::stringw& path) const override;
    s32 readAt(s64 position, void* buffer, u32 count) const override;
    s64 copyAt(s64 position, s64 count, std::FILE* target) const override;

    // False when the file could not be opened; every read then answers 0.
    virtual bool isOpen() const { return File != nullptr; }

private:
    platform::UniqueFile File;
    s32 FileSize = 0;
    core::stringc Filename;
    core::stringw FilenameW;
};
} // namespace kem::io
