#include "render/BlurImage.h"

#include "core/containers/kemArray.h"
#include "core/kemHeapPages.h"
#include "render/WebImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// gcc 12 takes the intrinsics' deliberately undefined operands for
// uninitialised variables (clang knows no such warning).
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#define QF_HAS_WIDE_VECTORS 1
#else
#define QF_HAS_WIDE_VECTORS 0
#endif

namespace kem::render
{
namespace
{
// Up to this sigma the Gaussian kernel itself is applied (at most 7 taps), so
// small blurs keep their exact values; beyond it three box passes per
// direction, whose cost does not grow with sigma: a kernel of 2 x 3 sigma
// taps would keep the GUI thread for minutes on a large shadow.
constexpr f64 MaxExactSigma = 1.0;
constexpr int BoxPasses = 3;

bool isUsableSigma(f64 sigma)
{
    return sigma > 0.0; // also false for NaN
}

// The memory a blur works in. The blur of the program's shadows keeps one
// per thread from one blur to the next: a shadow is blurred anew at every
// change of its element, and fresh memory for a large picture costs a page
// fault per 4 KiB at its first write, a seventh of the blur's time (far more
// on a busy machine). Each buffer only grows; what a pass reads it has
// written first.
class BlurScratch
{
public:
    // Room for count pixels, their values left from before.
    u32* pixels(size_t count)
    {
        if (count > pixelCapacity)
        {
            pixelBuffer.reset();
            pixelBuffer = allocatePixels(count);
            pixelCapacity = count;
        }
        return pixelBuffer.get();
    }

    // Room for count values in one of the passes' buffers, their values
    // left from before.
    template <class T> static T* room(std::vector<T>& buffer, size_t count)
    {
        if (buffer.size() < count)
            buffer.resize(count);
        return buffer.data();
    }

    std::vector<f64> fractions;
    std::vector<f64> zeroFractions;
    std::vector<const f64*> samples;
    std::vector<u32> stripFirst;
    std::vector<u32> stripSecond;
    std::vector<u32> band;

private:
    struct FreePixels
    {
        void operator()(u32* pixels) const { std::free(pixels); }
    };
    using PixelBuffer = std::unique_ptr<u32[], FreePixels>;

    // The passes down the columns read each row of a strip from another
    // page: in pages of 2 MiB, where the system offers them, the processor
    // finds them without walking its page tables at every row. A picture
    // smaller than such a page keeps to its own size.
    static PixelBuffer allocatePixels(size_t count)
    {
        constexpr size_t LargePage = size_t(2) << 20;
        if (count * sizeof(u32) < LargePage)
        {
            PixelBuffer buffer(static_cast<u32*>(std::malloc(count * sizeof(u32))));
            if (!buffer)
                throw std::bad_alloc();
            return buffer;
        }
        const size_t bytes = (count * sizeof(u32) + LargePage - 1) / LargePage * LargePage;
        PixelBuffer buffer(static_cast<u32*>(std::aligned_alloc(LargePage, bytes)));
        if (!buffer)
            throw std::bad_alloc();
        kem::core::adviseHugePages(buffer.get(), bytes);
        return buffer;
    }

