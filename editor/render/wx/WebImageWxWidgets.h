#pragma once

#include "render/WebImage.h"

#include <atomic>
#include <memory>
#include <vector>
#include <wx/image.h>

class wxBitmap;
class wxGraphicsBitmap;

namespace kem::render
{
// A picture kept as toolkit pixels (`image`) plus a display bitmap made from
// them and bitmaps of other sizes made on demand. Every bitmap it hands out
// stays owned by the image; a pointer stays valid until the pixels change
// (endPixelWrite, setImage), the sized entry goes stale (dropStaleSizedBitmaps)
// or the image dies. The renderer ages the sized bitmaps of the images in its
// cache once per frame (dropStaleSizedBitmaps). GUI thread only, but for the
// size (getWidth, getHeight), which the writers of published pages ask on
// other threads.
class WebImageWxWidgets : public WebImage
{
public:
    struct SChangedBitmap
    {
        // The size the picture is drawn at.
        s64 width = 0;
        s64 height = 0;
        // Where the bitmap lies in that picture: the whole of it, or (part
        // set) a part at (x, y) of the bitmap's own size.
        s64 x = 0;
        s64 y = 0;
        bool part = false;
        std::unique_ptr<wxBitmap> bitmap;
        s32 lastUsedFrame = 0;
    };

    // Shares the pixels of `source` and builds the display bitmap unless
    // withoutBitmap is set or source is not valid.
    WebImageWxWidgets(const wxImage& source, const kem::core::stringw& name, bool withoutBitmap, bool autoRelease);
    // The raster file at `path`, whose header declares width x height: its
    // pixels and display bitmap are read on first use (any call that needs
    // them), so a project full of pictures opens without decoding those no
    // page shows yet. Until then the size is the declared one; a body that
    // then fails to decode leaves an image without pixels (size 0 x 0).
    WebImageWxWidgets(const kem::core::stringw& path, s32 declaredWidth, s32 declaredHeight);
    ~WebImageWxWidgets() override;

    s32 getWidth() const override;
    s32 getHeight() const override;
    bool hasAlpha() const override;
    bool saveToFile(const kem::core::stringw& path) override;
    bool beginPixelWrite() override;
    void endPixelWrite() override;
    void setPixel(s32 x, s32 y, u32 argb) override;
    void getPixel(s32 x, s32 y, u32& argb) const override;
    void readPixels(u32* argb) const override;
    void writePixels(const u32* argb) override;
    void blit(s32 x, s32 y, WebImage* source, const u8* alphaOverride) override;
    void blitScaled(s32 x, s32 y, s32 width, s32 height, WebImage* source, const u8* alphaOverride) override;
    void syncImageFromBitmap() override;
    bool isWaitingToBeRead() const override { return undecoded; }
    void forgetPixelsReadFromFile() override;
    bool hasPixels() const override;

    // The stamp of the last use of pixels read from the file (see
    // DecodedPictureBudget::nextUse); the budget lets go of the oldest first.
    u64 getLastUse() const { return lastUse; }

    // The display bitmap, or null (made without one, or no valid pixels).
    // An SVG image answers a bitmap of the size set by setRequestedSize.
    virtual wxBitmap* getBitmap();
    // A bitmap of width x height, made once per size and remembered with
    // `frame` as its last use; the display bitmap for the image's own size.
    // Null for an empty or over-large size (see isImageSizeAllowed).
    virtual wxBitmap* getBitmapForSize(s32 width, s32 height, s32 frame);
    virtual bool isSVG() const { return false; }

    const wxImage& getWxImage() const;
    // Replaces the pixels and rebuilds the display bitmap (whatever
    // withoutBitmap says); every derived bitmap is discarded.
    void setImage(const wxImage& source);

    // The graphics-context renderer's own copy for scaled drawing; null until
    // it sets one, discarded whenever the pixels change.
    wxGraphicsBitmap* getGraphicsBitmap() const { return graphicsBitmap.get(); }
    void setGraphicsBitmap(const wxGraphicsBitmap& source);

    void clearSizedBitmaps();
    // Deletes sized bitmaps unused for more than 10 frames before `frame`
    // (all of them when `all` is set).
    void dropStaleSizedBitmaps(s32 frame, bool all);

    u32 getSizedBitmapCount() const { return static_cast<u32>(sizedBitmaps.size()); }

protected:
    // The picture resampled to width x height (high quality) for blitScaled and
    // sized bitmaps; an invalid image when that cannot be made.
    virtual wxImage makeScaledImage(s32 width, s32 height) const;
    // Keeps a copy of `sized` for that size; null (nothing kept) when it is not valid.
    wxBitmap* addSizedBitmap(s32 width, s32 height, const wxBitmap& sized, s32 frame);
    wxBitmap* findSizedBitmap(s32 width, s32 height, s32 frame);
    void deleteDisplayBitmaps();

    wxImage image;
    std::unique_ptr<wxBitmap> bitmap;
    std::unique_ptr<wxGraphicsBitmap> graphicsBitmap;
    bool withoutBitmap = false;
    // Entries own their bitmaps, so the pointers handed out stay put while
    // the list grows.
    std::vector<SChangedBitmap> sizedBitmaps;

    // Reads the file of an image made by the file constructor, once; every
    // accessor that needs pixels or bitmaps calls it first.
    void decodeIfPending() const;

private:
    void buildDisplayBitmap();
    // Keeps the size getWidth and getHeight answer: the writers of a
    // published page ask it on other threads while a gallery on another
    // page decodes or forgets the same picture.
    void noteSize();
    // The pixels stop being the file's (edited or replaced): the budget no
    // longer counts them, as they cannot be read again.
    void stopReadingFromFile();

    bool undecoded = false;
    // The file's pixels would pass the budget alone: the picture keeps its
    // declared size and has no pixels.
    bool refused = false;
    mutable u64 lastUse = 0;
    // The pixels are the file's, as read on their first use.
    bool readFromFile = false;
    s32 declaredWidth = 0;
    s32 declaredHeight = 0;
    std::atomic<s32> Width{0};
    std::atomic<s32> Height{0};
};
} // namespace kem::render
