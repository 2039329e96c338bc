#include "render/wx/platform/StreamingPixelStores.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QF_HAS_STREAMING_STORES 1
#else
#define QF_HAS_STREAMING_STORES 0
#endif

namespace kem::render
{
void streamPixels(u32* row, size_t count, u32 pixel)
{
#if QF_HAS_STREAMING_STORES
    // Streamed 16 bytes at a time from the first pixel on a 16-byte
    // boundary; those before it and after the last whole block as usual.
    u32* const end = row + count;
    while (row != end && (reinterpret_cast<std::uintptr_t>(row) & 15) != 0)
        *row++ = pixel;
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
    for (; end - row >= 4; row += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(row), four);
    std::fill(row, end, pixel);
#else
    std::fill(row, row + count, pixel);
#endif
}

void finishStreamingStores()
{
#if QF_HAS_STREAMING_STORES
    _mm_sfence();
#endif
}
} // namespace kem::render
