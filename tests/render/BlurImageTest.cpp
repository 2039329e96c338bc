#include "render/BlurImage.h"

#include "render/wx/WebImageWxWidgets.h"
#include "support/MemoryImage.h"
#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using kem::RefPtr;
using kem::s32;
using kem::u32;
using kem::render::blurImage;
using kem::render::blurPass;
using kem::render::getBlurKernelSize;
using kem::test::MemoryImage;

namespace
{
u32 alphaAt(const MemoryImage& image, s32 x, s32 y)
{
    u32 argb = 0;
    image.getPixel(x, y, argb);
    return argb >> 24;
}

RefPtr<MemoryImage> makeTransparent(s32 width, s32 height)
{
    return RefPtr<MemoryImage>::adopt(new MemoryImage(width, height, true, false, 0));
}

RefPtr<MemoryImage> makeDot(s32 size)
{
    auto image = makeTransparent(size, size);
    image->setPixel(size / 2, size / 2, 0xFF000000);
    return image;
}
} // namespace

TEST(BlurImage, KernelSizeFollowsSigma)
{
    struct
    {
        double sigma;
        s32 taps;
    } const cases[] = {{0.4, 5}, {1.0, 7}, {2.5, 17}, {0.0, 0}, {-1.0, 0}, {1e12, 6001}};
    for (const auto& c : cases)
        EXPECT_EQ(getBlurKernelSize(c.sigma), c.taps) << "sigma " << c.sigma;
    EXPECT_EQ(getBlurKernelSize(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(BlurImage, HorizontalPassSpreadsOnePixelAlongItsRow)
{
    std::vector<u32> row(9, 0);
    row[4] = 0xFF000000;
    std::vector<u32> blurred(row.size(), 0xDEADBEEF);
    blurPass(row.data(), blurred.data(), 9, 1, 1.0, true);
    const u32 expected[] = {0, 1, 13, 61, 101, 61, 13, 1, 0};
    for (size_t i = 0; i < row.size(); ++i)
    {
        EXPECT_EQ(blurred[i] >> 24, expected[i]) << "x " << i;
        EXPECT_EQ(blurred[i] & 0xFFFFFFu, 0u);
    }
}

TEST(BlurImage, SingleDotAfterBothPasses)
{
    auto image = makeDot(9);
    ASSERT_TRUE(blurImage(image.get(), 1.0));
    const s32 c = 4;
    EXPECT_EQ(alphaAt(*image, c, c), 40u);
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        EXPECT_EQ(alphaAt(*image, c + dx, c + dy), 24u);
    for (auto [dx, dy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
        EXPECT_EQ(alphaAt(*image, c + dx, c + dy), 14u);
    for (auto [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}})
        EXPECT_EQ(alphaAt(*image, c + dx, c + dy), 5u);
    for (s32 i = -3; i <= 3; ++i)
    {
        EXPECT_EQ(alphaAt(*image, c + i, c - 3), 0u);
        EXPECT_EQ(alphaAt(*image, c + i, c + 3), 0u);
        EXPECT_EQ(alphaAt(*image, c - 3, c + i), 0u);
        EXPECT_EQ(alphaAt(*image, c + 3, c + i), 0u);
    }
}

TEST(BlurImage, OpaqueImageKeepsItsColourInsideAndFadesAtTheBorder)
{
    auto image = RefPtr<MemoryImage>::adopt(new MemoryImage(12, 12, true, false, 0xFF3366CC));
    ASSERT_TRUE(blurImage(image.get(), 1.0));
    u32 inside = 0;
    image->getPixel(6, 6, inside);
    // The weights sum to just under 1 and each pass rounds down, so a little is lost.
    EXPECT_NEAR(double(inside >> 24), 255.0, 2.0);
    EXPECT_NEAR(double((inside >> 16) & 0xFF), 0x33, 3.0);
    EXPECT_NEAR(double(inside & 0xFF), 0xCC, 3.0);
    EXPECT_LT(alphaAt(*image, 0, 0), 200u);
    EXPECT_LT(alphaAt(*image, 0, 6), alphaAt(*image, 6, 6));
}

TEST(BlurImage, RefusesWhatIsOutOfRange)
{
    auto image = makeDot(5);
    const std::vector<u32> before = image->getPixels();
    EXPECT_FALSE(blurImage(image.get(), 0.0));
    EXPECT_FALSE(blurImage(image.get(), -2.0));
    EXPECT_FALSE(blurImage(image.get(), std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(blurImage(nullptr, 1.0));
    EXPECT_EQ(image->getPixels(), before);

    auto empty = makeTransparent(0, 7);
    EXPECT_FALSE(blurImage(empty.get(), 1.0));
}

TEST(BlurImage, HugeSigmaIsCappedAndFinishes)
{
    auto image = makeDot(7);
    EXPECT_TRUE(blurImage(image.get(), 1e300));
    EXPECT_TRUE(blurImage(image.get(), std::numeric_limits<double>::infinity()));
}

TEST(BlurImage, ImageWithoutAlphaChannelOnlySoftensColours)
{
    ASSERT_TRUE(wxtest::ensureGui());
    wxImage pixels(9, 9, false);
    pixels.SetRGB(wxRect(0, 0, 9, 9), 0, 0, 0);
    pixels.SetRGB(4, 4, 255, 255, 255);
    auto image =
        RefPtr<kem::render::WebImageWxWidgets>::adopt(new kem::render::WebImageWxWidgets(pixels, {}, false, false));
    ASSERT_TRUE(image->beginPixelWrite());
    ASSERT_TRUE(blurImage(image.get(), 1.0));
    image->endPixelWrite();
    u32 centre = 0, corner = 0;
    image->getPixel(4, 4, centre);
    image->getPixel(0, 0, corner);
    EXPECT_EQ(centre, 0xFF282828u);
    EXPECT_EQ(corner >> 24, 255u);
}
