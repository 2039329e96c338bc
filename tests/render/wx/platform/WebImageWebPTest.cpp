/*
 * Saves generated pictures as WebP through wxImage's ordinary calls, loads them back with the
 * format left to be recognised, and compares them. The shared measure is the largest difference in
 * a channel: 0 for lossless files, at most 24 at quality 90. Damaged, cut and empty input has to
 * fail, and an animation built directly with libwebp is read back by frame number. The fixture
 * makes sure the toolkit is up before a test's body runs.
 */
#include "render/wx/platform/WebPImageHandler.h"

#include "support/FileTestSupport.h"
#include "support/wx/WxTestGui.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace webimagewebptest
{
namespace
{
// A picture with smooth gradients (lossy coding keeps it close) and an alpha
// ramp whose fully transparent column still carries a colour.
wxImage makeGradient(int width, int height, bool withAlpha)
{
    // The false leaves the pixels uninitialised, which is fine as the loop sets them all. The
    // alpha channel must exist before single alpha values can be set.
    wxImage image(width, height, false);
    if (withAlpha)
        image.SetAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Dividing by the size less one makes the last column and row reach 255, so both sizes
            // must be at least 2. At width 33, x = 16 gives 4080 / 32 = 127 and x = 32 gives 255.
            image.SetRGB(x, y, (x * 255) / (width - 1), (y * 255) / (height - 1), 128);
            if (withAlpha)
                image.SetAlpha(x, y, static_cast<unsigned char>((x * 255) / (width - 1)));
        }
    return image;
}

// Both pictures must have the same size, since the pixel count comes from the first alone. Alpha
// is compared when both have it, so a lost alpha channel goes unnoticed here and the tests check
// HasAlpha themselves.
int largestDifference(const wxImage& a, const wxImage& b)
{
    int largest = 0;
    const unsigned char* pa = a.GetData();
    const unsigned char* pb = b.GetData();
    const size_t count = size_t(a.GetWidth()) * size_t(a.GetHeight());
    for (size_t i = 0; i < count * 3; ++i)
        largest = std::max(largest, std::abs(int(pa[i]) - int(pb[i])));
    if (a.HasAlpha() && b.HasAlpha())
        for (size_t i = 0; i < count; ++i)
            largest = std::max(largest, std::abs(int(a.GetAlpha()[i]) - int(b.GetAlpha()[i])));
    return largest;
}

// A failed load shows as an image that is not Ok; the log is muted until the return, so expected
// failures print nothing.
wxImage reload(const std::string& path)
{
    wxLogNull quiet;
    wxImage image;
    image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_ANY);
    return image;
}

class WebImageWebPTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
    filetest::TempFolder folder;
};
} // namespace

TEST_F(WebImageWebPTest, HandlerIsRegisteredOnceUnderItsNames)
{
    kem::render::registerWebPImageHandler();
    wxImageHandler* handler = wxImage::FindHandler(wxS("WebP file"));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetExtension(), wxS("webp"));
    EXPECT_EQ(handler->GetMimeType(), wxS("image/webp"));
    EXPECT_EQ(wxImage::FindHandlerMime(wxS("image/webp")), handler);
    // FindHandler stops at the first match, so a second registration shows only by walking the
    // list.
    int count = 0;
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext())
        count += static_cast<wxImageHandler*>(node->GetData())->GetName() == wxS("WebP file");
    EXPECT_EQ(count, 1);
}

TEST_F(WebImageWebPTest, LosslessRoundTripIsExactWithAlpha)
{
    const wxImage original = makeGradient(33, 17, true);
    ASSERT_TRUE(original.SaveFile(wxString::FromUTF8(folder.path("exact.webp"))));
    const wxImage reloaded = reload(folder.path("exact.webp"));
    ASSERT_TRUE(reloaded.IsOk());
    ASSERT_TRUE(reloaded.HasAlpha());
    ASSERT_EQ(reloaded.GetWidth(), 33);
    ASSERT_EQ(reloaded.GetHeight(), 17);
    EXPECT_EQ(largestDifference(original, reloaded), 0);
    EXPECT_EQ(reloaded.GetAlpha(0, 5), 0);
    EXPECT_EQ(reloaded.GetBlue(0, 5), 128) << "the colour under transparent pixels is kept";
}

TEST_F(WebImageWebPTest, LosslessRoundTripWithoutAlphaStaysOpaque)
{
    const wxImage original = makeGradient(16, 16, false);
    ASSERT_TRUE(original.SaveFile(wxString::FromUTF8(folder.path("opaque.webp"))));
    const wxImage reloaded = reload(folder.path("opaque.webp"));
    ASSERT_TRUE(reloaded.IsOk());
    EXPECT_FALSE(reloaded.HasAlpha());
    EXPECT_EQ(largestDifference(original, reloaded), 0);
}

