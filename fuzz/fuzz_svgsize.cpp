// The root <svg> size reader takes SVG files from anywhere: it must stay
// inside the given bytes and answer only positive, bounded sizes.
#include "core/platform/SvgSize.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy lets the sanitizer catch any read past the end.
    std::vector<char> bytes(data, data + size);
    kem::f32 width = -1;
    kem::f32 height = -1;
    if (kem::core::readSvgSize(bytes.data(), bytes.size(), width, height))
    {
        if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height)))
            std::abort();
    }
    else if (width != -1 || height != -1)
        std::abort();
    return 0;
}
