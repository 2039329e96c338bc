/*
 * Checks the pixel access, copying, display bitmap, size cache, saving and reference counting of
 * WebImageWxWidgets. Tests fill a small wxImage with one colour, wrap it, change it and read
 * single pixels back as 32-bit values with alpha in the top byte. An image has its editable pixels
 * and, apart from these, a display bitmap and bitmaps of other sizes. Edits reach the display
 * bitmap at endPixelWrite, which also discards the sized ones, while syncImageFromBitmap carries
 * drawing in the other direction. The fixture needs a running wx GUI before a test body starts.
 */
#include "render/wx/WebImageWxWidgets.h"

#include "support/FileTestSupport.h"
#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>
#include <vector>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

namespace webimagewxwidgetstest
{
using kem::RefPtr;
using kem::s32;
using kem::u32;
using kem::u8;
using kem::core::stringw;
using kem::render::WebImageWxWidgets;

namespace
{
// Fills the image with one colour given as 0xAARRGGBB. The loop writes each pixel because the
// image is created without clearing; the default of 0 gives transparent black. Without an alpha
// channel the top byte is ignored.
wxImage makeImage(int width, int height, bool withAlpha, u32 argb = 0)
{
    wxImage image(width, height, false);
    if (withAlpha)
        image.SetAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            image.SetRGB(x, y, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
            if (withAlpha)
                image.SetAlpha(x, y, argb >> 24);
        }
    return image;
}

// The last constructor argument is the auto-release flag, which is off here;
// LastDropDeletesTheImage turns it on.
RefPtr<WebImageWxWidgets> makeWebImage(const wxImage& image, bool withoutBitmap = false)
{
    return RefPtr<WebImageWxWidgets>::adopt(new WebImageWxWidgets(image, stringw(u"generated"), withoutBitmap, false));
}

// The result stays 0 if getPixel writes nothing, so 0 can mean transparent black or that no pixel
// was read.
u32 pixelOf(const RefPtr<WebImageWxWidgets>& image, s32 x, s32 y)
{
    u32 argb = 0;
    image->getPixel(x, y, argb);
    return argb;
}

// Reads what is displayed, in the same 0xAARRGGBB layout as pixelOf, so that both can be compared
// with the same constants. The whole bitmap is converted for one pixel, which is fine for the few
// pixels used here.
u32 bitmapPixel(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    // The 255u makes the result unsigned, so the shift by 24 below cannot run into the sign bit of
    // an int.
    const u32 alpha = image.HasAlpha() ? image.GetAlpha(x, y) : 255u;
    return (alpha << 24) | (u32(image.GetRed(x, y)) << 16) | (u32(image.GetGreen(x, y)) << 8) | image.GetBlue(x, y);
}

class WebImageWxWidgetsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
};
} // namespace

// With no channel to hold it, the alpha of 0x40 is lost and the pixel reads back with 0xFF on top.
TEST_F(WebImageWxWidgetsTest, SetPixelWithoutAlphaChannelKeepsColourAndReadsOpaque)
{
    auto image = makeWebImage(makeImage(4, 4, false));
    EXPECT_FALSE(image->hasAlpha());
    image->setPixel(1, 2, 0x40123456);
    EXPECT_EQ(pixelOf(image, 1, 2), 0xFF123456u);
}

TEST_F(WebImageWxWidgetsTest, SetPixelAlphaReplacesOnlyTheAlpha)
{
    auto image = makeWebImage(makeImage(4, 4, true));
    image->setPixel(3, 0, 0x40123456);
    EXPECT_EQ(pixelOf(image, 3, 0), 0x40123456u);
    image->setPixelAlpha(3, 0, 0xC0);
    EXPECT_EQ(pixelOf(image, 3, 0), 0xC0123456u);
}

