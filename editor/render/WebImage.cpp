#include "render/WebImage.h"

namespace kem::render
{
bool WebImage::saveToFile(const kem::core::stringw&)
{
    return false;
}

void WebImage::setPixel(s32, s32, u32) {}

void WebImage::setPixelAlpha(s32 x, s32 y, u8 alpha)
{
    u32 argb = 0;
    getPixel(x, y, argb);
    setPixel(x, y, (argb & 0x00FFFFFFu) | (u32(alpha) << 24));
}

void WebImage::getPixel(s32, s32, u32&) const {}

void WebImage::blit(s32, s32, WebImage*, const u8*) {}

void WebImage::blitScaled(s32, s32, s32, s32, WebImage*, const u8*) {}
} // namespace kem::render
