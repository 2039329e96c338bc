#include "render/BlurImage.h"

#include "core/kemArray.h"
#include "render/WebImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kem::render
{
namespace
{
bool isUsableSigma(f64 sigma)
{
    return sigma > 0.0; // also false for NaN
}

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

// Samples beyond the edge are skipped without re-scaling the weights, so the
// loops run only over the taps that land inside the picture.
void runPass(const u32* from, u32* to, s64 width, s64 height, bool horizontal, const kem::core::array<f64>& kernel)
{
    const s64 taps = kernel.size();
    const s64 centre = (taps - 1) / 2;
    const s64 lineLength = horizontal ? width : height;
    const s64 step = horizontal ? 1 : width;
    for (s64 y = 0; y < height; ++y)
    {
        for (s64 x = 0; x < width; ++x)
        {
            const s64 position = horizontal ? x : y;
            const s64 firstTap = std::max<s64>(0, centre - position);
            const s64 endTap = std::min<s64>(taps, lineLength - position + centre);
            const s64 here = y * width + x;
            f64 sums[4] = {0, 0, 0, 0};
            for (s64 i = firstTap; i < endTap; ++i)
            {
                const u32 pixel = from[here + (i - centre) * step];
                const f64 weight = kernel[u32(i)];
                for (int channel = 0; channel < 4; ++channel)
                    sums[channel] += f64((pixel >> (24 - 8 * channel)) & 0xFFu) / 255.0 * weight;
            }
            u32 result = 0;
            for (int channel = 0; channel < 4; ++channel)
            {
                const f64 value = std::clamp(std::floor(sums[channel] * 255.0), 0.0, 255.0);
                result |= u32(value) << (24 - 8 * channel);
            }
            to[here] = result;
        }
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
    runPass(from, to, width, height, horizontal, makeKernel(sigma));
}

bool blurImage(WebImage* image, f64 sigma)
{
    if (!image || !isUsableSigma(sigma))
        return false;
    const s64 width = image->getWidth();
    const s64 height = image->getHeight();
    if (!isImageSizeAllowed(width, height))
        return false;
    const kem::core::array<f64> kernel = makeKernel(sigma);

    // The first buffer holds the pixels and later the result, the second the rows' result.
    std::vector<u32> pixels(size_t(width * height));
    std::vector<u32> rowsBlurred(pixels.size());
    for (s64 y = 0; y < height; ++y)
        for (s64 x = 0; x < width; ++x)
            image->getPixel(s32(x), s32(y), pixels[size_t(y * width + x)]);

    runPass(pixels.data(), rowsBlurred.data(), width, height, true, kernel);
    runPass(rowsBlurred.data(), pixels.data(), width, height, false, kernel);

    for (s64 y = 0; y < height; ++y)
        for (s64 x = 0; x < width; ++x)
            image->setPixel(s32(x), s32(y), pixels[size_t(y * width + x)]);
    return true;
}
} // namespace kem::render
