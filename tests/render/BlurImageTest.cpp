/*
 * Checks the blur from several sides: hand-computed values for a single dot, a slow reference
 * written straight from the Gaussian formula, stored digests, and comparisons between the
 * instruction sets it can run on. The parameterised tests run once for each BlurInstructions
 * value, which their fixture sets before the body and puts back afterwards. That choice is state
 * shared by the whole process, so it is changed only through ScopedBlurPath. Images are blurred in
 * place, so a test takes what it needs from the source pixels before it calls blurImage.
 */
#include "render/BlurImage.h"

#include "core/files/MD5.h"
#include "render/wx/WebImageWxWidgets.h"
#include "support/MemoryImage.h"
#include "support/wx/WxTestGui.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace blurimagetest
{
using kem::RefPtr;
using kem::s32;
using kem::u32;
using kem::render::blurImage;
using kem::render::blurPass;
using kem::render::getBlurKernelSize;
using kem::test::MemoryImage;

namespace
{
// Shifting the ARGB value right by 24 drops the three colour bytes and leaves alpha as 0 to 255.
// The value starts at 0, so a pixel that getPixel does not write reads as transparent.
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

// One opaque black pixel on a transparent ground. For an odd size the dot has equally many pixels
// on either side, for 9 at (4, 4), which the tests that check symmetric neighbours rely on.
RefPtr<MemoryImage> makeDot(s32 size)
{
    auto image = makeTransparent(size, size);
    image->setPixel(size / 2, size / 2, 0xFF000000);
    return image;
}

using kem::render::BlurInstructions;

// Confines the blurs of the scope to the loops compiled for narrower
// instructions, the ones other processors run, or leaves them the fastest
// code this processor allows.
class ScopedBlurPath
{
public:
    // setBlurInstructions hands back the setting it replaces, so one call both switches and
    // remembers. Scopes may nest as long as they end in reverse order, which local variables do by
    // themselves.
    explicit ScopedBlurPath(BlurInstructions instructions)
        : previous(kem::render::setBlurInstructions(instructions))
    {
    }
    ~ScopedBlurPath() { kem::render::setBlurInstructions(previous); }
    // A copy would restore the setting a second time, possibly after another scope had changed it.
    ScopedBlurPath(const ScopedBlurPath&) = delete;
    ScopedBlurPath& operator=(const ScopedBlurPath&) = delete;

private:
    BlurInstructions previous;
};

// The names become the last part of the test names, where gtest takes only letters, digits and
// underscores. A new enumerator needs its own case here, since the fallback "?" would not be
// accepted there.
const char* nameOf(BlurInstructions instructions)
{
    switch (instructions)
    {
    case BlurInstructions::Widest:
        return "Widest";
    case BlurInstructions::Avx2:
        return "Avx2";
    case BlurInstructions::Baseline:
        return "Baseline";
    }
    return "?";
}

// Every case runs on the code this processor runs fastest and on the copies
// compiled for processors with narrower instructions, which must give the
// same pixels.
class BlurImageOnEachPath : public testing::TestWithParam<BlurInstructions>
{
private:
    // gtest builds a new fixture for every test, so the path is chosen before the body runs and
    // restored when the fixture is destroyed, also after a failed ASSERT.
    ScopedBlurPath path{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Paths, BlurImageOnEachPath,
                         testing::Values(BlurInstructions::Widest, BlurInstructions::Avx2, BlurInstructions::Baseline),
                         [](const testing::TestParamInfo<BlurInstructions>& info) { return nameOf(info.param); });
} // namespace

// The positive sizes fit 2 * ceil(3 * sigma) + 1: 0.4 gives 2 * 2 + 1 = 5 and 2.5 gives 2 * 8 + 1
// = 17. They are odd, so the kernel has a middle tap. Sigmas of zero or less give 0, and 1e12
// stops at 6001 taps.
TEST(BlurImage, KernelSizeFollowsSigma)
{
    struct
    {
        double sigma;
        s32 taps;
    } const cases[] = {{0.4, 5}, {1.0, 7}, {2.5, 17}, {0.0, 0}, {-1.0, 0}, {1e12, 6001}};
    for (const auto& c : cases)
        EXPECT_EQ(getBlurKernelSize(c.sigma), c.taps) << "sigma " << c.sigma;
    // NaN compares false with every number, so a plain "sigma <= 0" check would let it through; it
    // has to end at 0 like the other unusable values.
    EXPECT_EQ(getBlurKernelSize(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST_P(BlurImageOnEachPath, HorizontalPassSpreadsOnePixelAlongItsRow)
{
    std::vector<u32> row(9, 0);
    row[4] = 0xFF000000;
    // The target starts with a value the blur cannot produce here, so a pixel the pass failed to
    // write would show up, the zero ones at both ends included.
    std::vector<u32> blurred(row.size(), 0xDEADBEEF);
    blurPass(row.data(), blurred.data(), 9, 1, 1.0, true);
    // The weights at sigma 1 are about 0.3989, 0.2420, 0.0540 and 0.0044. Times 255 they are
    // 101.7, 61.7, 13.8 and 1.1, each rounded down. Seven taps reach three pixels to either side,
    // so x 0 and x 8 stay 0.
    const u32 expected[] = {0, 1, 13, 61, 101, 61, 13, 1, 0};
    for (size_t i = 0; i < row.size(); ++i)
    {
        EXPECT_EQ(blurred[i] >> 24, expected[i]) << "x " << i;
        EXPECT_EQ(blurred[i] & 0xFFFFFFu, 0u);
    }
}

// The second pass works on the rounded bytes of the first, so the values follow from 101, 61 and
// 13: the centre is 101 * 0.3989 = 40.3, a diagonal neighbour 61 * 0.2420 = 14.8, and two pixels
// away 101 * 0.0540 = 5.5 or 13 * 0.3989 = 5.2, all rounded down.
TEST_P(BlurImageOnEachPath, SingleDotAfterBothPasses)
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
    // The square ring at distance 3 is within the kernel's reach but rounds away: 101 * 0.0044 is
    // about 0.45, and the 1 left by the horizontal pass becomes 0.4.
    for (s32 i = -3; i <= 3; ++i)
    {
        EXPECT_EQ(alphaAt(*image, c + i, c - 3), 0u);
        EXPECT_EQ(alphaAt(*image, c + i, c + 3), 0u);
        EXPECT_EQ(alphaAt(*image, c - 3, c + i), 0u);
        EXPECT_EQ(alphaAt(*image, c + 3, c + i), 0u);
    }
}

TEST_P(BlurImageOnEachPath, OpaqueImageKeepsItsColourInsideAndFadesAtTheBorder)
{
    auto image = RefPtr<MemoryImage>::adopt(new MemoryImage(12, 12, true, false, 0xFF3366CC));
    ASSERT_TRUE(blurImage(image.get(), 1.0));
    u32 inside = 0;
    image->getPixel(6, 6, inside);
    // The weights sum to just under 1 and each pass rounds down, so a little is lost.
    EXPECT_NEAR(double(inside >> 24), 255.0, 2.0);
    // At sigma 1 the weights sum to about 0.9997, so each pass takes one level off: alpha goes
    // from 255 to 254 to 253, and red from 51 to 50 to 49. The tolerances leave room for just that
    // kind of loss.
    EXPECT_NEAR(double((inside >> 16) & 0xFF), 0x33, 3.0);
    EXPECT_NEAR(double(inside & 0xFF), 0xCC, 3.0);
    // Samples beyond the edge add nothing and the rest is not scaled up to make good for them. At
    // an edge about 0.7 of the weight remains, at a corner about 0.7 * 0.7, so the corner ends
    // near half of full alpha.
    EXPECT_LT(alphaAt(*image, 0, 0), 200u);
    EXPECT_LT(alphaAt(*image, 0, 6), alphaAt(*image, 6, 6));
}

TEST(BlurImage, RefusesWhatIsOutOfRange)
{
    auto image = makeDot(5);
    // A copy of the pixels, so that the comparison below shows a refused blur left the image as it
    // was.
    const std::vector<u32> before = image->getPixels();
    EXPECT_FALSE(blurImage(image.get(), 0.0));
    EXPECT_FALSE(blurImage(image.get(), -2.0));
    EXPECT_FALSE(blurImage(image.get(), std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(blurImage(nullptr, 1.0));
    EXPECT_EQ(image->getPixels(), before);

    // A picture with no columns has no pixels to work on; it is refused with false, not reported
    // as a blur that had nothing to do.
    auto empty = makeTransparent(0, 7);
    EXPECT_FALSE(blurImage(empty.get(), 1.0));
}

// Without the cap on the kernel size these sigmas would ask for more taps than an s32 can count.
// Only the return value and the fact that the calls end are checked; the second blur runs on the
// result of the first.
TEST_P(BlurImageOnEachPath, HugeSigmaIsCappedAndFinishes)
{
    auto image = makeDot(7);
    EXPECT_TRUE(blurImage(image.get(), 1e300));
    EXPECT_TRUE(blurImage(image.get(), std::numeric_limits<double>::infinity()));
}

TEST_P(BlurImageOnEachPath, ImageWithoutAlphaChannelOnlySoftensColours)
{
    ASSERT_TRUE(wxtest::ensureGui());
    wxImage pixels(9, 9, false);
    // The third constructor argument above leaves the wxImage memory uncleared, so the black
    // ground has to be painted before the white dot.
    pixels.SetRGB(wxRect(0, 0, 9, 9), 0, 0, 0);
    pixels.SetRGB(4, 4, 255, 255, 255);
    auto image =
        RefPtr<kem::render::WebImageWxWidgets>::adopt(new kem::render::WebImageWxWidgets(pixels, {}, false, false));
    // The blur has to run between beginPixelWrite and endPixelWrite; the pixels are read back only
    // after the write has ended.
    ASSERT_TRUE(image->beginPixelWrite());
    ASSERT_TRUE(blurImage(image.get(), 1.0));
    image->endPixelWrite();
    u32 centre = 0, corner = 0;
    image->getPixel(4, 4, centre);
    image->getPixel(0, 0, corner);
    // 0x28 is 40, the value the alpha of a single dot gets at its centre after both passes. Alpha
    // itself stays 255 even in the corner, where an image with an alpha channel would fade.
    EXPECT_EQ(centre, 0xFF282828u);
    EXPECT_EQ(corner >> 24, 255u);
}

namespace
{
// The blur as defined, sample by sample: the kernel's weights unnormalised,
// samples beyond the edge skipped, each pass rounding down.
std::vector<u32> referenceBlur(const std::vector<u32>& pixels, s32 width, s32 height, double sigma)
{
    // The count of taps comes from the code under test, the weights do not. With 7 taps the centre
    // is index 3, so the offsets run from -3 to 3.
    const s32 taps = getBlurKernelSize(sigma);
    const s32 centre = (taps - 1) / 2;
    std::vector<double> kernel;
    for (s32 i = 0; i < taps; ++i)
        kernel.push_back(std::exp(-double((i - centre) * (i - centre)) / (2.0 * sigma * sigma)) /
                         (sigma * std::sqrt(2.0 * std::numbers::pi)));
    // Each pass reads one buffer and fills another, so no sample is taken from pixels already
    // blurred in the same pass.
    const auto pass = [&](const std::vector<u32>& from, bool horizontal)
    {
        std::vector<u32> to(from.size());
        for (s32 y = 0; y < height; ++y)
            for (s32 x = 0; x < width; ++x)
            {
                double sums[4] = {0, 0, 0, 0};
                for (s32 i = 0; i < taps; ++i)
                {
                    const s32 sx = horizontal ? x + i - centre : x;
                    const s32 sy = horizontal ? y : y + i - centre;
                    if (sx < 0 || sx >= width || sy < 0 || sy >= height)
                        continue;
                    const u32 pixel = from[size_t(sy * width + sx)];
                    // Channel 0 is alpha at shift 24 and channel 3 the lowest byte at shift 0. The
                    // division by 255 and the later multiplication are part of the definition: in
                    // floating point they can decide on which side of a whole number a sum falls
                    // before it is floored.
                    for (int c = 0; c < 4; ++c)
                        sums[c] += double((pixel >> (24 - 8 * c)) & 0xFF) / 255.0 * kernel[size_t(i)];
                }
                u32 result = 0;
                for (int c = 0; c < 4; ++c)
                    result |= u32(std::clamp(std::floor(sums[c] * 255.0), 0.0, 255.0)) << (24 - 8 * c);
                to[size_t(y * width + x)] = result;
            }
        return to;
    };
    // The horizontal pass comes first. Its result is floored to bytes before the vertical pass
    // sees it, so swapping the two could change single levels and break the exact comparison.
    return pass(pass(pixels, true), false);
}

// The C++ standard fixes the sequence of mt19937, so a seed gives the same picture on every
// platform. The stored digests depend on that and on the row by row order in which the numbers are
// drawn.
RefPtr<MemoryImage> makeNoise(s32 width, s32 height, u32 seed)
{
    auto image = makeTransparent(width, height);
    std::mt19937 random(seed);
    for (s32 y = 0; y < height; ++y)
        for (s32 x = 0; x < width; ++x)
            image->setPixel(x, y, u32(random()));
    return image;
}

// Compares the four bytes of each pixel separately and returns the worst gap, so 0x10 against 0x16
// counts as 6 in whichever channel it occurs. The loop follows the size of a; b must hold at least
// as many pixels.
int largestDifference(const std::vector<u32>& a, const std::vector<u32>& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    return largest;
}
} // namespace

TEST_P(BlurImageOnEachPath, SmallSigmasGiveExactlyTheKernelsValues)
{
    // Random pixels reach every rounding case; the sizes leave rows that are
    // shorter and longer than the kernel, and rows wide enough to be walked
    // down in several bands.
    for (const double sigma : {0.2, 0.4, 0.7, 1.0})
        for (const auto& [width, height] : {std::pair{37, 23}, {3, 41}, {50, 1}, {1100, 9}})
        {
            SCOPED_TRACE(testing::Message() << "sigma " << sigma << ", " << width << "x" << height);
            auto image = makeNoise(width, height, u32(width * 31 + height));
            // The reference has to be computed before blurImage overwrites the picture it starts
            // from.
            const std::vector<u32> expected = referenceBlur(image->getPixels(), width, height, sigma);
            ASSERT_TRUE(blurImage(image.get(), sigma));
            EXPECT_EQ(image->getPixels(), expected);
        }
}

TEST_P(BlurImageOnEachPath, LargeSigmasStayCloseToTheGaussian)
{
    // A soft shadow's shape: an opaque block with a coloured edge on a
    // transparent ground.
    const s32 size = 80;
    for (const double sigma : {1.2, 3.0, 7.5})
    {
        SCOPED_TRACE(testing::Message() << "sigma " << sigma);
        auto image = makeTransparent(size, size);
        for (s32 y = 20; y < 60; ++y)
            for (s32 x = 25; x < 55; ++x)
                image->setPixel(x, y, x < 35 ? 0xFFFF8000u : 0xFF202020u);
        const std::vector<u32> gaussian = referenceBlur(image->getPixels(), size, size, sigma);
        ASSERT_TRUE(blurImage(image.get(), sigma));
        // Three box passes per direction follow the Gaussian within a few
        // levels; it reaches as far.
        EXPECT_LE(largestDifference(image->getPixels(), gaussian), 6);
        // The block's left edge is x 25, and row 40 lies well inside its height. For sigma 3 the
        // alpha must still be visible at x 19, six pixels out, and be gone at x 13, which is 25 -
        // 10 - 2.
        EXPECT_GT(alphaAt(*image, 25 - s32(2 * sigma), 40), 0u);
        EXPECT_EQ(alphaAt(*image, 25 - s32(3.5 * sigma) - 2, 40), 0u);
    }
}

// At sigma 50 a single Gaussian sample weighs at most about 0.008, so a direction only one pixel
// wide leaves about 2 of 255. The sizes make the window overhang both ends of a row, of a column,
// and of both at once.
TEST_P(BlurImageOnEachPath, LargeSigmaOnPicturesNarrowerThanItsReach)
{
    for (const auto& [width, height] : {std::pair{1, 30}, {30, 1}, {2, 2}})
    {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        auto image = RefPtr<MemoryImage>::adopt(new MemoryImage(width, height, true, false, 0xFF808080));
        ASSERT_TRUE(blurImage(image.get(), 50.0));
        // Nearly everything the kernel covers lies beyond the edge.
        for (const u32 argb : image->getPixels())
            EXPECT_LT(argb >> 24, 40u);
    }
}

TEST_P(BlurImageOnEachPath, GivesTheSamePixelsAsBefore)
{
    // MD5 of the blurred pixels of random pictures, taken from the blur as
    // it was before its buffers were kept between calls and its passes
    // rearranged: both are only faster, every pixel stays what it was. The
    // sizes run from large to small, so a kept buffer larger than the
    // picture is met too; they cover rows and columns shorter and longer
    // than the kernel and than a strip of the box passes.
    struct
    {
        s32 width;
        s32 height;
        double sigma;
        const char* md5;
    } const cases[] = {
        {333, 257, 0.25, "e279ec7c1187710deb715fe994f69131"},
        {333, 257, 0.4, "7aa1c04908a71e002196ad674ef36aa0"},
        {333, 257, 0.7, "60756a8043ef92879548e38922f6913e"},
        {333, 257, 1, "f3d27d9eb0493c3568f1078aa6a508ce"},
        {333, 257, 1.2, "21485ad2c63a0d586b08457e037029cc"},
        {333, 257, 2.5, "39a545a56597dd2779183906842a7797"},
        {333, 257, 7.5, "1e1abcbe199fc9abd46806e64b949bf2"},
        {333, 257, 40, "e659bed180da29adc797276ecef21a2f"},
        {333, 257, 300, "c2683f5612781f59facb272b23c9f4c4"},
        {37, 23, 0.25, "8902ad4146e08c50e7f6495656dd369b"},
        {37, 23, 0.4, "d14cf384f1e83aee4e2066bf038c7d87"},
        {37, 23, 0.7, "deadf65112b1327c32d973fecb3f0e56"},
        {37, 23, 1, "f40be2c8f0587fa7c7369ff7d05e451c"},
        {37, 23, 1.2, "26901085ea1adf2ddc65455203b85af9"},
        {37, 23, 2.5, "a49963ca11d96a980c80ec1e3e5be787"},
        {37, 23, 7.5, "6096c10665b75dca1df3a0868ec9479c"},
        {37, 23, 40, "ef9cad9ea7bbc219d64da9d39b449ae9"},
        {37, 23, 300, "ef9cad9ea7bbc219d64da9d39b449ae9"},
        {3, 41, 0.25, "c4b5b006b1785c439726a875dff21954"},
        {3, 41, 0.4, "cd1fc4a9fd1a39b9862d3f93aa8e304c"},
        {3, 41, 0.7, "4cf3bebd983b139adb14d54f8a9c32c9"},
        {3, 41, 1, "3850791c52763d59de518de69e6952f7"},
        {3, 41, 1.2, "f363417ff552a1bce2dc9bc19fc95904"},
        {3, 41, 2.5, "088ba3ff12c729fbb2206cbdfd2f69c0"},
        {3, 41, 7.5, "08cbf84d1c20bd1852c2cf46535cee9a"},
        {3, 41, 40, "fed8f1bb237b2a31d54bc6b788e99f1d"},
        {3, 41, 300, "fed8f1bb237b2a31d54bc6b788e99f1d"},
        {50, 1, 0.25, "aefca3dec1236ba4b0f77d61b902e399"},
        {50, 1, 0.4, "6725699534324cee0baf80af344faf75"},
        {50, 1, 0.7, "1e40ecc129dc1eca4d33771be3600400"},
        {50, 1, 1, "9c006d8cc0867bda7af6550cf5548212"},
        {50, 1, 1.2, "9a3a12be8216f9f66428e72a36331bcb"},
        {50, 1, 2.5, "4d6f5396c36fc625afcd0a2eb2cfef3c"},
        {50, 1, 7.5, "fbaf48ec981a5eecdb57b929fdd426e8"},
        {50, 1, 40, "fbaf48ec981a5eecdb57b929fdd426e8"},
        {50, 1, 300, "fbaf48ec981a5eecdb57b929fdd426e8"},
        {16, 16, 0.25, "cd90cdc8f162eb0edd905dc35da6eebd"},
        {16, 16, 0.4, "9a3512d816a72d6625bdda48bc798b58"},
        {16, 16, 0.7, "10388dd46690fa20ce77c765ba94b6a3"},
        {16, 16, 1, "4d1271ea9372986e89bc7abeceecc093"},
        {16, 16, 1.2, "bccf5bd7975cd990179836ec598b57dc"},
        {16, 16, 2.5, "0ddd678f5245903c1da857229d44c197"},
        {16, 16, 7.5, "ed1eed5ac99dba54746c2456d58f9416"},
        {16, 16, 40, "0f343b0931126a20f133d67c2b018a3b"},
        {16, 16, 300, "0f343b0931126a20f133d67c2b018a3b"},
        {17, 40, 0.25, "75eae94220fb0fab26f8d59f31639561"},
        {17, 40, 0.4, "99913a8155fdd6da381e90b91e18ba2d"},
        {17, 40, 0.7, "f9f72ada9358a39a9a464eb4f41bdaf1"},
        {17, 40, 1, "2d212e96e9fe3e72982e1f24e168aa4d"},
        {17, 40, 1.2, "585386aab00bcd7adbeb14aa2c1aa6d8"},
        {17, 40, 2.5, "2aa6419c600918192fc34ff4ee5f4d80"},
        {17, 40, 7.5, "2f43eb4a9e2541dfe60d3f8dd5295207"},
        {17, 40, 40, "3427ef34a485b8af881d2280dc73c62c"},
        {17, 40, 300, "3427ef34a485b8af881d2280dc73c62c"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "sigma " << c.sigma << ", " << c.width << "x" << c.height);
        // The seed is part of the expected values: changing this formula, or makeNoise,
        // invalidates every digest above. For 333x257 it is 333 * 131 + 257 = 43880.
        auto image = makeNoise(c.width, c.height, u32(c.width * 131 + c.height));
        ASSERT_TRUE(blurImage(image.get(), c.sigma));
        kem::core::MD5 md5;
        // The digest covers the u32 values as they lie in memory, so it also depends on the byte
        // order of the machine. The length is in bytes, four per pixel.
        md5.update(image->getPixels().data(), u32(image->getPixels().size() * sizeof(u32)));
        md5.finalize();
        EXPECT_STREQ(md5.hexDigest().c_str(), c.md5);
    }
}

TEST(BlurImage, NarrowerInstructionsGiveTheSamePixelsAsTheFastestCode)
{
    // Processors without AVX-512, or without AVX2, run the loops compiled for
    // them: their pictures must not differ from this machine's by a single
    // level, at every sigma of either method and at sizes around a strip and
    // a band of the passes.
    for (const auto& [width, height] : {std::pair{333, 257}, {1100, 9}, {17, 40}, {3, 41}, {50, 1}})
        for (const double sigma : {0.25, 0.7, 1.0, 1.2, 2.5, 7.5, 40.0})
            for (const BlurInstructions narrower : {BlurInstructions::Avx2, BlurInstructions::Baseline})
            {
                SCOPED_TRACE(testing::Message() << "sigma " << sigma << ", " << width << "x" << height << ", "
                                                << nameOf(narrower));
                // Each call makes the same noise picture anew, because the blur destroys its
                // input. The pixels are returned by value, so they outlive the image, and the path
                // is restored before the next call sets its own.
                const auto blurredOn = [&](BlurInstructions instructions)
                {
                    const ScopedBlurPath path(instructions);
                    auto image = makeNoise(width, height, u32(width * 7 + height));
                    EXPECT_TRUE(blurImage(image.get(), sigma));
                    return image->getPixels();
                };
                EXPECT_EQ(blurredOn(narrower), blurredOn(BlurInstructions::Widest));
            }
}

} // namespace blurimagetest
