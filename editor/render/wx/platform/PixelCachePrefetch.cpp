#include "render/wx/platform/PixelCachePrefetch.h"

#include <cstddef>
#include <cstdint>

namespace kem::render
{
namespace
{
constexpr std::uintptr_t CacheLine = 64;
} // namespace

void prefetchPixelLines(const unsigned char* data, int stride, int x1, int y1, int x2, int y2)
{
    if (!data || x1 >= x2)
        return;
    for (int y = y1; y < y2; ++y)
    {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        // Every line the row's pixels touch, the first one wherever the box
        // starts in it.
        const auto first =
            reinterpret_cast<std::uintptr_t>(row + static_cast<std::ptrdiff_t>(x1) * 4) & ~(CacheLine - 1);
        const auto end = reinterpret_cast<std::uintptr_t>(row + static_cast<std::ptrdiff_t>(x2) * 4);
        for (std::uintptr_t line = first; line < end; line += CacheLine)
            __builtin_prefetch(reinterpret_cast<const void*>(line), 1, 3);
    }
}
} // namespace kem::render
