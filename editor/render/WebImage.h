#pragma once

#include "core/IReferenceCounted.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

namespace kem::render
{
// Largest picture the program makes or loads: 16384 pixels per side and 2^28
// pixels in all (1 GiB of RGBA). Sizes come from files and from zoomed
// drawing, so anything beyond is refused (null / false) rather than allocated.
inline constexpr s64 MaxImageSide = 16384;
inline constexpr s64 MaxImagePixels = s64(1) << 28;

// True for 1 ... MaxImageSide per side and at most MaxImagePixels in all.
inline bool isImageSizeAllowed(s64 width, s64 height)
{
    return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide &&
           width * height <= MaxImagePixels;
}

// The program's reference-counted picture: loaded from a file (raster or SVG),
// generated (shadows, shapes) or built in. A new image holds one reference for
// its creator; holders grab and drop, the last drop deletes it.
// Pixels are exchanged as 32-bit ARGB (alpha in bits 24-31, red 16-23,
// green 8-15, blue 0-7). getPixel/setPixel do not check coordinates: callers
// keep them inside the image (blit clips before it calls them).
class WebImage : public kem::IReferenceCounted
{
public:
    explicit WebImage(bool autoRelease) : autoRelease(autoRelease) {}

    virtual s32 getWidth() const = 0;
    virtual s32 getHeight() const = 0;
    virtual bool hasAlpha() const = 0;

    // Saves in the format the path's extension names; false when no image
    // handler takes that extension or writing fails.
    virtual bool saveToFile(const kem::core::stringw& path);

    // Bracket pixel edits: what is drawn follows the pixels only after
    // endPixelWrite. beginPixelWrite answers false when the image cannot be edited.
    virtual bool beginPixelWrite() { return false; }
    virtual void endPixelWrite() {}

    // Alpha is kept only when the image has an alpha channel.
    virtual void setPixel(s32 x, s32 y, u32 argb);
    // Kept for the documented interface, though nothing in the program calls it.
    virtual void setPixelAlpha(s32 x, s32 y, u8 alpha);
    // Leaves argb untouched when the image has no pixels; alpha reads 255
    // for an image without an alpha channel.
    virtual void getPixel(s32 x, s32 y, u32& argb) const;

    // All pixels at once, row by row (y * width + x), for work on whole
    // pictures: the same as getPixel / setPixel for every pixel, which is
    // what the base does; images override them with a copy of their own.
    // `argb` holds width x height values.
    virtual void readPixels(u32* argb) const;
    virtual void writePixels(const u32* argb);

    // Copies (does not blend) source's pixels to (x, y), clipped to this image;
    // a non-null alphaOverride replaces every copied pixel's alpha.
    virtual void blit(s32 x, s32 y, WebImage* source, const u8* alphaOverride);
    // The same with source resampled to width x height first; nothing happens
    // for an empty or over-large size.
    virtual void blitScaled(s32 x, s32 y, s32 width, s32 height, WebImage* source, const u8* alphaOverride);

    // Reserved queries; every image answers 0.
    virtual s32 getReservedQuery1() const { return 0; }
    virtual s32 getReservedQuery2() const { return 0; }

    // The renderer's frame counter at the image's last drawing.
    virtual void setLastUsedFrame(s32 frame) { lastUsedFrame = frame; }
    virtual s32 getLastUsedFrame() const { return lastUsedFrame; }
    // Set only for generated images the renderer's cache may drop by age.
    virtual bool isAutoRelease() const { return autoRelease; }

    // Whether the pixels are read from the image's file on their first use
    // and that use has not come yet; false for every other image.
    virtual bool isWaitingToBeRead() const { return false; }
    // An image whose pixels were read from its file on a use and not changed
    // since lets them go, to be read again on the next use: a publish that
    // reads many large pictures once each then holds one at a time. Nothing
    // for any other image.
    virtual void forgetPixelsReadFromFile() {}
    // Whether the picture has something to draw, reading it first if it waits
    // to be read: false when its file could not give its pixels (broken, or
    // too large for the memory pictures may take), which is then drawn as
    // not available. True for every other image.
    virtual bool hasPixels() const { return true; }

    // After drawing into the display bitmap through a device context: takes
    // the drawn pixels back into the image.
    virtual void syncImageFromBitmap() {}

    // The path the image was loaded from or the name it was created under;
    // the renderer's cache and the website generator read it directly.
    kem::core::stringw fileName;

protected:
    // The copy blit makes, for image classes that keep their own pixels:
    // source's pixels through getPixel/setPixel, clipped to this image.
    void copyPixels(s32 x, s32 y, WebImage* source, const u8* alphaOverride);

    s32 lastUsedFrame = 0;
    bool autoRelease = false;
};
} // namespace kem::render
