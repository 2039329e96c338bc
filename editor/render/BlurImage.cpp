#include "render/BlurImage.h"

#include "core/kemArray.h"
#include "render/VectorLoops.h"
#include "render/WebImage.h"
#include "render/platform/LargePageBuffer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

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
// written first, except the zeros, which stay zeros.
class BlurScratch
{
public:
    // Room for count pixels, their values left from before; null when the
    // memory cannot be had. The column passes walk it across thousands of
    // rows, hence the large pages.
    u32* pixels(size_t count) { return static_cast<u32*>(pixelBuffer.room(count * sizeof(u32))); }

    // Room for count values in one of the passes' buffers, their values
    // left from before.
    template <class T>
    static T* room(std::vector<T>& buffer, size_t count)
    {
        if (buffer.size() < count)
            buffer.resize(count);
        return buffer.data();
    }

    // count zeros.
    const f64* zeros(size_t count) { return room(zeroFractions, count); }
    const u8* zeroBytes(size_t count) { return room(zeroBytesBuffer, count); }

    std::vector<f64> fractions;
    std::vector<f64> sums;
    std::vector<const f64*> samples;
    std::vector<u32> stripFirst;
    std::vector<u32> stripSecond;
    std::vector<u32> boxSums;

private:
    LargePageBuffer pixelBuffer;
    std::vector<f64> zeroFractions;
    std::vector<u8> zeroBytesBuffer;
};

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

// channel / 255 for every channel value: the same doubles the division gives,
// without dividing per sample.
const f64* channelFractions()
{
    static const auto table = []
    {
        std::array<f64, 256> values{};
        for (u32 i = 0; i < 256; ++i)
            values[i] = f64(i) / 255.0;
        return values;
    }();
    return table.data();
}

// channel / 255 as channel x high + channel x low, where high is 1 / 255
// with its last 8 bits cleared, so that its product with a channel is exact,
// and low the rest: a product and a sum the loops vectorise, where a table
// is read a value at a time. Used only when it gives the table's doubles for
// every channel value, which start-up checks.
struct SFractionParts
{
    f64 high = 0.0;
    f64 low = 0.0;
    bool exact = false;
};

const SFractionParts& fractionParts()
{
    static const SFractionParts parts = []
    {
        SFractionParts made;
        made.high = std::bit_cast<f64>(std::bit_cast<u64>(1.0 / 255.0) & ~u64(0xff));
        made.low = (1.0 - 255.0 * made.high) / 255.0;
        const f64* fraction = channelFractions();
        made.exact = true;
        for (u32 i = 0; i < 256; ++i)
            made.exact = made.exact && f64(i) * made.high + f64(i) * made.low == fraction[i];
        return made;
    }();
    return parts;
}

QF_VECTOR_LOOPS void spreadFractions(const u8* channels, f64* fractions, s64 count)
{
    const SFractionParts& parts = fractionParts();
    if (parts.exact)
    {
        const f64 high = parts.high;
        const f64 low = parts.low;
        for (s64 k = 0; k < count; ++k)
        {
            const f64 channel = f64(channels[k]);
            fractions[k] = channel * high + channel * low;
        }
        return;
    }
    const f64* fraction = channelFractions();
    for (s64 k = 0; k < count; ++k)
        fractions[k] = fraction[channels[k]];
}

// Taps of the largest kernel applied as it is (2 x ceil(3 x MaxExactSigma) + 1).
constexpr s64 RegisterTaps = 7;

// out[k] = the sum over i of rows[i][k] x weights[i], i ascending, made in a
// register and packed at once: times 255, at most 255, truncated (sums are
// never negative, so truncation rounds down as floor would, and converts
// without a call). The sum starts from the first product: 0 + x is x for the
// products, which are never -0, so the result is the one of a sum started at
// 0 and of a kernel padded with zero taps.
// Eight values at a time: each copy of a QF_VECTOR_LOOPS function does their
// arithmetic in the widest registers of its target, the same operations in
// the same order as a value at a time. They are only ever local variables,
// filled and emptied with memcpy, in functions inlined into such a copy.
using F64x8 = f64 __attribute__((vector_size(64)));
using S32x8 = s32 __attribute__((vector_size(32)));
using U8x8 = u8 __attribute__((vector_size(8)));

