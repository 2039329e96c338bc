#pragma once

#include "core/kemTypes.h"

namespace kem::io
{
// Source of the bytes an XML reader loads.
class IFileReadCallBack
{
public:
    virtual ~IFileReadCallBack() = default;

    // Copies up to sizeToRead bytes into buffer; answers how many, 0 at the end.
    virtual s32 read(void* buffer, s32 sizeToRead) = 0;
    // Expected size in bytes; only a hint, the data read is what counts.
    virtual s32 getSize() const = 0;
};
} // namespace kem::io
