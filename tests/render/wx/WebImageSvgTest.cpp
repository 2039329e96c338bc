/*
 * Checks how SVG text or files become an SvgDrawing, how a WebImageWxWidgetsSVG turns that drawing
 * into bitmaps of a requested size, and how long it keeps them. Most tests load a drawing from the
 * test data, ask for a bitmap by size and frame number, and read the pixels back through wxImage.
 * Later tests use SvgDrawing directly and compare its ways to rasterise with each other: parsed
 * first or in one go, as a whole or in parts. The fixture needs a running wx GUI before a test
 * body starts.
 */
#include "render/wx/WebImageWxWidgetsSVG.h"

#include "support/FileTestSupport.h"
#include "support/wx/WxTestGui.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <wx/bitmap.h>

namespace webimagesvgtest
{
using kem::RefPtr;
using kem::s32;
using kem::u32;
using kem::core::stringw;
using kem::render::SvgDrawing;
using kem::render::WebImageWxWidgets;
using kem::render::WebImageWxWidgetsSVG;

namespace
{
// Test drawings are looked up in the images folder below QF_TEST_DATA_DIR, so a test names just
// the file.
std::string dataPath(const char* name)
{
    return std::string(QF_TEST_DATA_DIR) + "/images/" + name;
}

stringw wide(const std::string& path)
{
    return stringw(path.c_str());
}

// Gives an empty pointer when the file yields no drawing, so callers assert the result before they
// use it. The wxImage passed on is empty too: the size and the pixels the image answers have to
// come from the drawing.
RefPtr<WebImageWxWidgetsSVG> loadSvg(const char* name)
{
    const std::string path = dataPath(name);
    std::unique_ptr<SvgDrawing> drawing = SvgDrawing::loadFile(wide(path));
    if (!drawing)
        return {};
    // The drawing is moved into the image, so the local pointer is empty from here on.
    return RefPtr<WebImageWxWidgetsSVG>::adopt(
        new WebImageWxWidgetsSVG(wxImage(), wide(path), false, false, std::move(drawing)));
}

// Channels run from 0 to 255. As int they print as numbers in a failed expectation, where unsigned
// char would print as a character.
struct SPixel
{
    int red, green, blue, alpha;
};

// An image without an alpha channel reads as opaque, which lets tests compare alpha without asking
// first. The position has to lie inside the image.
SPixel pixelAt(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y),
            image.HasAlpha() ? image.GetAlpha(x, y) : 255};
}

class WebImageSvgTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no bitmap is requested
    // without a GUI.
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
};
} // namespace

// The size must be known before a bitmap has been requested, and a request for exactly that size
// must deliver one as well.
TEST_F(WebImageSvgTest, AnswersTheDrawingsOwnSize)
{
    auto image = loadSvg("two-boxes.svg");
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isSVG());
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_EQ(image->getWidth(), 100);
    EXPECT_EQ(image->getHeight(), 50);
    EXPECT_EQ(image->getBitmapForSize(100, 50, 0) != nullptr, true);
}

// The drawing is 100 x 50 and keeps its shape. For 200 x 200 the scale is the smaller of 200 / 100
// and 200 / 50, so 2: it covers 200 x 100 and its colours meet at column 100. For 50 x 25 the
// scale is 0.5, the colours meet at column 25 and no row is left over.
TEST_F(WebImageSvgTest, DrawsSharpAtTheTopLeftAtEverySize)
{
    auto image = loadSvg("two-boxes.svg");
    ASSERT_TRUE(image);
    struct
    {
        s32 width, height, edge, bottom; // edge: first green column; bottom: first row below the drawing
    } const cases[] = {{200, 200, 100, 100}, {50, 25, 25, 25}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        wxBitmap* bitmap = image->getBitmapForSize(c.width, c.height, 1);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(bitmap->GetWidth(), c.width);
        ASSERT_EQ(bitmap->GetHeight(), c.height);
        const wxImage pixels = bitmap->ConvertToImage();
        ASSERT_TRUE(pixels.HasAlpha());
        // Half way down the drawn area, row 50 or 12, well away from its upper and lower edge.
        const int row = c.bottom / 2;
        // The two columns next to the border must be pure blue and pure green. A bitmap stretched
        // from another size would mix the colours here.
        const SPixel blue = pixelAt(pixels, c.edge - 1, row);
        const SPixel green = pixelAt(pixels, c.edge, row);
        EXPECT_EQ(blue.blue, 255);
        EXPECT_EQ(blue.green, 0);
        EXPECT_EQ(blue.alpha, 255);
        EXPECT_EQ(green.green, 255);
        EXPECT_EQ(green.blue, 0);
        EXPECT_EQ(green.alpha, 255);
        EXPECT_EQ(pixelAt(pixels, 0, 0).alpha, 255);
        EXPECT_EQ(pixelAt(pixels, c.width - 1, c.bottom - 1).alpha, 255);
        // Row 25 of the 50 x 25 bitmap would lie outside it, so the empty rest is checked for 200
        // x 200 alone.
        if (c.bottom < c.height)
        {
            EXPECT_EQ(pixelAt(pixels, 0, c.bottom).alpha, 0) << "the rest stays transparent";
            EXPECT_EQ(pixelAt(pixels, c.width - 1, c.height - 1).alpha, 0);
        }
    }
}

