#pragma once

#include "core/files/IReadFile.h"
#include "core/text/kemString.h"

namespace kem::io
{
// A window of another read stream: areaSize bytes from the source's position
// when the window was made. Reads and seeks go straight to the source (which
// the window grabs for its lifetime) and never leave the window, even when
// someone else moved the source meanwhile.
class CLimitReadFile : public IReadFile
{
public:
    // source must not be null. The window is cut to what the source holds.
    CLimitReadFile(IReadFile* source, s32 areaSize, const core::stringw& name);
    ~CLimitReadFile() override;

    s32 read(void* buffer, u32 sizeToRead) override;
    // Targets before the window's start or past its end answer false and move nothing.
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getSize() const override { return AreaSize; }
    s32 getPos() const override;
    const char* getFileName() const override { return Filename.c_str(); }
    const char16_t* getFileNameW() const override { return FilenameW.c_str(); }
    bool readsFromFileAt(const core::stringw& path) const override { return File->readsFromFileAt(path); }

private:
    core::stringc Filename;
    core::stringw FilenameW;
    s32 AreaSize = 0;
    s32 AreaStart = 0;
    s32 AreaEnd = 0;
    IReadFile* File = nullptr;
};
} // namespace kem::io
