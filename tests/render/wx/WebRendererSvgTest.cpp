#include "render/wx/WebImageWxWidgetsSVG.h"

#include "render/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace webrenderersvgtest
{
using kem::u32;
using kem::core::recti;
using kem::core::stringw;
using kem::render::WebImageWxWidgetsSVG;
using kem::render::WebRendererWxWidgets;
using namespace rendertest;

namespace
{
stringw dataFile(const char* name)
{
    return stringw((std::string(QF_TEST_DATA_DIR) + "/images/" + name).c_str());
}

class RendererSvg : public RendererTest
{
protected:
    // Loaded through the renderer's cache, so that frames age its bitmaps.
    WebImageWxWidgetsSVG* load(const char* name)
    {
        return dynamic_cast<WebImageWxWidgetsSVG*>(renderer->getImage(dataFile(name), true));
    }

    // Paints that leave the picture out, as when it is scrolled out of view.
    void idleFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            paint(4, 4, [](WebRendererWxWidgets&) {});
    }
};

// two-boxes.svg is 100 x 50: a blue square on the left, a green one on the right.
const u32 Blue = 0x0000ff;
const u32 Green = 0x00ff00;
} // namespace

TEST_P(RendererSvg, DrawnAtAnySizeCoversTheRectangleAskedFor)
{
    WebImageWxWidgetsSVG* svg = load("two-boxes.svg");
    ASSERT_NE(svg, nullptr);
    struct
    {
        const char* name;
        float zoom;
        bool scaled;
        // Where the picture must land on the target.
        int x1, y1, x2, y2;
    } const cases[] = {
        // Document (10,10)-(110,60) at zoom 2.
        {"drawImage at zoom 2", 2.0f, false, 20, 20, 220, 120},
        {"drawImageScaled into 300 x 150", 1.0f, true, 0, 0, 300, 150},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxImage image = paint(
            c.x2 + 20, c.y2 + 20,
            [&](auto& r)
            {
                if (c.scaled)
                    r.drawImageScaled(recti(0, 0, 300, 150), svg);
                else
                    r.drawImage(10, 10, svg);
            },
            c.zoom);
        const int middle = (c.x1 + c.x2) / 2;
        const int halfway = (c.y1 + c.y2) / 2;
        const auto expectColour = [&image](int x, int y, u32 colour)
        { EXPECT_TRUE(isNear(image, x, y, colour)) << x << "," << y << ": " << std::hex << rgb(image, x, y); };
        expectColour(c.x1 + 2, c.y1 + 2, Blue);
        expectColour(middle - 3, c.y2 - 3, Blue);
        expectColour(middle + 3, c.y1 + 2, Green);
        expectColour(c.x2 - 3, c.y2 - 3, Green);
        EXPECT_TRUE(c.x1 == 0 || isWhite(image, c.x1 - 2, halfway));
        EXPECT_TRUE(isWhite(image, c.x2 + 2, halfway));
        EXPECT_TRUE(isWhite(image, middle, c.y2 + 2));
    }
}

TEST_P(RendererSvg, TranslucentColoursStayWhenASizeIsRasterisedAgain)
{
    struct
    {
        const char* file;
        u32 overWhite;
    } const cases[] = {{"half-red.svg", 0xff7f7f}, {"grey-half.svg", 0xb1b1b1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        WebImageWxWidgetsSVG* svg = load(c.file);
        ASSERT_NE(svg, nullptr);
        // Both pictures are 20 x 20.
        const auto draw = [&](auto& r) { r.drawImageScaled(recti(0, 0, 20, 20), svg); };
        const wxImage first = paint(20, 20, draw);
        idleFrames(11);
        ASSERT_EQ(svg->getSizedBitmapCount(), 0u) << "the bitmap of that size aged out";
        const wxImage second = paint(20, 20, draw);
        EXPECT_TRUE(isNear(first, 10, 10, c.overWhite, 3)) << std::hex << rgb(first, 10, 10);
        EXPECT_EQ(rgb(second, 10, 10), rgb(first, 10, 10)) << std::hex << rgb(second, 10, 10);
    }
}

TEST_P(RendererSvg, ASizeThatAgedOutLeavesNoCopyBehind)
{
    WebImageWxWidgetsSVG* svg = load("two-boxes.svg");
    ASSERT_NE(svg, nullptr);
    const auto draw = [&](auto& r) { r.drawImageScaled(recti(0, 0, 1600, 800), svg); };
    // Once, so that whatever the toolkit sets up on first use is there.
    paint(16, 16, [&](auto& r) { r.drawImageScaled(recti(0, 0, 16, 8), svg); });
    idleFrames(11);
    const std::size_t before = heapInUse();
    {
        const wxImage image = paint(1600, 800, draw);
        EXPECT_TRUE(isNear(image, 1590, 790, Green));
    }
    idleFrames(11);
    ASSERT_EQ(svg->getSizedBitmapCount(), 0u);
    // The picture was 5 MB.
    EXPECT_LT(heapInUse(), before + (1u << 20)) << "bytes still held: " << heapInUse() - before;
}

TEST_P(RendererSvg, DrawnFarLargerThanAnyBitmapShowsItsVisiblePart)
{
    WebImageWxWidgetsSVG* svg = load("two-boxes.svg");
    ASSERT_NE(svg, nullptr);
    // 40000 x 20000 is beyond any bitmap the program makes; the boxes meet at
    // x = 20000, which the scroll puts at x = 100 of the target.
    const wxImage image = paint(
        200, 100, [&](auto& r) { r.drawImageScaled(recti(0, 0, 40000, 20000), svg); }, 1.0f, 19900, 9000);
    EXPECT_TRUE(isNear(image, 1, 1, Blue)) << std::hex << rgb(image, 1, 1);
    EXPECT_TRUE(isNear(image, 98, 98, Blue)) << std::hex << rgb(image, 98, 98);
    EXPECT_TRUE(isNear(image, 102, 1, Green)) << std::hex << rgb(image, 102, 1);
    EXPECT_TRUE(isNear(image, 198, 98, Green)) << std::hex << rgb(image, 198, 98);
}

TEST_P(RendererSvg, DrawnLargeKeepsAboutTheVisiblePartOnly)
{
    WebImageWxWidgetsSVG* svg = load("two-boxes.svg");
    ASSERT_NE(svg, nullptr);
    paint(16, 16, [&](auto& r) { r.drawImageScaled(recti(0, 0, 16, 8), svg); });
    idleFrames(11);
    const std::size_t before = heapInUse();
    // The whole picture would be 16000 x 8000 (512 MB); 200 x 100 of it show,
    // the boxes meeting in the middle.
    const wxImage image = paint(
        200, 100, [&](auto& r) { r.drawImageScaled(recti(0, 0, 16000, 8000), svg); }, 1.0f, 7900, 3950);
    EXPECT_TRUE(isNear(image, 98, 50, Blue)) << std::hex << rgb(image, 98, 50);
    EXPECT_TRUE(isNear(image, 102, 50, Green)) << std::hex << rgb(image, 102, 50);
    EXPECT_EQ(svg->getSizedBitmapCount(), 1u);
    EXPECT_LT(heapInUse(), before + (8u << 20)) << "bytes held: " << heapInUse() - before;
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, RendererSvg, ::testing::Values(Kind::DeviceContext, Kind::GraphicsContext),
                         kindName);

} // namespace webrenderersvgtest
