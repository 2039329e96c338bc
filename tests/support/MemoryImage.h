#pragma once

#include "render/WebImage.h"

#include <vector>

namespace kem::test
{
// A picture kept as plain ARGB values in memory: what the recording renderer
// makes and loads, so that tests of the layers above drawing need no toolkit
// and no display. Pixel access follows the toolkit image: alpha is kept only
// with an alpha channel and reads 255 without one. blit copies; blitScaled
// does nothing (there is no resampler without the toolkit).
class MemoryImage : public kem::render::WebImage
{
public:
    // Every pixel starts as `fill` (opaque black, as a new toolkit image);
    // without an alpha channel its alpha reads 255 whatever fill says.
    MemoryImage(s32 width, s32 height, bool withAlpha, bool autoRelease, u32 fill = 0xFF000000u);

    s32 getWidth() const override { return width; }
    s32 getHeight() const override { return height; }
    bool hasAlpha() const override { return withAlpha; }
    bool beginPixelWrite() override { return true; }
    void setPixel(s32 x, s32 y, u32 argb) override;
    void getPixel(s32 x, s32 y, u32& argb) const override;
    void blit(s32 x, s32 y, WebImage* source, const u8* alphaOverride) override;

    // Row by row, y * width + x.
    const std::vector<u32>& getPixels() const { return pixels; }

private:
    s32 width = 0;
    s32 height = 0;
    bool withAlpha = false;
    std::vector<u32> pixels;
};
} // namespace kem::test
