// The root <svg> reader takes SVG files from anywhere: it must stay inside
// the given bytes and answer only positive, bounded sizes.
#include "core/platform/SvgSize.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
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

    // What the rewriter of the root element reads must lie inside the bytes.
    kem::core::SSvgRoot root;
    if (kem::core::readSvgRoot(bytes.data(), bytes.size(), root))
    {
        const char* first = bytes.data();
        const char* last = first + bytes.size();
        const auto inside = [first, last](std::string_view view)
        { return view.empty() || (view.data() >= first && view.data() + view.size() <= last); };
        if (root.startTagEnd >= bytes.size() || !inside(root.name) || !inside(root.preserveAspectRatio))
            std::abort();
        if (root.viewBoxUsable && !(root.viewBox[2] > 0 && root.viewBox[3] > 0))
            std::abort();
    }
    return 0;
}