    PixelBuffer pixelBuffer;
    size_t pixelCapacity = 0;
};

// --- the copies of the loops ---
//
// The loops below are written once and compiled three times: for processors
// with AVX-512, for those with AVX2 but not AVX-512, and for any other. The
// copy a blur runs is the widest the processor has, unless a test asks for a
// narrower one (setBlurInstructions): so every copy some processor runs can
// be compared with the others on a machine that has them all. The results
// are the same (the build forbids fusing a multiplication into an addition),
// only wider vectors do the work.

thread_local BlurInstructions requestedInstructions = BlurInstructions::Widest;

#if QF_HAS_WIDE_VECTORS
BlurInstructions widestInstructions()
{
    static const BlurInstructions widest = __builtin_cpu_supports("avx512f") ? BlurInstructions::Widest
                                           : __builtin_cpu_supports("avx2") ? BlurInstructions::Avx2
                                                                            : BlurInstructions::Baseline;
    return widest;
}
#else
BlurInstructions widestInstructions()
{
    return BlurInstructions::Baseline;
}
#endif

// The instructions the blurs of this thread use: the narrower of what the
// processor has and what was asked for (the enumeration runs from widest to
// narrowest).
BlurInstructions usedInstructions()
{
    return std::max(widestInstructions(), requestedInstructions);
}

bool hasWideVectors()
{
    return usedInstructions() == BlurInstructions::Widest;
}

// Defines `name` with the parameters `params`, which runs the loop
// `name##Loop` (always inlined) given `args` in the copy compiled for the
// instructions in use.
#if QF_HAS_WIDE_VECTORS
#define QF_BLUR_LOOP_COPIES(name, params, args)                                                                      \
    __attribute__((target("avx512f"))) void name##OnAvx512 params                                                  \
    {                                                                                                              \
        name##Loop args;                                                                                           \
    }                                                                                                              \
    __attribute__((target("avx2"))) void name##OnAvx2 params                                                       \
    {                                                                                                              \
        name##Loop args;                                                                                           \
    }                                                                                                              \
    void name##OnBaseline params                                                                                   \
    {                                                                                                              \
        name##Loop args;                                                                                           \
    }                                                                                                              \
    void name params                                                                                               \
    {                                                                                                              \
        switch (usedInstructions())                                                                                \
        {                                                                                                          \
        case BlurInstructions::Widest:                                                                             \
            return name##OnAvx512 args;                                                                            \
        case BlurInstructions::Avx2:                                                                               \
            return name##OnAvx2 args;                                                                              \
        case BlurInstructions::Baseline:                                                                           \
            break;                                                                                                 \
        }                                                                                                          \
        name##OnBaseline args;                                                                                     \
    }
#else
#define QF_BLUR_LOOP_COPIES(name, params, args)                                                                      \
    void name params                                                                                               \
    {                                                                                                              \
        name##Loop args;                                                                                           \
    }
#endif

// The weights are not normalised: small sigmas sum above 1, which is how the
// shadows have always looked.
kem::core::array<f64> makeKernel(f64 sigma)
{
    sigma = std::min(sigma, MaxBlurSigma);
    const s32 taps = getBlurKernelSize(sigma);
    const s32 centre = (taps - 1) / 2;
    const f64 scale = sigma * std::sqrt(2.0 * std::numbers::pi);
    kem::core::array<f64> kernel;
    kernel.reallocate(u32(taps));
    for (s32 i = 0; i < taps; ++i)
    {
        const f64 d = f64(i - centre);
        kernel.push_back(std::exp(-(d * d) / (2.0 * sigma * sigma)) / scale);
    }
    return kernel;
}

// --- the Gaussian kernel ---
//
// The four channels are blurred alike, so the passes work on the bytes of the
// pixels as they lie in memory (a neighbouring pixel is four values away).
// Samples are spread into arrays of channel / 255 with zeros where they would
// lie beyond the edge. Adding a zero leaves a sum exactly as it was, so every
// sum is the one of the kernel applied sample by sample, in the same order,
// while the loops run over whole rows and vectorise.

// channel / 255 as the division rounds it, without dividing (a vector
// division costs as much as the rest of a pass): 1 / 255 is 257 / 65535, and
// 1 / 65535 is 2^-16 + 2^-32 + 2^-48 + ..., so the quotient is the 16 bits of
// 257 x channel repeated. Both products below are exact and their one sum
// rounds to the division's double for every channel value.
constexpr f64 FractionHigh = 257.0 * (0x1p-16 + 0x1p-32);
constexpr f64 FractionLow = 257.0 * (0x1p-48 + 0x1p-64);

[[gnu::always_inline]] inline void spreadFractionsLoop(const u8* channels, f64* fractions, s64 count)
{
    for (s64 k = 0; k < count; ++k)
    {
        const f64 channel = channels[k];
        fractions[k] = channel * FractionHigh + channel * FractionLow;
    }
}

QF_BLUR_LOOP_COPIES(spreadFractions, (const u8* channels, f64* fractions, s64 count), (channels, fractions, count))

// Sums are never negative, so truncation rounds down as floor would, and
// converts without a call.
inline u8 packChannel(f64 sum)
{
    return u8(s32(std::min(sum * 255.0, 255.0)));
}

// channels[k] from the sum over i of samples[k + step x i] x weights[i], i
// ascending. Taps is the kernel's size when the compiler may unroll it (the
// kernels of the sigmas applied as they are have 3, 5 or 7 taps), else 0 and
// the size is `taps`.
template <s64 Taps>
[[gnu::always_inline]] inline void weighStepped(const f64* samples, s64 step, const f64* weights, s64 taps,
                                                u8* channels, s64 count)
{
    if constexpr (Taps > 0)
    {
        // Kept in registers: the bytes written could otherwise be the weights.
        f64 weight[Taps];
        std::copy(weights, weights + Taps, weight);
        for (s64 k = 0; k < count; ++k)
        {
            f64 sum = 0.0;
            for (s64 i = 0; i < Taps; ++i)
                sum += samples[k + step * i] * weight[i];
            channels[k] = packChannel(sum);
        }
    }
    else
        for (s64 k = 0; k < count; ++k)
        {
            f64 sum = 0.0;
            for (s64 i = 0; i < taps; ++i)
                sum += samples[k + step * i] * weights[i];
            channels[k] = packChannel(sum);
        }
}

// Along a row: a neighbouring sample is four values away.
[[gnu::always_inline]] inline void weighAlongRowNarrowLoop(const f64* samples, const f64* weights, s64 taps,
                                                            u8* channels, s64 count)
{
    switch (taps)
    {
    case 3:
        weighStepped<3>(samples, 4, weights, taps, channels, count);
        break;
    case 5:
        weighStepped<5>(samples, 4, weights, taps, channels, count);
        break;
    case 7:
        weighStepped<7>(samples, 4, weights, taps, channels, count);
        break;
    default:
        weighStepped<0>(samples, 4, weights, taps, channels, count);
    }
}

QF_BLUR_LOOP_COPIES(weighAlongRowNarrow, (const f64* samples, const f64* weights, s64 taps, u8* channels, s64 count),
                    (samples, weights, taps, channels, count))

// The same down a column: samples from rows[i][k].
template <s64 Taps>
[[gnu::always_inline]] inline void weighRows(const f64* const* rows, const f64* weights, s64 taps, u8* channels,
                                             s64 count)
{
    if constexpr (Taps > 0)
    {
        // Kept in registers: the bytes written could otherwise be the rows'
        // addresses or the weights.
        const f64* row[Taps];
        f64 weight[Taps];
        std::copy(rows, rows + Taps, row);
        std::copy(weights, weights + Taps, weight);
        for (s64 k = 0; k < count; ++k)
        {
            f64 sum = 0.0;
            for (s64 i = 0; i < Taps; ++i)
                sum += row[i][k] * weight[i];
            channels[k] = packChannel(sum);
        }
    }
    else
        for (s64 k = 0; k < count; ++k)
        {
            f64 sum = 0.0;
            for (s64 i = 0; i < taps; ++i)
                sum += rows[i][k] * weights[i];
            channels[k] = packChannel(sum);
        }
}

[[gnu::always_inline]] inline void weighDownColumnsNarrowLoop(const f64* const* rows, const f64* weights, s64 taps,
                                                               u8* channels, s64 count)
{
    switch (taps)
    {
    case 3:
        weighRows<3>(rows, weights, taps, channels, count);
        break;
    case 5:
        weighRows<5>(rows, weights, taps, channels, count);
        break;
    case 7:
        weighRows<7>(rows, weights, taps, channels, count);
        break;
    default:
        weighRows<0>(rows, weights, taps, channels, count);
    }
}

QF_BLUR_LOOP_COPIES(weighDownColumnsNarrow,
                    (const f64* const* rows, const f64* weights, s64 taps, u8* channels, s64 count),
                    (rows, weights, taps, channels, count))

#if QF_HAS_WIDE_VECTORS
// The kernel's sums 16 values at a time in AVX-512 registers of 8 doubles
// (the compiler's own vectors for it are half as wide): the same products
// added in the same order, so the same doubles; the rest one by one. Sample
// i of value k lies at sample(i) + k.
template <s64 Taps, class Samples>
[[gnu::always_inline]] inline __attribute__((target("avx512f"))) void weighWide(Samples sample, const f64* weights,
                                                                                u8* channels, s64 count)
{
    __m512d weight[Taps];
    for (s64 i = 0; i < Taps; ++i)
        weight[i] = _mm512_set1_pd(weights[i]);
    const __m512d most = _mm512_set1_pd(255.0);
    s64 k = 0;
    for (; k + 16 <= count; k += 16)
    {
        __m512d low = _mm512_setzero_pd();
        __m512d high = _mm512_setzero_pd();
        for (s64 i = 0; i < Taps; ++i)
        {
            low = _mm512_add_pd(low, _mm512_mul_pd(_mm512_loadu_pd(sample(i) + k), weight[i]));
            high = _mm512_add_pd(high, _mm512_mul_pd(_mm512_loadu_pd(sample(i) + k + 8), weight[i]));
        }
        low = _mm512_min_pd(_mm512_mul_pd(low, most), most);
        high = _mm512_min_pd(_mm512_mul_pd(high, most), most);
        const __m512i both =
            _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvttpd_epi32(low)), _mm512_cvttpd_epi32(high), 1);
        _mm512_mask_cvtepi32_storeu_epi8(channels + k, 0xFFFF, both);
    }
    for (; k < count; ++k)
    {
        f64 sum = 0.0;
        for (s64 i = 0; i < Taps; ++i)
            sum += sample(i)[k] * weights[i];
        channels[k] = packChannel(sum);
    }
}

