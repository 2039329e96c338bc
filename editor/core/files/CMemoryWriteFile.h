#pragma once

#include "core/files/IWriteFile.h"
#include "core/containers/kemArray.h"
#include "core/text/kemString.h"

// Write stream into a growing memory buffer (clipboard fragments, generated
// HTML read back at once). Made with new, empty, position 0, no name.
class CMemoryWriteFile : public kem::io::IWriteFile
{
public:
    CMemoryWriteFile() = default;

    // At the end of the data the bytes are appended; elsewhere see writeAt.
    kem::s32 write(const void* buffer, kem::u32 sizeToWrite) override;
    // Any position from 0 up is accepted, past the data's end too (the next
    // write then lands at the end; no gap is left). Negative targets answer false.
    bool seek(kem::s32 finalPos, bool relativeMovement = false) override;
    kem::s32 getPos() const override { return Pos; }
    const char* getFileName() const override { return Filename.c_str(); }
    const char16_t* getFileNameW() const override { return FilenameW.c_str(); }

    // Overwrites the bytes from position on and appends those that run past
    // the data's end (also when position is past it). The stream's position
    // moves on by the bytes written. A negative position writes nothing.
    virtual kem::s32 writeAt(const void* buffer, kem::u32 size, kem::s32 position);

    // The data written so far; valid until the next write or the final drop.
    const kem::u8* getData() const { return Data.const_pointer(); }
    kem::s32 getSize() const { return static_cast<kem::s32>(Data.size()); }

    // Sets the narrow name and the wide one widened from it.
    void setFileName(const char* name);
    // Sets the wide name and the narrow one as its UTF-8.
    void setFileName(const kem::core::stringw& name);

private:
    kem::core::array<kem::u8> Data;
    kem::s32 Pos = 0;
    kem::core::stringc Filename;
    kem::core::stringw FilenameW;
};
