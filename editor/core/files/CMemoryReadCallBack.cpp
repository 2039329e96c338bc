/*
 * Hands out a memory buffer piece by piece, each read copying from where the last one stopped. The
 * position never passes the size, so the subtraction in read cannot wrap.
 */
#include "core/files/CMemoryReadCallBack.h"

#include <cstring>
#include <limits>

namespace kem::io
{
CMemoryReadCallBack::CMemoryReadCallBack(const void* data, std::size_t size)
    : data(static_cast<const unsigned char*>(data)), size(data ? size : 0)
{
}

s32 CMemoryReadCallBack::read(void* buffer, s32 sizeToRead)
{
    if (!buffer || sizeToRead <= 0 || position >= size)
        return 0;
    std::size_t count = size - position;
    // With 10 bytes left, a request for 16 copies 10 and the next gives 0.
    if (count > static_cast<std::size_t>(sizeToRead))
        count = static_cast<std::size_t>(sizeToRead);
    std::memcpy(buffer, data + position, count);
    position += count;
    return static_cast<s32>(count);
}

s32 CMemoryReadCallBack::getSize() const
{
    constexpr std::size_t largest = static_cast<std::size_t>(std::numeric_limits<s32>::max());
    return static_cast<s32>(size > largest ? largest : size);
}
} // namespace kem::io
