/*
 * Gives images default behaviour: pixel access, blitting and saving do nothing, while
 * whole-picture transfers and the clipped copy are built from getPixel and setPixel. An image
 * class that overrides those two gets working transfers from the base, one virtual call per pixel.
 */
#include "render/WebImage.h"

#include <algorithm>

namespace kem::render
{
bool WebImage::saveToFile(const kem::core::stringw&)
{
    return false;
}

void WebImage::setPixel(s32, s32, u32) {}

void WebImage::setPixelAlpha(s32 x, s32 y, u8 alpha)
{
    // Starts at 0 because getPixel may leave it untouched.
    u32 argb = 0;
    getPixel(x, y, argb);
    setPixel(x, y, (argb & 0x00FFFFFFu) | (u32(alpha) << 24));
}

void WebImage::getPixel(s32, s32, u32&) const {}

void WebImage::readPixels(u32* argb) const
{
    const s64 width = getWidth();
    const s64 height = getHeight();
    for (s64 y = 0; y < height; ++y)
        for (s64 x = 0; x < width; ++x)
            getPixel(s32(x), s32(y), argb[y * width + x]);
}

void WebImage::writePixels(const u32* argb)
{
    const s64 width = getWidth();
    const s64 height = getHeight();
    for (s64 y = 0; y < height; ++y)
        for (s64 x = 0; x < width; ++x)
            setPixel(s32(x), s32(y), argb[y * width + x]);
}

void WebImage::blit(s32, s32, WebImage*, const u8*) {}

void WebImage::blitScaled(s32, s32, s32, s32, WebImage*, const u8*) {}

void WebImage::copyPixels(s32 x, s32 y, WebImage* source, const u8* alphaOverride)
{
    if (!source)
        return;
    // Clip in 64 bits so that positions near the integer limits cannot wrap.
    const s64 width = getWidth();
    const s64 height = getHeight();
    // The range is in source coordinates: with x = -3, a source 10 wide and this image 5 wide,
    // columns 3 to 7 land on 0 to 4. Without overlap the range is empty.
    const s64 firstX = std::max<s64>(0, -s64(x));
    const s64 firstY = std::max<s64>(0, -s64(y));
    const s64 endX = std::min<s64>(source->getWidth(), width - x);
    const s64 endY = std::min<s64>(source->getHeight(), height - y);
    for (s64 sy = firstY; sy < endY; ++sy)
    {
        for (s64 sx = firstX; sx < endX; ++sx)
        {
            // Reset for each pixel, so one getPixel leaves alone never repeats its neighbour.
            u32 argb = 0;
            source->getPixel(s32(sx), s32(sy), argb);
            if (alphaOverride)
                argb = (argb & 0x00FFFFFFu) | (u32(*alphaOverride) << 24);
            setPixel(s32(x + sx), s32(y + sy), argb);
        }
    }
}
} // namespace kem::render