TEST_F(WebImageWebPTest, QualityOptionSavesLossyAndClose)
{
    wxImage original = makeGradient(64, 64, true);
    original.SetOption(wxIMAGE_OPTION_QUALITY, 90);
    ASSERT_TRUE(original.SaveFile(wxString::FromUTF8(folder.path("q90.webp"))));
    // The new value replaces the 90 on the same picture, so the two files differ in quality alone.
    original.SetOption(wxIMAGE_OPTION_QUALITY, 5);
    ASSERT_TRUE(original.SaveFile(wxString::FromUTF8(folder.path("q5.webp"))));

    const wxImage reloaded = reload(folder.path("q90.webp"));
    ASSERT_TRUE(reloaded.IsOk());
    ASSERT_TRUE(reloaded.HasAlpha());
    // This includes the colour of the fully transparent column, which the comparison does not
    // skip.
    EXPECT_LE(largestDifference(original, reloaded), 24);
    EXPECT_LT(std::filesystem::file_size(folder.path("q5.webp")), std::filesystem::file_size(folder.path("q90.webp")));
}

TEST_F(WebImageWebPTest, MaskBecomesTransparency)
{
    wxImage original = makeGradient(8, 8, false);
    // The gradient's blue is 128 throughout, so no other pixel can match the mask colour and turn
    // transparent too.
    original.SetRGB(2, 2, 1, 2, 3);
    original.SetMaskColour(1, 2, 3);
    ASSERT_TRUE(original.SaveFile(wxString::FromUTF8(folder.path("mask.webp"))));
    const wxImage reloaded = reload(folder.path("mask.webp"));
    ASSERT_TRUE(reloaded.HasAlpha());
    EXPECT_EQ(reloaded.GetAlpha(2, 2), 0);
    EXPECT_EQ(reloaded.GetAlpha(3, 3), 255);
}

TEST_F(WebImageWebPTest, BrokenFilesFailToLoad)
{
    filetest::writeText(folder.path("garbage.webp"), "RIFF\x10\0\0\0WEBPVP8 garbage garbage");
    EXPECT_FALSE(reload(folder.path("garbage.webp")).IsOk());

    ASSERT_TRUE(makeGradient(32, 32, true).SaveFile(wxString::FromUTF8(folder.path("whole.webp"))));
    // Half the file still begins as a WebP file does but lacks part of its data.
    const std::string whole = filetest::readText(folder.path("whole.webp"));
    filetest::writeText(folder.path("cut.webp"), whole.substr(0, whole.size() / 2));
    EXPECT_FALSE(reload(folder.path("cut.webp")).IsOk());

    wxLogNull quiet;
    // An empty stream has nothing to recognise a format by, so the handler's type is passed
    // explicitly.
    wxMemoryInputStream empty("", 0);
    wxImage image;
    EXPECT_FALSE(image.LoadFile(empty, wxImage::FindHandler(wxS("WebP file"))->GetType()));
}

TEST_F(WebImageWebPTest, AnimationFramesLoadByIndex)
{
    const int width = 6, height = 4;
    WebPAnimEncoderOptions options;
    ASSERT_TRUE(WebPAnimEncoderOptionsInit(&options));
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    ASSERT_NE(encoder, nullptr);
    WebPConfig config;
    ASSERT_TRUE(WebPConfigInit(&config));
    config.lossless = 1;
    const uint32_t colours[] = {0xFFFF0000u, 0xFF0000FFu};
    int timestamp = 0;
    for (uint32_t colour : colours)
    {
        WebPPicture picture;
        ASSERT_TRUE(WebPPictureInit(&picture));
        // Set before the allocation, which then provides the ARGB plane the loop below fills.
        picture.use_argb = 1;
        picture.width = width;
        picture.height = height;
        ASSERT_TRUE(WebPPictureAlloc(&picture));
        for (int i = 0; i < width * height; ++i)
            picture.argb[i] = colour;
        EXPECT_TRUE(WebPAnimEncoderAdd(encoder, &picture, timestamp, &config));
        WebPPictureFree(&picture);
        timestamp += 100;
    }
    // A null frame closes the animation at 200 ms, which gives the second frame, begun at 100, its
    // duration.
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData data;
    WebPDataInit(&data);
    ASSERT_TRUE(WebPAnimEncoderAssemble(encoder, &data));
    WebPAnimEncoderDelete(encoder);
    // The length is passed along because the bytes may contain zeros, where a plain C string would
    // end.
    filetest::writeText(folder.path("anim.webp"), std::string(reinterpret_cast<const char*>(data.bytes), data.size));
    WebPDataClear(&data);

    const wxString path = wxString::FromUTF8(folder.path("anim.webp"));
    EXPECT_EQ(wxImage::GetImageCount(path, wxBITMAP_TYPE_ANY), 2);
    wxImage first, second;
    ASSERT_TRUE(first.LoadFile(path, wxBITMAP_TYPE_ANY));
    ASSERT_TRUE(second.LoadFile(path, wxBITMAP_TYPE_ANY, 1));
    EXPECT_EQ(first.GetWidth(), width);
    EXPECT_EQ(first.GetRed(1, 1), 255);
    EXPECT_EQ(second.GetBlue(1, 1), 255);
    EXPECT_EQ(second.GetRed(1, 1), 0);
    // Muted from here on, so that messages from the loads above, which must succeed, are still
    // seen.
    wxLogNull quiet;
    wxImage beyond;
    EXPECT_FALSE(beyond.LoadFile(path, wxBITMAP_TYPE_ANY, 2));
}

} // namespace webimagewebptest