// Grey 100 at alpha 128 is about 50 when premultiplied, and dividing by the alpha brings it back
// to about 100. A second division would give about 199, far beyond the tolerance of 5.
TEST_F(WebImageSvgTest, HalfTransparentColoursStayWhenTheSizeIsRasterisedAgain)
{
    // Straight colours with alpha 128. Red at full strength would hide a
    // second correction (it clamps), the grey does not; the toolkit's own
    // premultiplied 8-bit pixels lose a few levels of the grey on the way.
    struct
    {
        const char* file;
        int red, green, blue;
    } const cases[] = {{"half-red.svg", 255, 0, 0}, {"grey-half.svg", 100, 100, 100}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        auto image = loadSvg(c.file);
        ASSERT_TRUE(image);
        // Keeps the pixel of round 0. The later rounds must match it exactly, so a correction that
        // is applied again to pixels kept from before shows up as a drift.
        SPixel first{};
        for (int round = 0; round < 3; ++round)
        {
            SCOPED_TRACE(round);
            // Both drawings are 20 x 20; at its own size the toolkit hands out
            // the pixels it keeps itself.
            wxBitmap* bitmap = image->getBitmapForSize(20, 20, 1);
            ASSERT_NE(bitmap, nullptr);
            const SPixel pixel = pixelAt(bitmap->ConvertToImage(), 10, 10);
            // The nominal colour is met within a few levels because of 8-bit rounding; the
            // comparison between rounds below has no tolerance.
            if (round == 0)
            {
                first = pixel;
                EXPECT_NEAR(pixel.red, c.red, 5);
                EXPECT_NEAR(pixel.green, c.green, 5);
                EXPECT_NEAR(pixel.blue, c.blue, 5);
                EXPECT_NEAR(pixel.alpha, 128, 1);
            }
            EXPECT_EQ(pixel.red, first.red);
            EXPECT_EQ(pixel.green, first.green);
            EXPECT_EQ(pixel.blue, first.blue);
            EXPECT_EQ(pixel.alpha, first.alpha);
            // Aged out: the next request rasterises again.
            image->dropStaleSizedBitmaps(1, true);
        }
    }
}

// A repeated request must return the same pointer and also count as a new use. The first use is at
// frame 5, the second at frame 20, and the age is measured from the second.
TEST_F(WebImageSvgTest, SameSizeTwiceRasterisesOnceAndRefreshesTheFrame)
{
    auto image = loadSvg("two-boxes.svg");
    ASSERT_TRUE(image);
    wxBitmap* first = image->getBitmapForSize(64, 32, 5);
    EXPECT_EQ(image->getBitmapForSize(64, 32, 20), first);
    EXPECT_EQ(image->getSizedBitmapCount(), 1u);
    // At frame 30 the bitmap is 10 frames old and stays; at frame 31 it is 11 frames old and goes.
    // Measured from frame 5 it would already be 25 frames old here and be dropped.
    image->dropStaleSizedBitmaps(30, false);
    EXPECT_EQ(image->getSizedBitmapCount(), 1u);
    image->dropStaleSizedBitmaps(31, false);
    EXPECT_EQ(image->getSizedBitmapCount(), 0u);
}

// A refused size must not leave an entry behind either, which is why the count is checked after
// the three requests.
TEST_F(WebImageSvgTest, EmptyAndOverLargeSizesAnswerNull)
{
    auto image = loadSvg("two-boxes.svg");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getBitmapForSize(0, 10, 1), nullptr);
    EXPECT_EQ(image->getBitmapForSize(10, -1, 1), nullptr);
    EXPECT_EQ(image->getBitmapForSize(16385, 16385, 1), nullptr);
    EXPECT_EQ(image->getSizedBitmapCount(), 0u);
    // Before any setRequestedSize the requested size is 0 x 0.
    EXPECT_EQ(image->getBitmap(), nullptr);
}

