#pragma once

#include "core/files/IReadFile.h"

namespace kem::io
{
// A window of another stream read by position alone (IReadFile::readAt):
// size bytes from start, never moving the source or moved by it, so it may
// be read on another thread while the source is read as usual. The source
// is not grabbed (its count belongs to the thread that made it): it must
// outlive the window. A window made on the stack is never dropped.
class CPositionalReadFile final : public IReadFile
{
public:
    CPositionalReadFile(const IReadFile& source, s32 start, s32 size) : Source(source), Start(start), Size(size) {}

    // Fewer bytes than asked also when the source cannot read by position.
    s32 read(void* buffer, u32 sizeToRead) override;
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getSize() const override { return Size; }
    s32 getPos() const override { return Position; }
    const char* getFileName() const override { return ""; }
    const char16_t* getFileNameW() const override { return u""; }
    bool readsFromFileAt(const core::stringw& path) const override { return Source.readsFromFileAt(path); }
    s64 copyAt(s64 position, s64 count, std::FILE* target) const override;

private:
    const IReadFile& Source;
    s32 Start = 0;
    s32 Size = 0;
    s32 Position = 0;
};
} // namespace kem::io