template <s64 Taps>
__attribute__((target("avx512f"))) void weighAlongRowWide(const f64* samples, const f64* weights, u8* channels,
                                                          s64 count)
{
    weighWide<Taps>([samples](s64 i) { return samples + 4 * i; }, weights, channels, count);
}

template <s64 Taps>
__attribute__((target("avx512f"))) void weighDownColumnsWide(const f64* const* rows, const f64* weights, u8* channels,
                                                             s64 count)
{
    const f64* row[Taps];
    std::copy(rows, rows + Taps, row);
    weighWide<Taps>([&row](s64 i) { return row[i]; }, weights, channels, count);
}
#endif

void weighAlongRow(const f64* samples, const f64* weights, s64 taps, u8* channels, s64 count)
{
#if QF_HAS_WIDE_VECTORS
    if (hasWideVectors())
        switch (taps)
        {
        case 3:
            return weighAlongRowWide<3>(samples, weights, channels, count);
        case 5:
            return weighAlongRowWide<5>(samples, weights, channels, count);
        case 7:
            return weighAlongRowWide<7>(samples, weights, channels, count);
        }
#endif
    weighAlongRowNarrow(samples, weights, taps, channels, count);
}

void weighDownColumns(const f64* const* rows, const f64* weights, s64 taps, u8* channels, s64 count)
{
#if QF_HAS_WIDE_VECTORS
    if (hasWideVectors())
        switch (taps)
        {
        case 3:
            return weighDownColumnsWide<3>(rows, weights, channels, count);
        case 5:
            return weighDownColumnsWide<5>(rows, weights, channels, count);
        case 7:
            return weighDownColumnsWide<7>(rows, weights, channels, count);
        }
#endif
    weighDownColumnsNarrow(rows, weights, taps, channels, count);
}