// The size and frame set beforehand decide what getBitmap returns. It shares its bitmaps with
// getBitmapForSize, so the same size and frame lead to the same pointer.
TEST_F(WebImageSvgTest, GetBitmapDeliversTheRequestedSize)
{
    auto image = loadSvg("two-boxes.svg");
    ASSERT_TRUE(image);
    image->setRequestedSize(30, 15, 3);
    wxBitmap* bitmap = image->getBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 30);
    EXPECT_EQ(bitmap->GetHeight(), 15);
    EXPECT_EQ(image->getBitmapForSize(30, 15, 3), bitmap);
}

// Replacing the drawing has to empty the kept bitmaps, or a later request for 64 x 32 would still
// show the old picture. Width and height follow the new drawing at once.
TEST_F(WebImageSvgTest, SetSvgForgetsTheOldBitmaps)
{
    auto image = loadSvg("two-boxes.svg");
    ASSERT_TRUE(image);
    image->getBitmapForSize(64, 32, 1);
    image->setSVG(SvgDrawing::loadFile(wide(dataPath("viewbox-only.svg"))));
    EXPECT_EQ(image->getSizedBitmapCount(), 0u);
    EXPECT_EQ(image->getWidth(), 40);
    EXPECT_EQ(image->getHeight(), 30);
}

// Fractions are cut off, not rounded: 10.7 becomes 10, where rounding would give 11. The height of
// 5.2 becomes 5 either way, so the width is what tells the two apart.
TEST_F(WebImageSvgTest, SizeIsTruncated)
{
    const char text[] =
        "<svg xmlns='http://www.w3.org/2000/svg' width='10.7' height='5.2'><rect width='3' height='3'/></svg>";
    // The length is passed separately; the minus one leaves out the terminating null character of
    // the array.
    auto drawing = SvgDrawing::parse(text, sizeof(text) - 1);
    ASSERT_TRUE(drawing);
    auto image = RefPtr<WebImageWxWidgetsSVG>::adopt(
        new WebImageWxWidgetsSVG(wxImage(), stringw(u"t.svg"), false, false, std::move(drawing)));
    EXPECT_EQ(image->getWidth(), 10);
    EXPECT_EQ(image->getHeight(), 5);
}

// Each kind of bad input ends in an empty pointer: a file that holds no drawing, a missing file, a
// folder instead of a file, no text at all, and a drawing with neither width and height nor a
// viewBox to take a size from.
TEST_F(WebImageSvgTest, UnreadableFilesGiveNoDrawing)
{
    EXPECT_FALSE(SvgDrawing::loadFile(wide(dataPath("not-an-image.svg"))));
    EXPECT_FALSE(SvgDrawing::loadFile(wide(dataPath("does-not-exist.svg"))));
    EXPECT_FALSE(SvgDrawing::loadFile(wide(std::string(QF_TEST_DATA_DIR))));
    EXPECT_FALSE(SvgDrawing::parse(nullptr, 0));
    const char noSize[] = "<svg xmlns='http://www.w3.org/2000/svg'><rect width='3' height='3'/></svg>";
    EXPECT_FALSE(SvgDrawing::parse(noSize, sizeof(noSize) - 1));
}

