// The image header reader takes picture files from anywhere: it must stay
// inside the given bytes, answer the same over memory and over a stream, and
// state a size only with both sides at least 1.
#include "core/files/IReadFile.h"
#include "core/files/kemFileSystem.h"
#include "core/platform/ImageHeaderSize.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using kem::core::EImageHeaderStatus;
using kem::core::SImageHeaderSize;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 24))
        return 0;
    // An exact-size copy lets the sanitizer catch any read past the end.
    std::vector<std::uint8_t> bytes(data, data + size);
    const SImageHeaderSize fromMemory = kem::core::readImageHeaderSize(bytes.data(), bytes.size());

    auto file = kem::RefPtr<kem::io::IReadFile>::adopt(
        kem::io::createMemoryReadFile(bytes.data(), static_cast<kem::s32>(bytes.size()), "", false));
    const SImageHeaderSize fromStream = kem::core::readImageHeaderSize(file.get());

    if (fromMemory.status != fromStream.status || fromMemory.format != fromStream.format ||
        fromMemory.width != fromStream.width || fromMemory.height != fromStream.height)
        std::abort();
    if (fromMemory.status == EImageHeaderStatus::Known)
    {
        if (fromMemory.width == 0 || fromMemory.height == 0)
            std::abort();
    }
    else if (fromMemory.width != 0 || fromMemory.height != 0)
        std::abort();
    if (file->getPos() != 0)
        std::abort();
    return 0;
}
