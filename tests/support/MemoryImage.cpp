/*
 * Keeps a picture's pixels in one row-major vector sized at construction; both writers,
 * constructor and setPixel, force alpha to 255 when there is no alpha channel, so reads return the
 * stored value as it is.
 */
#include "support/MemoryImage.h"

namespace kem::test
{
namespace
{
u32 opaqueUnless(bool withAlpha, u32 argb)
{
    return withAlpha ? argb : (argb | 0xFF000000u);
}
} // namespace

MemoryImage::MemoryImage(s32 width, s32 height, bool withAlpha, bool autoRelease, u32 fill)
    : WebImage(autoRelease), width(width > 0 ? width : 0), height(height > 0 ? height : 0), withAlpha(withAlpha),
      pixels(static_cast<size_t>(this->width) * static_cast<size_t>(this->height), opaqueUnless(withAlpha, fill))
{
    // A negative size was clamped first: -3 x 5 becomes 0 x 5 with no pixels.
    setDebugName("MemoryImage");
}

void MemoryImage::setPixel(s32 x, s32 y, u32 argb)
{
    pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
        opaqueUnless(withAlpha, argb);
}

void MemoryImage::getPixel(s32 x, s32 y, u32& argb) const
{
    // An empty picture leaves argb as the caller set it.
    if (pixels.empty())
        return;
    argb = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

void MemoryImage::blit(s32 x, s32 y, WebImage* source, const u8* alphaOverride)
{
    copyPixels(x, y, source, alphaOverride);
}
} // namespace kem::test