// Along the rows; `from` may be `to`, as each row is read whole first.
void exactRows(const u32* from, u32* to, s64 width, s64 height, const kem::core::array<f64>& kernel,
               BlurScratch& scratch)
{
    const s64 taps = kernel.size();
    const s64 centre = (taps - 1) / 2;
    const s64 values = 4 * width;
    // The row's fractions between 4 x centre zeros on either side.
    f64* fractions = BlurScratch::room(scratch.fractions, size_t(values + 8 * centre));
    std::fill(fractions, fractions + 4 * centre, 0.0);
    std::fill(fractions + 4 * centre + values, fractions + values + 8 * centre, 0.0);
    for (s64 y = 0; y < height; ++y)
    {
        spreadFractions(reinterpret_cast<const u8*>(from + y * width), fractions + 4 * centre, values);
        // Tap i of value k is value k + 4 (i - centre): the row from 4 i on.
        weighAlongRow(fractions, kernel.const_pointer(), taps, reinterpret_cast<u8*>(to + y * width), values);
    }
}

// Down the columns a band of this many values at a time, so that the rows of
// fractions the kernel reaches stay in the second-level cache and each row's
// part is long enough for the processor to fetch it ahead.
constexpr s64 ColumnBand = 2048;

// `from` may be `to`, as a row is read before its own result is written.
void exactColumns(const u32* from, u32* to, s64 width, s64 height, const kem::core::array<f64>& kernel,
                  BlurScratch& scratch)
{
    const s64 taps = kernel.size();
    const s64 centre = (taps - 1) / 2;
    const s64 values = 4 * width;
    // Each row's fractions, made once and kept while the kernel reaches it:
    // row r in slot r % taps. Rows beyond the edge weigh in as zeros.
    f64* ring = BlurScratch::room(scratch.fractions, size_t(taps * ColumnBand));
    f64* zeros = BlurScratch::room(scratch.zeroFractions, size_t(ColumnBand));
    std::fill(zeros, zeros + ColumnBand, 0.0);
    std::vector<const f64*>& samples = scratch.samples;
    samples.resize(size_t(taps));
    const u8* source = reinterpret_cast<const u8*>(from);
    u8* target = reinterpret_cast<u8*>(to);
    for (s64 left = 0; left < values; left += ColumnBand)
    {
        const s64 count = std::min(ColumnBand, values - left);
        s64 spread = 0;
        for (s64 y = 0; y < height; ++y)
        {
            for (; spread < std::min(height, y + centre + 1); ++spread)
                spreadFractions(source + spread * values + left, ring + (spread % taps) * ColumnBand, count);
            for (s64 i = 0; i < taps; ++i)
            {
                const s64 row = y + i - centre;
                samples[size_t(i)] = row < 0 || row >= height ? zeros : ring + (row % taps) * ColumnBand;
            }
            weighDownColumns(samples.data(), kernel.const_pointer(), taps, target + y * values + left, count);
        }
    }
}