template <s64 Taps>
[[gnu::always_inline]] inline void weighAndPackTaps(const f64* const* rows, const f64* weights, u8* __restrict out, s64 count)
{
    const f64* r[Taps];
    f64 w[Taps];
    for (s64 i = 0; i < Taps; ++i)
    {
        r[i] = rows[i];
        w[i] = weights[i];
    }
    s64 k = 0;
    for (; k + 8 <= count; k += 8)
    {
        F64x8 sample;
        std::memcpy(&sample, r[0] + k, sizeof sample);
        F64x8 sum = sample * w[0];
        for (s64 i = 1; i < Taps; ++i)
        {
            std::memcpy(&sample, r[i] + k, sizeof sample);
            sum += sample * w[i];
        }
        const F64x8 scaled = sum * 255.0;
        const F64x8 limited = scaled > 255.0 ? F64x8{} + 255.0 : scaled;
        const U8x8 packed = __builtin_convertvector(__builtin_convertvector(limited, S32x8), U8x8);
        std::memcpy(out + k, &packed, sizeof packed);
    }
    for (; k < count; ++k)
    {
        f64 sum = r[0][k] * w[0];
        for (s64 i = 1; i < Taps; ++i)
            sum += r[i][k] * w[i];
        out[k] = u8(s32(std::min(sum * 255.0, 255.0)));
    }
}

// The same for any number of taps, one row after another into sums.
[[gnu::always_inline]] inline void weighRowByRow(const f64* const* rows, const f64* weights, s64 taps, f64* __restrict sums, u8* __restrict out,
                          s64 count)
{
    for (s64 k = 0; k < count; ++k)
        sums[k] = rows[0][k] * weights[0];
    for (s64 i = 1; i < taps; ++i)
    {
        const f64* row = rows[i];
        const f64 weight = weights[i];
        for (s64 k = 0; k < count; ++k)
            sums[k] += row[k] * weight;
    }
    for (s64 k = 0; k < count; ++k)
        out[k] = u8(s32(std::min(sums[k] * 255.0, 255.0)));
}

// Applies the kernel to rows[0 ... taps - 1] (rows of count values) into
// count channels; `sums` has room for count values.
QF_VECTOR_LOOPS void weighAndPack(const f64* const* rows, const f64* weights, s64 taps, f64* sums, u8* out,
                                  s64 count)
{
    switch (taps)
    {
    case 1: weighAndPackTaps<1>(rows, weights, out, count); return;
    case 3: weighAndPackTaps<3>(rows, weights, out, count); return;
    case 5: weighAndPackTaps<5>(rows, weights, out, count); return;
    case RegisterTaps: weighAndPackTaps<RegisterTaps>(rows, weights, out, count); return;
    default: weighRowByRow(rows, weights, taps, sums, out, count); return;
    }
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
    f64* sums = BlurScratch::room(scratch.sums, size_t(values));
    std::vector<const f64*>& samples = scratch.samples;
    // Tap i of value k is value k + 4 (i - centre): the row from 4 i on.
    samples.clear();
    for (s64 i = 0; i < taps; ++i)
        samples.push_back(fractions + 4 * i);
    for (s64 y = 0; y < height; ++y)
    {
        spreadFractions(reinterpret_cast<const u8*>(from + y * width), fractions + 4 * centre, values);
        weighAndPack(samples.data(), kernel.const_pointer(), taps, sums, reinterpret_cast<u8*>(to + y * width),
                     values);
    }
}

// A walk down a strip of columns reads a few dozen bytes of a row, then of
// the next one, 4 x width bytes further: too far apart for the processor to
// guess, so every row would wait for memory. The rows this far ahead are
// asked for early.
constexpr s64 PrefetchRows = 8;

