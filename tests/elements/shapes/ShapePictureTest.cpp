/*
 * Checks drawShapePixels by working out the same pixels with separate, simpler formulas. A test
 * starts from plainLook, changes the fields it is about and hands expectPicture a lambda giving
 * the expected ARGB value at x, y. The lambdas are built from argb, mix, onBorder and coverage,
 * which have to repeat the drawing's truncation and single-precision arithmetic, because pixels
 * are compared for exact equality. The last test draws nothing and checks that pictureKey
 * separates looks by what they draw.
 */
#include "elements/shapes/ShapePicture.h"

#include "support/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace shapepicturetest
{
using kem::s32;
using kem::u32;
using kem::u8;

// Reference pictures computed here, pixel by pixel, straight from the
// drawing rules, compared with what the rasteriser makes.
namespace
{
using Reference = std::function<u32(s32 x, s32 y)>;

// Counts all wrong pixels but prints only the first five, so a shifted picture does not flood the
// log; ++wrong stands behind the && and runs only on a mismatch. The picture may stay null for
// looks that are not filled with one.
void expectPicture(const SShapeLook& look, u8 alpha, s32 w, s32 h, const Reference& reference,
                   const kem::render::WebImage* picture = nullptr)
{
    std::vector<u32> pixels;
    drawShapePixels(look, alpha, w, h, picture, pixels);
    // The loops index up to w * h - 1, so a wrong size has to stop here. ASSERT leaves only this
    // helper; the calling test goes on with its next statement.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w * h));
    int wrong = 0;
    for (s32 y = 0; y < h; ++y)
        for (s32 x = 0; x < w; ++x)
            if (pixels[y * w + x] != reference(x, y) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << pixels[y * w + x] << " instead of "
                              << reference(x, y);
    EXPECT_EQ(wrong, 0);
}

// Replaces the alpha byte instead of scaling it. Alpha has to lie in 0 to 255, as higher bits are
// shifted out.
u32 argb(u32 rgb, u32 alpha)
{
    return (rgb & 0xffffff) | (alpha << 24);
}

// Gives x the weight f and y the rest, in all four bytes, alpha included. The sum is cut off, not
// rounded: 0x20 over 0xf0 with f = 0.25 gives 8 + 180 = 188.
u32 mix(u32 x, u32 y, double f)
{
    u32 out = 0;
    for (int s = 0; s < 32; s += 8)
        out |= static_cast<u32>(static_cast<float>((x >> s) & 0xff) * static_cast<float>(f) +
                                static_cast<float>((y >> s) & 0xff) * (1.0f - static_cast<float>(f)))
               << s;
    return out;
}

// Fill modes used by the tests: 0 invisible, 1 colour, 2 picture, 3 gradient. The border's alpha
// 0xc0 equals none of the opacities passed in, so a border drawn at the shape's opacity would be
// noticed.
SShapeLook plainLook(s32 fillMode)
{
    SShapeLook look;
    look.fillMode = fillMode;
    look.fillColor = 0xff204080;
    look.gradientBegin = 0xfff0e0d0;
    look.borderColor = 0xc0102030;
    look.corners = 0;
    return look;
}

bool onBorder(s32 x, s32 y, s32 w, s32 h, s32 width)
{
    return x < width || y < width || x >= w - width || y >= h - width;
}

// Coverage of a pixel by the quarter ellipse around (cx, cy) with 4 x 4
// samples at 0, .25, .5, .75: inside samples and those in the border ring.
// In single precision, as drawn: samples fall exactly on the ring's edge.
void coverage(s32 x, s32 y, float cx, float cy, float rx, float ry, float ring, int& inside, int& inRing)
{
    inside = inRing = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            // The samples start on the pixel's left and top edges instead of lying evenly around
            // its centre, so mirrored corners can get different counts.
            const float dx = (static_cast<float>(x) + 0.25f * static_cast<float>(j) - cx) / rx;
            const float dy = (static_cast<float>(y) + 0.25f * static_cast<float>(i) - cy) / ry;
            const float d = std::sqrt(dx * dx + dy * dy);
            inside += d < 1;
            // Both limits are strict: with radius 2 and ring 1, a sample at d = 0.5 is inside but
            // not in the ring, and one at d = 1 is neither. With ring 0 the two conditions exclude
            // each other and inRing stays 0.
            inRing += d < 1 && d > 1 - ring / rx;
        }
}
} // namespace

TEST(ShapePicture, ColourFillWithSquareCornersIsTheColourAtTheShapesOpacity)
{
    // At opacity 0 the colour bytes are still expected: 0x00204080, not 0.
    for (u8 alpha : {255, 204, 0})
        expectPicture(plainLook(1), alpha, 9, 5, [&](s32, s32) { return argb(0x204080, alpha); });
}

TEST(ShapePicture, InvisibleFillDrawsNothingEvenWithBorderAndCorners)
{
    SShapeLook look = plainLook(0);
    look.border = 1;
    look.borderWidth = 2;
    look.corners = 1;
    look.borderRadius = 3;
    expectPicture(look, 255, 8, 6, [](s32, s32) { return argb(0x204080, 0); });
}

TEST(ShapePicture, SolidBorderTakesItsOwnColourOnEveryEdge)
{
    SShapeLook look = plainLook(1);
    look.border = 1;
    look.borderWidth = 2;
    // The opacity of 128 reaches the fill only; the border keeps its own alpha. With width 2,
    // columns 0, 1, 8, 9 and rows 0, 1, 5, 6 are border.
    expectPicture(look, 128, 10, 7,
                  [](s32 x, s32 y) { return onBorder(x, y, 10, 7, 2) ? 0xc0102030u : argb(0x204080, 128); });
}

TEST(ShapePicture, GradientsBlendBeginToEndDownOrAcross)
{
    SShapeLook look = plainLook(3);
    const u32 begin = argb(0xf0e0d0, 200);
    const u32 end = argb(0x204080, 200);
    // Row y takes the end colour with weight y / 8: row 0 is the pure begin colour, and the last
    // row stops at 7 / 8, short of the end colour.
    expectPicture(look, 200, 6, 8, [&](s32, s32 y) { return mix(end, begin, y / 8.0); });
    look.gradientStyle = 1;
    expectPicture(look, 200, 6, 8, [&](s32 x, s32) { return mix(end, begin, x / 6.0); });
}

TEST(ShapePicture, Web20DarkensTheBeginColourInTwoHalves)
{
    SShapeLook look = plainLook(3);
    look.gradientStyle = 2;
    look.darkeningFactor = 60;
    const u32 begin = 0xfff0e0d0;
    const auto scaled = [&](float factor)
    {
        u32 out = begin & 0xff000000;
        for (int s = 0; s < 24; s += 8)
            out |= std::min(255u, static_cast<u32>(static_cast<float>((begin >> s) & 0xff) * factor)) << s;
        return out;
    };
    // Single precision, as drawn: 240 x 0.55 lies on an integer.
    const float c = 1.0f - 60.0f / 100.0f;
    // With a darkening of 60, c is 0.4. The upper half runs from the begin colour towards 0.65 of
    // it, the lower half from 0.55 towards 0.45, so brightness jumps between rows 4 and 5. The
    // fill colour plays no part.
    expectPicture(look, 255, 5, 10,
                  [&](s32, s32 y)
                  {
                      if (y < 5)
                          return mix(scaled((c + 0.9f) * 0.5f), begin, y / 5.0);
                      return mix(scaled((c + 0.5f) * 0.5f), scaled((c + 0.7f) * 0.5f), (y - 5) / 5.0);
                  });
}

TEST(ShapePicture, RoundCornersFadeWithTheirSampledCoverage)
{
    SShapeLook look = plainLook(1);
    look.corners = 1;
    look.borderRadius = 100; // clamped to half the box
    const struct
    {
        s32 w, h, rx, ry;
    } boxes[] = {{12, 8, 6, 4}, {130, 50, 65, 25}};
    for (const auto& box : boxes)
    {
        SCOPED_TRACE(box.w);
        expectPicture(look, 255, box.w, box.h,
                      [&](s32 x, s32 y)
                      {
                          // The clamped radii are exactly half the box, so both branches give the
                          // same centre, (6, 4) for the 12 x 8 box, and the four quarters form one
                          // ellipse.
                          const s32 cx = x < box.rx ? box.rx : box.w - box.rx;
                          const s32 cy = y < box.ry ? box.ry : box.h - box.ry;
                          int inside, ring;
                          coverage(x, y, static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(box.rx),
                                   static_cast<float>(box.ry), 0, inside, ring);
                          // Sixteen samples give sixteenths of 255, cut off: 8 of 16 make alpha
                          // 127.
                          return argb(0x204080, static_cast<u32>(255 * (inside / 16.0f)));
                      });
    }
}

TEST(ShapePicture, EachCornerTakesItsOwnRadiusAndTheBorderRing)
{
    // Mode 2 reads cornerRadii, in the order top left, top right, bottom left, bottom right; mode
    // 1 above reads the single borderRadius.
    SShapeLook look = plainLook(1);
    look.corners = 2;
    std::copy_n(std::begin({4, 0, 2, 3}), 4, look.cornerRadii);
    look.border = 1;
    look.borderWidth = 1;
    const s32 w = 10, h = 9;
    const s32 r[4] = {4, 0, 2, 3};
    expectPicture(look, 255, w, h,
                  [&](s32 x, s32 y)
                  {
                      const u32 straight = onBorder(x, y, w, h, 1) ? 0xc0102030u : argb(0x204080, 255);
                      const int corner = (y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1);
                      const s32 rad = r[corner];
                      const s32 left = corner % 2 ? w - rad : 0;
                      const s32 top = corner / 2 ? h - rad : 0;
                      if (rad < 1 || x < left || x >= left + rad || y < top || y >= top + rad)
                          return straight;
                      int inside, ring;
                      coverage(x, y, static_cast<float>(corner % 2 ? w - rad : rad),
                               static_cast<float>(corner / 2 ? h - rad : rad), static_cast<float>(rad),
                               static_cast<float>(rad), 1, inside, ring);
                      // No sample in the ring means the pixel keeps its straight colour and only
                      // fades. Pixel (0, 0) at radius 4 has no sample inside and becomes the
                      // border colour with alpha 0.
                      if (ring == 0)
                          return argb(straight, static_cast<u32>(255 * (inside / 16.0f)));
                      // Samples both in the ring and within it: the border is mixed over the
                      // straight colour by its share, alpha included.
                      if (inside > ring)
                          return mix(0xc0102030u, straight, ring / 16.0f);
                      // Here the samples inside are all ring samples, so alpha comes from coverage
                      // alone and the border's 0xc0 is not used.
                      return argb(0x102030, static_cast<u32>(ring / 16.0f * 255));
                  });
}

TEST(ShapePicture, PictureFillIsPlacedAndTiledByItsSettings)
{
    // The six pixels get the values 1 to 6, so a tile shifted by a single pixel cannot pass.
    kem::test::MemoryImage tile(3, 2, true, false);
    for (s32 y = 0; y < 2; ++y)
        for (s32 x = 0; x < 3; ++x)
            tile.setPixel(x, y, 0xff000000u | static_cast<u32>(y * 3 + x + 1));
    const s32 w = 8, h = 7;
    struct SCase
    {
        s32 repeat, h, v;
    };
    // Repeat 0 tiles both ways, 1 only across, 2 only down, 3 not at all. Alignment 0 is left or
    // top, 1 the middle, 2 right or bottom.
    for (const SCase c : {SCase{0, 1, 1}, SCase{1, 2, 0}, SCase{2, 0, 2}, SCase{3, 1, 1}})
    {
        SShapeLook look = plainLook(2);
        look.imageRepeat = c.repeat;
        look.imageHAlignment = c.h;
        look.imageVAlignment = c.v;
        const s32 x0 = c.h == 0 ? 0 : c.h == 1 ? (w - 3) / 2 : w - 3;
        const s32 y0 = c.v == 0 ? 0 : c.v == 1 ? (h - 2) / 2 : h - 2;
        expectPicture(
            look, 90, w, h,
            [&](s32 x, s32 y)
            {
                const bool acrossOk = c.repeat == 0 || c.repeat == 1 || (x >= x0 && x < x0 + 3);
                const bool downOk = c.repeat == 0 || c.repeat == 2 || (y >= y0 && y < y0 + 2);
                if (!acrossOk || !downOk)
                    return argb(0x204080, 90);
                // Left of x0 the C++ remainder is negative, hence the second step: x = 0 with x0 =
                // 2 gives -2, then 1, the tile's middle column.
                const s32 tx = ((x - x0) % 3 + 3) % 3;
                const s32 ty = ((y - y0) % 2 + 2) % 2;
                return argb(static_cast<u32>(ty * 3 + tx + 1), 90);
            },
            &tile);
    }
}

TEST(ShapePicture, KeysOfLooksThatDrawDifferentlyDiffer)
{
    // Fields run together would give both of these "...211234...".
    SShapeLook a = plainLook(1);
    a.corners = 2;
    std::copy_n(std::begin({1, 12, 3, 4}), 4, a.cornerRadii);
    SShapeLook b = a;
    std::copy_n(std::begin({11, 2, 3, 4}), 4, b.cornerRadii);
    EXPECT_NE(a.pictureKey(40, 30), b.pictureKey(40, 30));

    // A picture name holding the separator stays apart from the fields.
    SShapeLook named = plainLook(2);
    named.imageName = u"a_1";
    named.imageVAlignment = 2;
    SShapeLook other = plainLook(2);
    other.imageName = u"a";
    other.imageVAlignment = 1;
    other.imageHAlignment = 2;
    EXPECT_NE(named.pictureKey(5, 5), other.pictureKey(5, 5));

    // What a fill mode does not draw does not split the key.
    SShapeLook colour = plainLook(1);
    SShapeLook sameColour = colour;
    sameColour.gradientBegin = 0xff00ff00;
    sameColour.imageName = u"unused.png";
    // Gradient colour and picture name do not matter to a colour fill, so they must not make a
    // second key; one pixel of height must.
    EXPECT_EQ(colour.pictureKey(5, 5), sameColour.pictureKey(5, 5));
    EXPECT_NE(colour.pictureKey(5, 5), colour.pictureKey(5, 6));
}

} // namespace shapepicturetest