// --- boxes ---
//
// An extended box: the 2r + 1 samples around a pixel weigh 1 and the next one
// on either side `alpha`, chosen so that the passes together have the variance
// sigma^2 exactly (Gwosdek, Grewenig, Bruhn, Weickert 2011). Samples beyond
// the edge count as nothing, as with the kernel; the weights are normalised.

struct SExtendedBox
{
    s64 radius = 0;
    f32 alpha = 0;
    f32 scale = 1;
};

SExtendedBox extendedBox(f64 sigma)
{
    const f64 variance = sigma * sigma / BoxPasses;
    const f64 r = std::floor(0.5 * std::sqrt(12.0 * variance + 1.0) - 0.5);
    const f64 alpha = (2.0 * r + 1.0) * (r * (r + 1.0) / 3.0 - variance) / (2.0 * (variance - (r + 1.0) * (r + 1.0)));
    SExtendedBox box;
    box.radius = s64(r);
    box.alpha = f32(alpha);
    box.scale = f32(1.0 / (2.0 * r + 1.0 + 2.0 * alpha));
    return box;
}

// The passes run on strips of 16 pixels side by side, each strip row the 64
// bytes of a vector register of the widest processors: the running sums of a
// strip then stay in registers from the first row to the last, and the cost
// of a pass does not depend on the radius. Along the rows a band of 16 rows
// is turned on its side first (its columns become strip rows), so that one
// pass serves both directions.
constexpr s64 StripPixels = 16;
constexpr s64 StripBytes = 4 * StripPixels;

alignas(StripBytes) constexpr u8 ZeroStripRow[StripBytes] = {};

// One box pass down the columns of a strip of `rows` rows, read `fromStride`
// bytes apart and written `toStride` bytes apart; `from` is not `to`. The
// sums of the 2r + 1 rows around a row are exact in 32 bits; each channel is
// their weighted sum rounded to nearest.
[[gnu::always_inline]] inline void boxPassNarrowLoop(const u8* from, s64 fromStride, u8* to, s64 toStride, s64 rows,
                                                     const SExtendedBox& box)
{
    const s64 r = box.radius;
    const auto row = [&](s64 index) { return index >= 0 && index < rows ? from + index * fromStride : ZeroStripRow; };
    // Sums of rows y - r ... y + r - 1 before the row y + r is added.
    u32 sums[StripBytes] = {};
    for (s64 index = 0; index < std::min(r, rows); ++index)
    {
        const u8* source = row(index);
        for (s64 i = 0; i < StripBytes; ++i)
            sums[i] += source[i];
    }
    const f32 scale = box.scale;
    const f32 endScale = box.alpha * box.scale;
    for (s64 y = 0; y < rows; ++y)
    {
        const u8* __restrict entering = row(y + r);
        const u8* __restrict leaving = row(y - r);
        const u8* __restrict before = row(y - r - 1);
        const u8* __restrict after = row(y + r + 1);
        u8* __restrict out = to + y * toStride;
        for (s64 i = 0; i < StripBytes; ++i)
        {
            const u32 window = sums[i] + entering[i];
            const f32 value = f32(s32(window)) * scale + f32(s32(u32(before[i]) + after[i])) * endScale + 0.5f;
            out[i] = u8(s32(value));
            sums[i] = window - leaving[i];
        }
    }
}

QF_BLUR_LOOP_COPIES(boxPassNarrow,
                    (const u8* from, s64 fromStride, u8* to, s64 toStride, s64 rows, const SExtendedBox& box),
                    (from, fromStride, to, toStride, rows, box))

#if QF_HAS_WIDE_VECTORS
constexpr s64 PrefetchRows = 16;