// Copies of a wxImage share their pixels by reference counting. An edit has to separate them
// first, or the caller's red would change from 0 to 255.
TEST_F(WebImageWxWidgetsTest, PixelEditsDoNotTouchTheCallersImage)
{
    const wxImage original = makeImage(2, 2, true, 0xFF000000);
    auto image = makeWebImage(original);
    image->setPixel(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(original.GetRed(0, 0), 0);
}

// The buffer runs row by row and must hold width times height values. In the 3 x 2 image, index 5
// is column 5 % 3 = 2 in row 5 / 3 = 1.
TEST_F(WebImageWxWidgetsTest, AllPixelsAtOnceMatchPixelByPixel)
{
    for (const bool withAlpha : {true, false})
    {
        SCOPED_TRACE(withAlpha ? "with alpha" : "without alpha");
        const wxImage original = makeImage(3, 2, withAlpha, 0x80102030);
        auto image = makeWebImage(original);
        std::vector<u32> pixels(6);
        image->readPixels(pixels.data());
        for (s32 i = 0; i < 6; ++i)
            EXPECT_EQ(pixels[size_t(i)], pixelOf(image, i % 3, i / 3));
        // The bytes all differ in the first five values, so swapped channels or pixels are
        // noticed. Without alpha, 0x01020304 reads back as 0xFF020304.
        const std::vector<u32> written = {0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10, 0x11121314, 0xFF151617};
        image->writePixels(written.data());
        for (s32 i = 0; i < 6; ++i)
            EXPECT_EQ(pixelOf(image, i % 3, i / 3), withAlpha ? written[size_t(i)] : written[size_t(i)] | 0xFF000000u);
        EXPECT_EQ(original.GetRed(0, 0), 0x10) << "the caller's image keeps its pixels";
    }
}

// Placed at -5, -5, the 10 x 10 source spans -5 to 4 in both directions. Columns and rows 0 to 4
// fall into the target, which makes 25 pixels.
TEST_F(WebImageWxWidgetsTest, BlitCopiesOnlyThePixelsInside)
{
    auto target = makeWebImage(makeImage(20, 20, true, 0x00000000));
    auto source = makeWebImage(makeImage(10, 10, true, 0x8000FF00));
    target->blit(-5, -5, source.get(), nullptr);
    int written = 0;
    for (s32 y = 0; y < 20; ++y)
        for (s32 x = 0; x < 20; ++x)
            if (pixelOf(target, x, y) != 0)
            {
                ++written;
                EXPECT_LT(x, 5);
                EXPECT_LT(y, 5);
                EXPECT_EQ(pixelOf(target, x, y), 0x8000FF00u) << "copied, not blended";
            }
    EXPECT_EQ(written, 25);
}

// The alpha is passed by pointer; a null pointer, as in the other blits, leaves the source's own
// alpha in place. The 2 x 2 source covers 2 to 3, so 1, 1 stays untouched.
TEST_F(WebImageWxWidgetsTest, BlitWithAlphaOverrideReplacesAlpha)
{
    auto target = makeWebImage(makeImage(4, 4, true));
    auto source = makeWebImage(makeImage(2, 2, false, 0xFF102030));
    const u8 alpha = 0x33;
    target->blit(2, 2, source.get(), &alpha);
    EXPECT_EQ(pixelOf(target, 3, 3), 0x33102030u);
    EXPECT_EQ(pixelOf(target, 1, 1), 0u);
}

// Adding the source width of 2 to 2147483647 does not fit into 32 bits. Clipping has to cope with
// that and must not wrap round to a position inside the target.
TEST_F(WebImageWxWidgetsTest, BlitNearTheIntegerLimitsWritesNothing)
{
    auto target = makeWebImage(makeImage(4, 4, true));
    auto source = makeWebImage(makeImage(2, 2, false, 0xFFFFFFFF));
    target->blit(2147483647, 2147483647, source.get(), nullptr);
    target->blit(-2147483647 - 1, 0, source.get(), nullptr);
    for (s32 y = 0; y < 4; ++y)
        for (s32 x = 0; x < 4; ++x)
            EXPECT_EQ(pixelOf(target, x, y), 0u);
}

// The 4 x 4 result covers 2 to 5 in both directions. With a source of one colour, the expected
// value does not depend on how the resampling mixes neighbours.
TEST_F(WebImageWxWidgetsTest, BlitScaledResamplesTheSourceFirst)
{
    auto target = makeWebImage(makeImage(8, 8, true));
    auto source = makeWebImage(makeImage(2, 2, true, 0xFF804020));
    target->blitScaled(2, 2, 4, 4, source.get(), nullptr);
    EXPECT_EQ(pixelOf(target, 2, 2), 0xFF804020u);
    EXPECT_EQ(pixelOf(target, 5, 5), 0xFF804020u);
    EXPECT_EQ(pixelOf(target, 6, 6), 0u);
    EXPECT_EQ(pixelOf(target, 1, 1), 0u);
}

// 16385 x 1 has few pixels, so a side that is too long is reason enough to refuse.
TEST_F(WebImageWxWidgetsTest, BlitScaledRefusesEmptyAndOverLargeSizes)
{
    auto target = makeWebImage(makeImage(4, 4, true));
    auto source = makeWebImage(makeImage(2, 2, true, 0xFFFFFFFF));
    struct
    {
        s32 width, height;
    } const sizes[] = {{0, 4}, {4, 0}, {-3, 4}, {16385, 1}, {16384, 16385}, {20000, 20000}};
    for (const auto& size : sizes)
        target->blitScaled(0, 0, size.width, size.height, source.get(), nullptr);
    EXPECT_EQ(pixelOf(target, 0, 0), 0u);
}

// The bitmap is requested before the edit so that an old state exists to compare with. Between
// beginPixelWrite and endPixelWrite it still shows black, and it is fetched anew afterwards
// instead of reusing a pointer from before.
TEST_F(WebImageWxWidgetsTest, PixelsReachTheDisplayBitmapOnlyAtEndPixelWrite)
{
    auto image = makeWebImage(makeImage(3, 3, true, 0xFF000000));
    ASSERT_NE(image->getBitmap(), nullptr);
    ASSERT_TRUE(image->beginPixelWrite());
    image->setPixel(1, 1, 0xFFFF0000);
    EXPECT_EQ(bitmapPixel(*image->getBitmap(), 1, 1), 0xFF000000u);
    image->endPixelWrite();
    ASSERT_NE(image->getBitmap(), nullptr);
    EXPECT_EQ(bitmapPixel(*image->getBitmap(), 1, 1), 0xFFFF0000u);
}

TEST_F(WebImageWxWidgetsTest, ImageWithoutBitmapNeverBuildsOne)
{
    auto image = makeWebImage(makeImage(3, 3, true), true);
    EXPECT_EQ(image->getBitmap(), nullptr);
    image->endPixelWrite();
    EXPECT_EQ(image->getBitmap(), nullptr);
    // setImage builds one whatever withoutBitmap says.
    image->setImage(makeImage(5, 4, true));
    ASSERT_NE(image->getBitmap(), nullptr);
    EXPECT_EQ(image->getWidth(), 5);
    EXPECT_EQ(image->getHeight(), 4);
}

// The invalid image must answer without touching pixels. getPixel leaves its output argument as it
// was, so callers have to set it beforehand.
TEST_F(WebImageWxWidgetsTest, InvalidImageAnswersEmptyAndNull)
{
    auto image = makeWebImage(wxImage());
    EXPECT_EQ(image->getWidth(), 0);
    EXPECT_EQ(image->getHeight(), 0);
    EXPECT_FALSE(image->hasAlpha());
    EXPECT_EQ(image->getBitmap(), nullptr);
    EXPECT_EQ(image->getBitmapForSize(10, 10, 1), nullptr);
    u32 untouched = 0x12345678;
    image->getPixel(0, 0, untouched);
    EXPECT_EQ(untouched, 0x12345678u);
}

// The image starts without alpha and has one after the sync. The drawn columns 0 to 2 turn blue,
// and the rest stays opaque white.
TEST_F(WebImageWxWidgetsTest, SyncImageFromBitmapTakesTheDrawnPixels)
{
    auto image = makeWebImage(makeImage(6, 6, false, 0xFFFFFFFF));
    ASSERT_NE(image->getBitmap(), nullptr);
    {
        // The inner block ends the device context before the sync: while it lives, the bitmap is
        // still selected into it.
        wxMemoryDC dc(*image->getBitmap());
        // Without a pen the rectangle gets no outline, so its whole area has the brush colour.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(0, 0, 255)));
        dc.DrawRectangle(0, 0, 3, 6);
    }
    image->syncImageFromBitmap();
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_EQ(pixelOf(image, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(pixelOf(image, 4, 1), 0xFFFFFFFFu);
}

// A request for the image's own size returns the display bitmap and adds no entry, so the count is
// 1 after the 5 x 5 bitmap. The later frame number does not create a second one.
TEST_F(WebImageWxWidgetsTest, SizedBitmapsAreMadeOncePerSize)
{
    auto image = makeWebImage(makeImage(10, 10, true, 0xFF00FF00));
    EXPECT_EQ(image->getBitmapForSize(10, 10, 1), image->getBitmap());
    wxBitmap* half = image->getBitmapForSize(5, 5, 1);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetWidth(), 5);
    EXPECT_EQ(image->getBitmapForSize(5, 5, 2), half);
    EXPECT_EQ(image->getSizedBitmapCount(), 1u);
    EXPECT_EQ(bitmapPixel(*half, 2, 2), 0xFF00FF00u);
}

TEST_F(WebImageWxWidgetsTest, OverLargeSizedBitmapIsRefused)
{
    auto image = makeWebImage(makeImage(10, 10, true));
    EXPECT_EQ(image->getBitmapForSize(16385, 10, 1), nullptr);
    EXPECT_EQ(image->getBitmapForSize(0, 10, 1), nullptr);
    EXPECT_EQ(image->getSizedBitmapCount(), 0u);
}

// Last used at frame 20, the bitmap is 10 frames old at frame 30 and still kept; at frame 31 it is
// 11 frames old and dropped.
TEST_F(WebImageWxWidgetsTest, SizedBitmapSurvivesTenUnusedFrames)
{
    auto image = makeWebImage(makeImage(10, 10, true));
    ASSERT_NE(image->getBitmapForSize(20, 20, 20), nullptr);
    for (s32 frame = 21; frame <= 30; ++frame)
    {
        image->dropStaleSizedBitmaps(frame, false);
        ASSERT_EQ(image->getSizedBitmapCount(), 1u) << "frame " << frame;
    }
    image->dropStaleSizedBitmaps(31, false);
    EXPECT_EQ(image->getSizedBitmapCount(), 0u);
}

// Both bitmaps were used in the very frame that is passed in, so their age is 0 and the flag alone
// removes them.
TEST_F(WebImageWxWidgetsTest, DropStaleWithAllDropsFreshBitmapsToo)
{
    auto image = makeWebImage(makeImage(10, 10, true));
    image->getBitmapForSize(20, 20, 5);
    image->getBitmapForSize(30, 30, 5);
    image->dropStaleSizedBitmaps(5, true);
    EXPECT_EQ(image->getSizedBitmapCount(), 0u);
}

// The sized bitmaps were made from the old pixels and would be out of date after a write.
TEST_F(WebImageWxWidgetsTest, EndPixelWriteDiscardsSizedBitmaps)
{
    auto image = makeWebImage(makeImage(10, 10, true));
    image->getBitmapForSize(20, 20, 1);
    image->endPixelWrite();
    EXPECT_EQ(image->getSizedBitmapCount(), 0u);
}

// An unknown extension, a missing one and a folder that does not exist all make saving fail. PNG
// is lossless, so alpha and blue can be compared exactly after reloading.
TEST_F(WebImageWxWidgetsTest, SaveToFileFollowsTheExtension)
{
    filetest::TempFolder folder;
    auto image = makeWebImage(makeImage(4, 3, true, 0x80112233));
    EXPECT_FALSE(image->saveToFile(folder.wide("picture.unknownformat")));
    EXPECT_FALSE(image->saveToFile(folder.wide("no-extension")));
    EXPECT_FALSE(image->saveToFile(folder.wide("missing-folder/picture.png")));
    ASSERT_TRUE(image->saveToFile(folder.wide("picture.png")));
    wxImage reloaded;
    ASSERT_TRUE(reloaded.LoadFile(wxString::FromUTF8(folder.path("picture.png")), wxBITMAP_TYPE_ANY));
    EXPECT_EQ(reloaded.GetWidth(), 4);
    EXPECT_EQ(reloaded.GetAlpha(1, 1), 0x80);
    EXPECT_EQ(reloaded.GetBlue(1, 1), 0x33);
    // Extensions name formats in either case; ours included.
    EXPECT_TRUE(image->saveToFile(folder.wide("picture.WebP")));
    EXPECT_TRUE(std::filesystem::exists(folder.path("picture.WebP")));
}

// The name must reach the disk as given, not in lower case. JPEG is lossy, so the grey is compared
// with a tolerance of 4.
TEST_F(WebImageWxWidgetsTest, MixedCaseFileNameIsSavedAndLoadedByItsOwnPath)
{
    filetest::TempFolder folder;
    auto image = makeWebImage(makeImage(8, 8, false, 0xFF808080));
    ASSERT_TRUE(image->saveToFile(folder.wide("Photo.JPG")));
    EXPECT_TRUE(std::filesystem::exists(folder.path("Photo.JPG")));
    EXPECT_FALSE(std::filesystem::exists(folder.path("photo.jpg")));
    wxImage reloaded;
    ASSERT_TRUE(reloaded.LoadFile(wxString::FromUTF8(folder.path("Photo.JPG")), wxBITMAP_TYPE_ANY));
    EXPECT_EQ(reloaded.GetWidth(), 8);
    EXPECT_NEAR(reloaded.GetRed(4, 4), 0x80, 4);
}

// A new image starts with one reference: grab makes it two, the first drop returns false with one
// left, and the second deletes the image and returns true. A raw pointer is used so that the test
// makes each drop itself; it must not be used after the last one.
TEST_F(WebImageWxWidgetsTest, LastDropDeletesTheImage)
{
    auto* image = new WebImageWxWidgets(makeImage(2, 2, true), stringw(u"x"), false, true);
    EXPECT_TRUE(image->isAutoRelease());
    image->grab();
    EXPECT_FALSE(image->drop());
    image->setLastUsedFrame(7);
    EXPECT_EQ(image->getLastUsedFrame(), 7);
    EXPECT_EQ(image->fileName, stringw(u"x"));
    EXPECT_TRUE(image->drop());
}

} // namespace webimagewxwidgetstest