// Both ways must agree on failure as well as on pixels. The cases therefore include an empty and
// an over-large size, text that is no drawing, a drawing without a size and an empty text, next to
// sizes with another aspect than the drawing's, such as 17 x 40.
TEST_F(WebImageSvgTest, RasterisingOnceDrawsWhatTheParsedDrawingDraws)
{
    const std::string noSize = "<svg xmlns='http://www.w3.org/2000/svg'><rect width='3' height='3'/></svg>";
    struct
    {
        std::string text;
        s32 width, height;
    } const cases[] = {
        {filetest::readText(dataPath("two-boxes.svg")), 64, 32},
        {filetest::readText(dataPath("two-boxes.svg")), 17, 40},
        {filetest::readText(dataPath("grey-half.svg")), 20, 20},
        {filetest::readText(dataPath("viewbox-only.svg")), 57, 31},
        {filetest::readText(dataPath("two-boxes.svg")), 0, 10},
        {filetest::readText(dataPath("two-boxes.svg")), 16385, 16385},
        {filetest::readText(dataPath("not-an-image.svg")), 16, 16},
        {noSize, 16, 16},
        {std::string(), 16, 16},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 60) + " at " + std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::unique_ptr<SvgDrawing> drawing = SvgDrawing::parse(c.text.data(), c.text.size());
        // Without a drawing an invalid bitmap stands in, so a failed parse can be compared with a
        // failed rasterizeOnce by IsOk alone.
        const wxBitmap parsed = drawing ? drawing->rasterize(c.width, c.height) : wxBitmap();
        const wxBitmap once = SvgDrawing::rasterizeOnce(c.text.data(), c.text.size(), c.width, c.height);
        ASSERT_EQ(once.IsOk(), parsed.IsOk());
        if (!parsed.IsOk())
            continue;
        const wxImage expected = parsed.ConvertToImage();
        const wxImage actual = once.ConvertToImage();
        // Equal sizes and an equal alpha channel are asserted first, because the memcmp calls
        // below read both buffers with the length of the expected one.
        ASSERT_EQ(actual.GetSize(), expected.GetSize());
        ASSERT_EQ(actual.HasAlpha(), expected.HasAlpha());
        const size_t pixels = static_cast<size_t>(expected.GetWidth()) * static_cast<size_t>(expected.GetHeight());
        // wxImage keeps three colour bytes per pixel and holds alpha in a separate plane of one
        // byte per pixel, hence the two comparisons with different lengths.
        EXPECT_EQ(std::memcmp(actual.GetData(), expected.GetData(), pixels * 3), 0);
        if (expected.HasAlpha())
        {
            EXPECT_EQ(std::memcmp(actual.GetAlpha(), expected.GetAlpha(), pixels), 0);
        }
    }
}

// The temporary folder holds just Drawing.SVG. If drawing.svg were found there, the name would
// have been matched without regard to case.
TEST_F(WebImageSvgTest, MixedCaseFileNameLoadsOnlyByItsOwnPath)
{
    filetest::TempFolder folder;
    std::filesystem::copy_file(dataPath("two-boxes.svg"), folder.path("Drawing.SVG"));
    EXPECT_TRUE(SvgDrawing::loadFile(folder.wide("Drawing.SVG")));
    EXPECT_FALSE(SvgDrawing::loadFile(folder.wide("drawing.svg")));
}

// The source has no wxImage pixels of its own, so the colours must be rasterised for the 20 x 10
// target. Blue then fills columns 0 to 9 and green columns 10 to 19; columns 2 and 17 lie well
// inside them.
TEST_F(WebImageSvgTest, BlitScaledRasterisesAnSvgSource)
{
    auto svg = loadSvg("two-boxes.svg");
    ASSERT_TRUE(svg);
    // The pixels are not cleared, so the blit has to write them for the checks below to hold.
    wxImage pixels(20, 10, false);
    pixels.SetAlpha();
    auto target = RefPtr<WebImageWxWidgets>::adopt(new WebImageWxWidgets(pixels, {}, true, false));
    target->blitScaled(0, 0, 20, 10, svg.get(), nullptr);
    u32 left = 0, right = 0;
    target->getPixel(2, 5, left);
    target->getPixel(17, 5, right);
    EXPECT_EQ(left, 0xFF0000FFu);
    EXPECT_EQ(right, 0xFF00FF00u);
}

namespace
{
// Drawings whose view the rasteriser maps in every way it knows.
const char* const PartDrawings[] = {
    // Stretched by default, with a view that starts off the origin.
    "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40' viewBox='-10 5 30 30'>"
    "<rect x='-10' y='5' width='15' height='30' fill='#0000ff'/><circle cx='10' cy='20' r='8' fill='#ff8800'/></svg>",
    "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40' viewBox='-10 5 30 30' "
    "preserveAspectRatio='xMidYMid meet'><rect x='-10' y='5' width='30' height='30' fill='#0000ff'/>"
    "<circle cx='10' cy='20' r='8' fill='#ff8800'/></svg>",
    "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40' viewBox='0 0 30 30' "
    "preserveAspectRatio='xMaxYMax slice'><rect width='30' height='30' fill='#00aa00'/>"
    "<circle cx='15' cy='25' r='6' fill='#aa0000'/></svg>",
    "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40' viewBox='0 0 30 30' preserveAspectRatio='xMax'>"
    "<rect width='30' height='30' fill='#00aa00'/></svg>",
    // No view: user units are pixels. Strokes, a path, a rotated group.
    "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40'>"
    "<circle cx='30' cy='20' r='15' fill='#cc0033' stroke='#003366' stroke-width='3'/>"
    "<path d='M0 0 L60 40' stroke='#00aa00' stroke-width='2'/>"
    "<g transform='rotate(20 30 20)'><rect x='10' y='10' width='40' height='20' fill='#008800' opacity='0.5'/></g>"
    "</svg>",
    // Units and a gradient.
    "<?xml version='1.0'?><!-- a comment --><svg xmlns='http://www.w3.org/2000/svg' width='20mm' height='10mm' "
    "viewBox='0 0 20 10'><defs><linearGradient id='g' x1='0' x2='1'><stop offset='0' stop-color='#ff0000'/>"
    "<stop offset='1' stop-color='#0000ff'/></linearGradient></defs><rect width='20' height='10' fill='url(#g)'/>"
    "</svg >",
};
} // namespace