[[gnu::always_inline]] inline __attribute__((target("avx512f"))) __m512i widenBytes(const u8* bytes)
{
    return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// One row of a box pass with a strip row in one AVX-512 register of bytes and
// its running sums in four registers of 16 lanes: adds the row `entering`,
// writes the row's result to `out` when Writes is set (the first r rows of a
// pass only fill its sums), and takes `leaving` off. The same operations as
// the portable pass, so the same results.
template <bool Writes>
[[gnu::always_inline]] inline __attribute__((target("avx512f"))) void boxRowWide(
    __m512i* sums, const u8* entering, const u8* leaving, const u8* before, const u8* after, u8* out,
    const SExtendedBox& box)
{
    const __m512 scale = _mm512_set1_ps(box.scale);
    const __m512 endScale = _mm512_set1_ps(box.alpha * box.scale);
    const __m512 half = _mm512_set1_ps(0.5f);
    __m128i packed[4];
#pragma GCC unroll 4
    for (s64 q = 0; q < 4; ++q)
    {
        const s64 at = 16 * q;
        const __m512i window = _mm512_add_epi32(sums[q], widenBytes(entering + at));
        if constexpr (Writes)
        {
            const __m512i ends = _mm512_add_epi32(widenBytes(before + at), widenBytes(after + at));
            const __m512 value = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(window), scale),
                                                             _mm512_mul_ps(_mm512_cvtepi32_ps(ends), endScale)),
                                               half);
            packed[q] = _mm512_cvtepi32_epi8(_mm512_cvttps_epi32(value));
        }
        sums[q] = _mm512_sub_epi32(window, widenBytes(leaving + at));
    }
    if constexpr (Writes)
    {
        __m512i bytes = _mm512_castsi128_si512(packed[0]);
        bytes = _mm512_inserti32x4(bytes, packed[1], 1);
        bytes = _mm512_inserti32x4(bytes, packed[2], 2);
        bytes = _mm512_inserti32x4(bytes, packed[3], 3);
        _mm512_storeu_si512(out, bytes);
    }
}

// One box pass as the portable one, `from` not `to`, the rows of the
// picture fetched ahead.
__attribute__((target("avx512f"))) void boxPassWide(const u8* from, s64 fromStride, u8* to, s64 toStride, s64 rows,
                                                    const SExtendedBox& box)
{
    const s64 r = box.radius;
    const auto row = [&](s64 index) { return index >= 0 && index < rows ? from + index * fromStride : ZeroStripRow; };
    __m512i sums[4] = {_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512()};
    for (s64 y = -r; y < 0; ++y)
        boxRowWide<false>(sums, row(y + r), ZeroStripRow, nullptr, nullptr, nullptr, box);
    for (s64 y = 0; y < rows; ++y)
    {
        // Rows of a picture lie far apart, too far for the processor to see
        // that they are read one after another.
        if (y + PrefetchRows < rows)
        {
            _mm_prefetch(reinterpret_cast<const char*>(row(y + r + 1 + PrefetchRows)), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(to + (y + PrefetchRows) * toStride), _MM_HINT_T0);
        }
        boxRowWide<true>(sums, row(y + r), row(y - r), row(y - r - 1), row(y + r + 1), to + y * toStride, box);
    }
}

// 16 rows of 16 pixels turned on their side in registers.
[[gnu::always_inline]] inline __attribute__((target("avx512f"))) void turnSquareWide(__m512i* m)
{
    __m512i t[16];
    for (int i = 0; i < 16; i += 2)
    {
        t[i] = _mm512_unpacklo_epi32(m[i], m[i + 1]);
        t[i + 1] = _mm512_unpackhi_epi32(m[i], m[i + 1]);
    }
    for (int i = 0; i < 16; i += 4)
    {
        m[i] = _mm512_unpacklo_epi64(t[i], t[i + 2]);
        m[i + 1] = _mm512_unpackhi_epi64(t[i], t[i + 2]);
        m[i + 2] = _mm512_unpacklo_epi64(t[i + 1], t[i + 3]);
        m[i + 3] = _mm512_unpackhi_epi64(t[i + 1], t[i + 3]);
    }
    for (int h = 0; h < 16; h += 8)
        for (int i = 0; i < 4; ++i)
        {
            t[h + i] = _mm512_shuffle_i32x4(m[h + i], m[h + i + 4], 0x88);
            t[h + i + 4] = _mm512_shuffle_i32x4(m[h + i], m[h + i + 4], 0xdd);
        }
    for (int i = 0; i < 8; ++i)
    {
        m[i] = _mm512_shuffle_i32x4(t[i], t[i + 8], 0x88);
        m[i + 8] = _mm512_shuffle_i32x4(t[i], t[i + 8], 0xdd);
    }
}

__mmask16 firstLanes(s64 count)
{
    return __mmask16((1u << count) - 1u);
}

