#pragma once

#include "core/files/IFileReadCallBack.h"

#include <cstddef>

namespace kem::io
{
// Reads from a byte buffer that the caller keeps alive while this source is used.
class CMemoryReadCallBack : public IFileReadCallBack
{
public:
    CMemoryReadCallBack(const void* data, std::size_t size);

    s32 read(void* buffer, s32 sizeToRead) override;
    // Sizes beyond the s32 range are answered as its maximum.
    s32 getSize() const override;

private:
    const unsigned char* data;
    std::size_t size;
    std::size_t position = 0;
};
} // namespace kem::io