// Each part is rasterised on its own and compared with the same rectangle cut from the whole
// picture. The first part ends at 157, 111 and lies inside; the second ends at 230, 170, exactly
// at the far corner.
TEST_F(WebImageSvgTest, APartLooksLikeTheSameAreaOfTheWhole)
{
    // A full size of another aspect than the drawings', parts inside and at the edge.
    const int fullWidth = 230, fullHeight = 170;
    const wxRect parts[] = {wxRect(37, 21, 120, 90), wxRect(150, 100, 80, 70)};
    for (const char* text : PartDrawings)
    {
        SCOPED_TRACE(text);
        const std::unique_ptr<SvgDrawing> drawing = SvgDrawing::parse(text, std::strlen(text));
        ASSERT_TRUE(drawing);
        ASSERT_TRUE(drawing->canRasterizeParts());
        const wxImage whole = drawing->rasterize(fullWidth, fullHeight).ConvertToImage();
        ASSERT_TRUE(whole.IsOk());
        for (const wxRect& area : parts)
        {
            const wxBitmap partBitmap =
                drawing->rasterizePart(fullWidth, fullHeight, area.x, area.y, area.width, area.height);
            ASSERT_TRUE(partBitmap.IsOk());
            const wxImage part = partBitmap.ConvertToImage();
            // The rasteriser steps along every edge in fixed point from the
            // row where the edge starts, and a part starts its edges at its
            // own top: a slanted edge may be covered up to a fifth of a pixel
            // differently. A part in the wrong place or at the wrong scale
            // differs by whole pixels. Colours are compared premultiplied, as
            // they are imprecise at a low alpha.
            const int tolerance = 51;
            // Differences are counted, so a misplaced part gives one failure instead of thousands.
            int differing = 0;
            for (int y = 0; y < area.height; ++y)
                for (int x = 0; x < area.width; ++x)
                {
                    const SPixel a = pixelAt(whole, area.x + x, area.y + y);
                    const SPixel b = pixelAt(part, x, y);
                    // Both sides are colour times alpha, hence the limit of 51 * 255 = 13005. At
                    // alpha 10, reds of 200 and 100 differ by just 1000 and pass; at alpha 255 the
                    // same reds differ by 25500 and count.
                    const auto near = [&a, &b](int first, int second)
                    { return std::abs(first * a.alpha - second * b.alpha) <= tolerance * 255; };
                    if (std::abs(a.alpha - b.alpha) > tolerance || !near(a.red, b.red) || !near(a.green, b.green) ||
                        !near(a.blue, b.blue))
                        ++differing;
                }
            EXPECT_EQ(differing, 0) << "part at " << area.x << "," << area.y;
        }
    }
}

// These drawings parse, but must refuse parts: a width in percent, a nested svg, a transform on
// the root, a root without content, a view of zero width, and a root that is not closed.
TEST_F(WebImageSvgTest, DrawingsThatDependOnTheirViewAreNotRasterisedInParts)
{
    const char* const texts[] = {
        "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40'><rect width='50%' height='10'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40'><svg width='10' height='10'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40' transform='scale(2)'><rect width='5' "
        "height='5'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40'/>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40' viewBox='0 0 0 10'><rect width='5' "
        "height='5'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40'><rect width='5' height='5'/>",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        const std::unique_ptr<SvgDrawing> drawing = SvgDrawing::parse(text, std::strlen(text));
        ASSERT_TRUE(drawing);
        EXPECT_FALSE(drawing->canRasterizeParts());
        // The requested part lies well inside 600 x 400, so the refusal comes from the drawing and
        // not from the rectangle.
        EXPECT_FALSE(drawing->rasterizePart(600, 400, 10, 10, 20, 20).IsOk());
        EXPECT_TRUE(drawing->rasterize(60, 40).IsOk()) << "whole pictures are still made";
    }
}

} // namespace webimagesvgtest