// turnBand and turnBandBack below, a square in registers at a time.
__attribute__((target("avx512f"))) void turnBandWide(const u32* from, s64 stride, s64 rows, u32* to, s64 width)
{
    for (s64 left = 0; left < width; left += StripPixels)
    {
        const s64 columns = std::min(StripPixels, width - left);
        const __mmask16 present = firstLanes(columns);
        __m512i square[StripPixels];
        for (s64 y = 0; y < StripPixels; ++y)
            square[y] = y < rows ? _mm512_maskz_loadu_epi32(present, from + y * stride + left) : _mm512_setzero_si512();
        turnSquareWide(square);
        for (s64 x = 0; x < columns; ++x)
            _mm512_storeu_si512(to + (left + x) * StripPixels, square[x]);
    }
}

__attribute__((target("avx512f"))) void turnBandBackWide(const u32* from, u32* to, s64 stride, s64 rows, s64 width)
{
    for (s64 left = 0; left < width; left += StripPixels)
    {
        const s64 columns = std::min(StripPixels, width - left);
        const __mmask16 present = firstLanes(columns);
        __m512i square[StripPixels];
        for (s64 x = 0; x < StripPixels; ++x)
            square[x] =
                x < columns ? _mm512_loadu_si512(from + (left + x) * StripPixels) : _mm512_setzero_si512();
        turnSquareWide(square);
        for (s64 y = 0; y < rows; ++y)
            _mm512_mask_storeu_epi32(to + y * stride + left, present, square[y]);
    }
}
#endif

// The three passes in place on a strip of `rows` rows `stride` bytes apart.
void boxPasses(u8* strip, s64 stride, s64 rows, const SExtendedBox& box, BlurScratch& scratch)
{
    // Each pass writes a strip other than the one it reads.
    u8* first = reinterpret_cast<u8*>(BlurScratch::room(scratch.stripFirst, size_t(StripPixels * rows)));
    u8* second = reinterpret_cast<u8*>(BlurScratch::room(scratch.stripSecond, size_t(StripPixels * rows)));
#if QF_HAS_WIDE_VECTORS
    if (hasWideVectors())
    {
        boxPassWide(strip, stride, first, StripBytes, rows, box);
        boxPassWide(first, StripBytes, second, StripBytes, rows, box);
        boxPassWide(second, StripBytes, strip, stride, rows, box);
        return;
    }
#endif
    boxPassNarrow(strip, stride, first, StripBytes, rows, box);
    boxPassNarrow(first, StripBytes, second, StripBytes, rows, box);
    boxPassNarrow(second, StripBytes, strip, stride, rows, box);
}

void boxPassesDownColumns(u32* pixels, s64 width, s64 height, const SExtendedBox& box, BlurScratch& scratch)
{
    const s64 rowBytes = 4 * width;
    u8* bytes = reinterpret_cast<u8*>(pixels);
    for (s64 left = 0; left < width; left += StripPixels)
    {
        const s64 columns = std::min(StripPixels, width - left);
        u8* strip = bytes + 4 * left;
        if (columns == StripPixels)
        {
            boxPasses(strip, rowBytes, height, box, scratch);
            continue;
        }
        // The last strip is narrower: its rows are copied out beside zeros,
        // whose columns blur to zeros on their own.
        u8* edge = reinterpret_cast<u8*>(BlurScratch::room(scratch.band, size_t(StripPixels * height)));
        for (s64 y = 0; y < height; ++y)
        {
            std::memcpy(edge + y * StripBytes, strip + y * rowBytes, size_t(4 * columns));
            std::memset(edge + y * StripBytes + 4 * columns, 0, size_t(StripBytes - 4 * columns));
        }
        boxPasses(edge, StripBytes, height, box, scratch);
        for (s64 y = 0; y < height; ++y)
            std::memcpy(strip + y * rowBytes, edge + y * StripBytes, size_t(4 * columns));
    }
}

// Turns `rows` rows of `width` pixels, `stride` apart, on their side:
// to[x * StripPixels + y] = from[y * stride + x], zeros for rows up to
// StripPixels; and back. A square of 16 x 16 pixels at a time stays in the
// first-level cache both ways.
[[gnu::always_inline]] inline void turnBandNarrowLoop(const u32* from, s64 stride, s64 rows, u32* to, s64 width)
{
    for (s64 left = 0; left < width; left += StripPixels)
    {
        const s64 columns = std::min(StripPixels, width - left);
        for (s64 y = 0; y < StripPixels; ++y)
            for (s64 x = 0; x < columns; ++x)
                to[(left + x) * StripPixels + y] = y < rows ? from[y * stride + left + x] : 0u;
    }
}

QF_BLUR_LOOP_COPIES(turnBandNarrow, (const u32* from, s64 stride, s64 rows, u32* to, s64 width),
                    (from, stride, rows, to, width))