inline void prefetchRowPart(const void* start, s64 bytes)
{
#if defined(__GNUC__) || defined(__clang__)
    const char* first = static_cast<const char*>(start);
    for (s64 offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(first + offset);
    __builtin_prefetch(first + bytes - 1);
#else
    (void)start;
    (void)bytes;
#endif
}

// The column pass works down a strip of the picture this many values wide at
// a time, so that the fractions of the rows the kernel reaches stay in the
// first-level cache.
constexpr s64 ColumnStripValues = 256;

// Down the columns; `from` may be `to`, as a row is read before its own
// result is written.
void exactColumns(const u32* from, u32* to, s64 width, s64 height, const kem::core::array<f64>& kernel,
                  BlurScratch& scratch)
{
    const s64 taps = kernel.size();
    const s64 centre = (taps - 1) / 2;
    const s64 values = 4 * width;
    const s64 stripValues = std::min(values, ColumnStripValues);
    // Each row's fractions, made once and kept while the kernel reaches it:
    // row r in slot r % taps. Rows beyond the edge weigh in as zeros.
    f64* ring = BlurScratch::room(scratch.fractions, size_t(taps * stripValues));
    const f64* zeros = scratch.zeros(size_t(stripValues));
    f64* sums = BlurScratch::room(scratch.sums, size_t(stripValues));
    std::vector<const f64*>& samples = scratch.samples;
    const u8* source = reinterpret_cast<const u8*>(from);
    u8* target = reinterpret_cast<u8*>(to);
    for (s64 left = 0; left < values; left += stripValues)
    {
        const s64 count = std::min(stripValues, values - left);
        s64 spread = 0;
        for (s64 y = 0; y < height; ++y)
        {
            for (; spread < std::min(height, y + centre + 1); ++spread)
            {
                if (spread + PrefetchRows < height)
                    prefetchRowPart(source + (spread + PrefetchRows) * values + left, count);
                spreadFractions(source + spread * values + left, ring + (spread % taps) * stripValues, count);
            }
            samples.clear();
            for (s64 i = 0; i < taps; ++i)
            {
                const s64 row = y + i - centre;
                samples.push_back(row < 0 || row >= height ? zeros : ring + (row % taps) * stripValues);
            }
            weighAndPack(samples.data(), kernel.const_pointer(), taps, sums, target + y * values + left, count);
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

// One output row of a box pass. The rows never overlap, which the compiler
// is told here so that it does not check for it on every short row.
[[gnu::always_inline]] inline void boxRow(u32* __restrict sums, const u8* __restrict entering,
                                          const u8* __restrict leaving, const u8* __restrict before,
                                          const u8* __restrict after, u8* __restrict out, s64 count, f32 scale,
                                          f32 endScale)
{
    for (s64 i = 0; i < count; ++i)
    {
        const u32 window = sums[i] + entering[i];
        const f32 value = f32(window) * scale + f32(u32(before[i]) + after[i]) * endScale + 0.5f;
        out[i] = u8(s32(value));
        sums[i] = window - leaving[i];
    }
}

// One pass down the columns of a plane of bytes, each byte on its own (the
// four channels of a row of pixels side by side). The running sums move one
// row per output row, so the cost does not depend on the radius.
QF_VECTOR_LOOPS void boxColumns(const u8* from, u8* to, s64 rowBytes, s64 rows, const SExtendedBox& box,
                                BlurScratch& scratch)
{
    const s64 r = box.radius;
    const u8* zeros = scratch.zeroBytes(size_t(rowBytes));
    const auto row = [&](s64 index) { return index >= 0 && index < rows ? from + index * rowBytes : zeros; };
    // Sums of rows y - r ... y + r - 1 before the row y + r is added.
    u32* sums = BlurScratch::room(scratch.boxSums, size_t(rowBytes));
    std::fill(sums, sums + rowBytes, 0u);
    for (s64 index = 0; index < std::min(r, rows); ++index)
    {
        const u8* source = row(index);
        for (s64 i = 0; i < rowBytes; ++i)
            sums[i] += source[i];
    }
    const f32 scale = box.scale;
    const f32 endScale = box.alpha * box.scale;
    for (s64 y = 0; y < rows; ++y)
        boxRow(sums, row(y + r), row(y - r), row(y - r - 1), row(y + r + 1), to + y * rowBytes, rowBytes, scale,
               endScale);
}

// The three passes of each direction run on a strip of the picture at a
// time, copied out so that all three work in the cache. Along the rows the
// strip is turned on its side (its columns become rows), so that the column
// pass serves both directions. Both work in place.
constexpr s64 StripPixels = 16;

void boxStrip(u32* first, u32* second, s64 stripWidth, s64 stripHeight, const SExtendedBox& box, BlurScratch& scratch)
{
    u8* a = reinterpret_cast<u8*>(first);
    u8* b = reinterpret_cast<u8*>(second);
    boxColumns(a, b, 4 * stripWidth, stripHeight, box, scratch);
    boxColumns(b, a, 4 * stripWidth, stripHeight, box, scratch);
    boxColumns(a, b, 4 * stripWidth, stripHeight, box, scratch);
}

// A strip's few dozen bytes of a row. A copy of a size known here is made
// of vector moves; one of a size known only at run time starts slowly.
void copyStripRow(u32* to, const u32* from, s64 columns)
{
    if (columns == StripPixels)
        std::memcpy(to, from, StripPixels * sizeof(u32));
    else
        std::memcpy(to, from, size_t(columns) * sizeof(u32));
}

void boxPassesDownColumns(u32* pixels, s64 width, s64 height, const SExtendedBox& box, BlurScratch& scratch)
{
    u32* first = BlurScratch::room(scratch.stripFirst, size_t(StripPixels * height));
    u32* second = BlurScratch::room(scratch.stripSecond, size_t(StripPixels * height));
    for (s64 left = 0; left < width; left += StripPixels)
    {
        const s64 columns = std::min(StripPixels, width - left);
        for (s64 y = 0; y < height; ++y)
        {
            if (y + PrefetchRows < height)
                prefetchRowPart(pixels + (y + PrefetchRows) * width + left, 4 * columns);
            copyStripRow(first + y * columns, pixels + y * width + left, columns);
        }
        boxStrip(first, second, columns, height, box, scratch);
        for (s64 y = 0; y < height; ++y)
            copyStripRow(pixels + y * width + left, second + y * columns, columns);
    }
}

// Turns `rows` rows of `width` pixels on their side: to[x * rows + y] =
// from[y * stride + x], and back. Blocks of TurnBlock x TurnBlock pixels are
// turned in registers: a pixel at a time, each column of the source would
// be a walk across as many cache lines as there are rows.
constexpr s64 TurnBlock = 8;

[[gnu::always_inline]] inline void turnBlock(const u32* __restrict from, s64 fromStride, u32* __restrict to, s64 toStride)
{
    u32 block[TurnBlock][TurnBlock];
    for (s64 y = 0; y < TurnBlock; ++y)
        for (s64 x = 0; x < TurnBlock; ++x)
            block[x][y] = from[y * fromStride + x];
    for (s64 x = 0; x < TurnBlock; ++x)
        for (s64 y = 0; y < TurnBlock; ++y)
            to[x * toStride + y] = block[x][y];
}

QF_VECTOR_LOOPS void turnStrip(const u32* from, s64 stride, u32* to, s64 width, s64 rows)
{
    const s64 wholeRows = rows - rows % TurnBlock;
    const s64 wholeColumns = width - width % TurnBlock;
    for (s64 y = 0; y < wholeRows; y += TurnBlock)
        for (s64 x = 0; x < wholeColumns; x += TurnBlock)
            turnBlock(from + y * stride + x, stride, to + x * rows + y, rows);
    for (s64 x = 0; x < width; ++x)
        for (s64 y = x < wholeColumns ? wholeRows : 0; y < rows; ++y)
            to[x * rows + y] = from[y * stride + x];
}

QF_VECTOR_LOOPS void turnStripBack(const u32* from, u32* to, s64 stride, s64 width, s64 rows)
{
    const s64 wholeRows = rows - rows % TurnBlock;
    const s64 wholeColumns = width - width % TurnBlock;
    for (s64 x = 0; x < wholeColumns; x += TurnBlock)
        for (s64 y = 0; y < wholeRows; y += TurnBlock)
            turnBlock(from + x * rows + y, rows, to + y * stride + x, stride);
    for (s64 y = 0; y < rows; ++y)
        for (s64 x = y < wholeRows ? wholeColumns : 0; x < width; ++x)
            to[y * stride + x] = from[x * rows + y];
}

void boxPassesAlongRows(u32* pixels, s64 width, s64 height, const SExtendedBox& box, BlurScratch& scratch)
{
    u32* first = BlurScratch::room(scratch.stripFirst, size_t(width * StripPixels));
    u32* second = BlurScratch::room(scratch.stripSecond, size_t(width * StripPixels));
    for (s64 top = 0; top < height; top += StripPixels)
    {
        const s64 rows = std::min(StripPixels, height - top);
        turnStrip(pixels + top * width, width, first, width, rows);
        boxStrip(first, second, rows, width, box, scratch);
        turnStripBack(second, pixels + top * width, width, width, rows);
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
    // Not kept: at a large sigma the column pass holds 6 sigma rows of the
    // picture.
    BlurScratch scratch;
    if (horizontal)
        exactRows(from, to, width, height, makeKernel(sigma), scratch);
    else
        exactColumns(from, to, width, height, makeKernel(sigma), scratch);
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
    if (!pixels)
        return false;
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
