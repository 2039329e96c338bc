#include "render/BlurImage.h"

#include "core/kemArray.h"
#include "render/VectorLoops.h"
#include "render/WebImage.h"

#include <algorithm>
#include <array>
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
    // Room for count pixels, their values left from before.
    u32* pixels(size_t count)
    {
        if (count > pixelCapacity)
        {
            pixelBuffer.reset();
            pixelBuffer = std::make_unique_for_overwrite<u32[]>(count);
            pixelCapacity = count;
        }
        return pixelBuffer.get();
    }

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
    std::unique_ptr<u32[]> pixelBuffer;
    size_t pixelCapacity = 0;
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

QF_VECTOR_LOOPS void spreadFractions(const u8* channels, f64* fractions, s64 count)
{
    const f64* fraction = channelFractions();
    for (s64 k = 0; k < count; ++k)
        fractions[k] = fraction[channels[k]];
}

// Sums are never negative, so truncation rounds down as floor would, and
// converts without a call.
QF_VECTOR_LOOPS void packChannels(const f64* sums, u8* channels, s64 count)
{
    for (s64 k = 0; k < count; ++k)
        channels[k] = u8(s32(std::min(sums[k] * 255.0, 255.0)));
}

// Taps of the largest kernel applied as it is (2 x ceil(3 x MaxExactSigma) + 1).
constexpr s64 RegisterTaps = 7;

// sums[k] = the sum over i of rows[i][k] x weights[i], i ascending. Each sum
// is made in a register over RegisterTaps rows; a smaller kernel is padded
// with zero weights over a row of zeros, which changes no sum.
QF_VECTOR_LOOPS void weighRegisterTaps(const f64* const* rows, const f64* weights, f64* sums, s64 count)
{
    for (s64 k = 0; k < count; ++k)
    {
        f64 sum = 0.0;
        for (s64 i = 0; i < RegisterTaps; ++i)
            sum += rows[i][k] * weights[i];
        sums[k] = sum;
    }
}

// The same for any number of taps, one row after another.
QF_VECTOR_LOOPS void weighRowByRow(const f64* const* rows, const f64* weights, s64 taps, f64* sums, s64 count)
{
    std::fill(sums, sums + count, 0.0);
    for (s64 i = 0; i < taps; ++i)
    {
        const f64* row = rows[i];
        const f64 weight = weights[i];
        for (s64 k = 0; k < count; ++k)
            sums[k] += row[k] * weight;
    }
}

// Applies the kernel to samples[0 ... taps - 1] (rows of count values) into
// sums; `zeros` is a row of count zeros.
class KernelWeigher
{
public:
    explicit KernelWeigher(const kem::core::array<f64>& kernel) : taps(kernel.size())
    {
        weights.assign(size_t(std::max(taps, RegisterTaps)), 0.0);
        for (s64 i = 0; i < taps; ++i)
            weights[size_t(i)] = kernel[u32(i)];
    }
    s64 getTaps() const { return taps; }

    void weigh(std::vector<const f64*>& samples, const f64* zeros, f64* sums, s64 count) const
    {
        if (taps > RegisterTaps)
        {
            weighRowByRow(samples.data(), weights.data(), taps, sums, count);
            return;
        }
        samples.resize(size_t(RegisterTaps), zeros);
        weighRegisterTaps(samples.data(), weights.data(), sums, count);
    }

private:
    s64 taps;
    std::vector<f64> weights;
};

// Along the rows; `from` may be `to`, as each row is read whole first.
void exactRows(const u32* from, u32* to, s64 width, s64 height, const kem::core::array<f64>& kernel,
               BlurScratch& scratch)
{
    const KernelWeigher weigher(kernel);
    const s64 taps = weigher.getTaps();
    const s64 centre = (taps - 1) / 2;
    const s64 values = 4 * width;
    // The row's fractions between 4 x centre zeros on either side.
    f64* fractions = BlurScratch::room(scratch.fractions, size_t(values + 8 * centre));
    std::fill(fractions, fractions + 4 * centre, 0.0);
    std::fill(fractions + 4 * centre + values, fractions + values + 8 * centre, 0.0);
    const f64* zeros = scratch.zeros(size_t(values));
    f64* sums = BlurScratch::room(scratch.sums, size_t(values));
    std::vector<const f64*>& samples = scratch.samples;
    for (s64 y = 0; y < height; ++y)
    {
        spreadFractions(reinterpret_cast<const u8*>(from + y * width), fractions + 4 * centre, values);
        // Tap i of value k is value k + 4 (i - centre): the row from 4 i on.
        samples.clear();
        for (s64 i = 0; i < taps; ++i)
            samples.push_back(fractions + 4 * i);
        weigher.weigh(samples, zeros, sums, values);
        packChannels(sums, reinterpret_cast<u8*>(to + y * width), values);
    }
}

// Down the columns; `from` may be `to`, as a row is read before its own
// result is written.
void exactColumns(const u32* from, u32* to, s64 width, s64 height, const kem::core::array<f64>& kernel,
                  BlurScratch& scratch)
{
    const KernelWeigher weigher(kernel);
    const s64 taps = weigher.getTaps();
    const s64 centre = (taps - 1) / 2;
    const s64 values = 4 * width;
    // Each row's fractions, made once and kept while the kernel reaches it:
    // row r in slot r % taps. Rows beyond the edge weigh in as zeros.
    f64* ring = BlurScratch::room(scratch.fractions, size_t(taps * values));
    const f64* zeros = scratch.zeros(size_t(values));
    f64* sums = BlurScratch::room(scratch.sums, size_t(values));
    std::vector<const f64*>& samples = scratch.samples;
    s64 spread = 0;
    for (s64 y = 0; y < height; ++y)
    {
        for (; spread < std::min(height, y + centre + 1); ++spread)
            spreadFractions(reinterpret_cast<const u8*>(from + spread * width), ring + (spread % taps) * values,
                            values);
        samples.clear();
        for (s64 i = 0; i < taps; ++i)
        {
            const s64 source = y + i - centre;
            samples.push_back(source < 0 || source >= height ? zeros : ring + (source % taps) * values);
        }
        weigher.weigh(samples, zeros, sums, values);
        packChannels(sums, reinterpret_cast<u8*>(to + y * width), values);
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
inline void boxRow(u32* __restrict sums, const u8* __restrict entering, const u8* __restrict leaving,
                   const u8* __restrict before, const u8* __restrict after, u8* __restrict out, s64 count, f32 scale,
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
            copyStripRow(first + y * columns, pixels + y * width + left, columns);
        boxStrip(first, second, columns, height, box, scratch);
        for (s64 y = 0; y < height; ++y)
            copyStripRow(pixels + y * width + left, second + y * columns, columns);
    }
}

// Turns `rows` rows of `width` pixels on their side: to[x * rows + y] =
// from[y * stride + x], and back. Each walks its source in order.
void turnStrip(const u32* from, s64 stride, u32* to, s64 width, s64 rows)
{
    for (s64 x = 0; x < width; ++x)
        for (s64 y = 0; y < rows; ++y)
            to[x * rows + y] = from[y * stride + x];
}

void turnStripBack(const u32* from, u32* to, s64 stride, s64 width, s64 rows)
{
    for (s64 y = 0; y < rows; ++y)
        for (s64 x = 0; x < width; ++x)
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