[[gnu::always_inline]] inline void turnBandBackNarrowLoop(const u32* from, u32* to, s64 stride, s64 rows, s64 width)
{
    for (s64 left = 0; left < width; left += StripPixels)
    {
        const s64 columns = std::min(StripPixels, width - left);
        for (s64 y = 0; y < rows; ++y)
            for (s64 x = 0; x < columns; ++x)
                to[y * stride + left + x] = from[(left + x) * StripPixels + y];
    }
}

QF_BLUR_LOOP_COPIES(turnBandBackNarrow, (const u32* from, u32* to, s64 stride, s64 rows, s64 width),
                    (from, to, stride, rows, width))

void boxPassesAlongRows(u32* pixels, s64 width, s64 height, const SExtendedBox& box, BlurScratch& scratch)
{
    u32* band = BlurScratch::room(scratch.band, size_t(width * StripPixels));
    for (s64 top = 0; top < height; top += StripPixels)
    {
        const s64 rows = std::min(StripPixels, height - top);
#if QF_HAS_WIDE_VECTORS
        if (hasWideVectors())
        {
            turnBandWide(pixels + top * width, width, rows, band, width);
            boxPasses(reinterpret_cast<u8*>(band), StripBytes, width, box, scratch);
            turnBandBackWide(band, pixels + top * width, width, rows, width);
            continue;
        }
#endif
        turnBandNarrow(pixels + top * width, width, rows, band, width);
        boxPasses(reinterpret_cast<u8*>(band), StripBytes, width, box, scratch);
        turnBandBackNarrow(band, pixels + top * width, width, rows, width);
    }
}
} // namespace

s32 getBlurKernelSize(f64 sigma)
{
    if (!isUsableSigma(sigma))
        return 0;
    sigma = std::min(sigma, MaxBlurSigma);
    return 2 * static_cast<s32>(std::ceil(3.0 * sigma)) + 1;
}

void blurPass(const u32* from, u32* to, s32 width, s32 height, f64 sigma, bool horizontal)
{
    if (!from || !to || !isUsableSigma(sigma) || !isImageSizeAllowed(width, height))
        return;
    // Not kept: at a large sigma the column pass holds 6 sigma rows of a
    // band of the picture.
    BlurScratch scratch;
    if (horizontal)
        exactRows(from, to, width, height, makeKernel(sigma), scratch);
    else
        exactColumns(from, to, width, height, makeKernel(sigma), scratch);
}

BlurInstructions setBlurInstructions(BlurInstructions instructions)
{
    return std::exchange(requestedInstructions, instructions);
}

bool blurImage(WebImage* image, f64 sigma)
{
    if (!image || !isUsableSigma(sigma))
        return false;
    const s64 width = image->getWidth();
    const s64 height = image->getHeight();
    if (!isImageSizeAllowed(width, height))
        return false;
    sigma = std::min(sigma, MaxBlurSigma);

    thread_local BlurScratch scratch;
    u32* pixels = scratch.pixels(size_t(width * height));
    image->readPixels(pixels);
    if (sigma <= MaxExactSigma)
    {
        const kem::core::array<f64> kernel = makeKernel(sigma);
        exactRows(pixels, pixels, width, height, kernel, scratch);
        exactColumns(pixels, pixels, width, height, kernel, scratch);
    }
    else
    {
        const SExtendedBox box = extendedBox(sigma);
        boxPassesDownColumns(pixels, width, height, box, scratch);
        boxPassesAlongRows(pixels, width, height, box, scratch);
    }
    image->writePixels(pixels);
    return true;
}
void shadowFromMask(WebImage* image, u32 color, f64 sigma)
{
    if (!image)
        return;
    const f32 colorAlpha = static_cast<f32>(color >> 24);
    for (s32 y = 0; y < image->getHeight(); ++y)
        for (s32 x = 0; x < image->getWidth(); ++x)
        {
            u32 argb = 0;
            image->getPixel(x, y, argb);
            const f32 grey = 0.3f * static_cast<f32>((argb >> 16) & 0xff) +
                             0.59f * static_cast<f32>((argb >> 8) & 0xff) + 0.11f * static_cast<f32>(argb & 0xff);
            const s32 alpha = std::clamp(static_cast<s32>((255.0f - grey) * colorAlpha / 255.0f), 0, 255);
            image->setPixel(x, y, (color & 0x00ffffff) | (static_cast<u32>(alpha) << 24));
        }
    blurImage(image, sigma);
}
} // namespace kem::render
