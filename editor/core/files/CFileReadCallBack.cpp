/*
 * Supplies bytes from a C stream, either one lent by the caller or one opened here. Both
 * constructors finish with measureSize, so the length is known before the first read. Without a
 * stream, size stays 0 and reads give 0.
 */
#include "core/files/CFileReadCallBack.h"

#include <limits>

namespace kem::io
{
CFileReadCallBack::CFileReadCallBack(std::FILE* file) : file(file)
{
    measureSize();
}

CFileReadCallBack::CFileReadCallBack(const char* filename)
    : file(filename ? std::fopen(filename, "rb") : nullptr), close(true)
{
    measureSize();
}

CFileReadCallBack::~CFileReadCallBack()
{
    // close is set only by the constructor that opened the stream.
    if (close && file)
        std::fclose(file);
}

void CFileReadCallBack::measureSize()
{
    if (!file)
        return;
    // Pipes and other unseekable streams have no size; the reader then just
    // reads until the data ends.
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        const long end = std::ftell(file);
        // A failed ftell gives -1 and leaves size 0.
        if (end > 0)
            size = end > std::numeric_limits<s32>::max() ? std::numeric_limits<s32>::max() : static_cast<s32>(end);
    }
    std::fseek(file, 0, SEEK_SET);
}

s32 CFileReadCallBack::read(void* buffer, s32 sizeToRead)
{
    if (!file || !buffer || sizeToRead <= 0)
        return 0;
    return static_cast<s32>(std::fread(buffer, 1, static_cast<std::size_t>(sizeToRead), file));
}
} // namespace kem::io
