/*
 * Draws known shapes, texts and images through the wxWidgets renderers and checks the resulting
 * pixels against expected colours, against the toolkit's own strokes, or against a second picture
 * drawn another way. A drawing is made while a scoped target or scoped begin is alive, and its
 * picture is read once that scope has ended. The RendererDrawing tests run once per renderer kind;
 * the fixtures and tests after them cover what only one kind does. Where pixels cannot tell which
 * path a drawing took, counters kept by the renderer or the image are checked as well, and these
 * add up over the life of their object.
 */
#include "render/wx/WebRendererWxWidgets.h"

#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "render/wx/WebImageWxWidgets.h"
#include "render/wx/WholePixelCairoContext.h"
#include "support/FileTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace webrendererdrawingtest
{
using kem::RefPtr;
using kem::s32;
using kem::u32;
using kem::core::position2df;
using kem::core::position2di;
using kem::core::recti;
using kem::core::stringw;
using kem::render::ScopedRenderBegin;
using kem::render::ScopedRenderTarget;
using kem::render::WebImage;
using kem::render::WebImageWxWidgets;
using kem::render::WebRendererWxWidgets;
using kem::render::WebRendererWxWidgetsGraphicsContext;
using namespace rendertest;

namespace
{
// Base of the tests that must hold for both renderer kinds. The kind is the test parameter, so a
// test whose result depends on it compares GetParam() with the kind instead of having two
// versions.
class RendererDrawing : public RendererTest
{
protected:
    // A cached-out solid image of w x h in one colour (display bitmap built).
    RefPtr<WebImage> solidImage(int w, int h, u32 argb)
    {
        auto image = RefPtr<WebImage>::adopt(renderer->createImage(stringw(), w, h, false, true, false, false));
        // Pixel writes in these tests stand between beginPixelWrite and endPixelWrite, and the
        // image is drawn only after the end call.
        image->beginPixelWrite();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image->setPixel(x, y, argb);
        image->endPixelWrite();
        return image;
    }
};

// A picture of every shade, for outlines blended over it.
wxImage shadedBackground(int width, int height)
{
    wxImage background(width, height);
    // The mask wraps each channel at 256: pixel (40, 10) gets red 290 & 255 = 34, green 50 and
    // blue 400 & 255 = 144. Neighbouring pixels differ, so a blend that is misplaced, left out or
    // done twice shows in the comparison.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            background.SetRGB(x, y, (x * 7 + y) & 0xff, (y * 5) & 0xff, (x * y) & 0xff);
    return background;
}

// What draw(dc) gives on a memory context over a copy of background.
template <typename Draw>
wxImage drawnOver(const wxImage& background, Draw&& draw)
{
    // The bitmap is a fresh copy for each call, so two drawings compared with each other start
    // from the same pixels. At 24 bits it has no alpha, so translucent colours must be blended
    // into the background.
    wxBitmap bitmap(background, 24);
    {
        // The block ends the memory context before the bitmap is read. While the context lives it
        // holds the bitmap, and what is drawn through it need not have arrived there yet.
        wxMemoryDC dc(bitmap);
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

// How many pixels the toolkit's strokes changed over background, and how
// many of what was drawn differ from them.
struct SStrokeComparison
{
    // Guards the other count: if neither side drew anything, differing would be 0 as well, so the
    // tests also ask for a minimum of inked pixels.
    int inked = 0;
    int differing = 0;
};
// The loops take their size from background, so stroked and drawn must be at least as large. The
// images made by drawnOver from the same background are.
SStrokeComparison compareWithStrokes(const wxImage& background, const wxImage& stroked, const wxImage& drawn)
{
    SStrokeComparison compared;
    for (int y = 0; y < background.GetHeight(); ++y)
        for (int x = 0; x < background.GetWidth(); ++x)
        {
            compared.inked += rgb(stroked, x, y) != rgb(background, x, y) ? 1 : 0;
            compared.differing += rgb(drawn, x, y) != rgb(stroked, x, y) ? 1 : 0;
        }
    return compared;
}

// Colours carry alpha in the top byte, while the pixel checks compare the lower three bytes only:
// Red is looked for as 0xff0000.
const u32 Red = 0xffff0000;
const u32 Blue = 0xff0000ff;
const u32 Black = 0xff000000;
} // namespace

TEST_P(RendererDrawing, FillRectFillsInsideAndDrawsItsOutline)
{
    const wxImage image = paint(60, 60, [](auto& r) { r.fillRect(recti(10, 10, 50, 50), Red, 1, Blue, false, false); });
    EXPECT_TRUE(isNear(image, 30, 30, 0xff0000));
    // Column 10 is the left edge of the outline. The wide tolerance of 80 leaves room for a one
    // pixel line that anti-aliasing mixes with its neighbours.
    EXPECT_TRUE(isNear(image, 10, 30, 0x0000ff, 80));
    EXPECT_TRUE(isWhite(image, 5, 5));
    EXPECT_TRUE(isWhite(image, 55, 55));
}

TEST_P(RendererDrawing, LineCoversItsPathOnly)
{
    const wxImage image = paint(100, 40, [](auto& r) { r.drawLine(10, 20, 90, 20, Black, 3, false, false); });
    // The low byte is blue, 0xff on white paper and 0 under solid black. Staying below 0x40 proves
    // ink while still allowing a slightly softened line.
    EXPECT_LT(rgb(image, 50, 20) & 0xff, 0x40u);
    EXPECT_TRUE(isWhite(image, 50, 30));
    // The line starts at x = 10, so a dot at x = 5 would mean a cap reaching far past the end
    // point.
    EXPECT_TRUE(isWhite(image, 5, 20));
}

TEST_P(RendererDrawing, ZeroWidthLineDrawsNothing)
{
    const wxImage image = paint(40, 40,
                                [](auto& r)
                                {
                                    // Width 0 has to mean no stroke at all; pens of width 0 are
                                    // one pixel hairlines in some toolkits, so the value cannot
                                    // simply be handed on.
                                    r.drawLine(0, 20, 40, 20, Black, 0, false, false);
                                    r.drawRectOutline(recti(5, 5, 35, 35), Black, 0, false, false);
                                });
    EXPECT_EQ(countInked(image, 0, 0, 40, 40), 0);
}

TEST_P(RendererDrawing, PolygonIsFilledWithTheOddEvenRule)
{
    // The outer square, then the inner one: the inner one is a hole.
    const auto points =
        polygon({{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}, {30, 30}, {70, 30}, {70, 70}, {30, 70}, {30, 30}});
    // From (50, 50) a ray to the right crosses x = 70 and x = 90, two edges, so the point is
    // outside; from (20, 50) it crosses 30, 70 and 90, so that one is inside. Both squares run the
    // same way round, so a winding rule would fill the hole. The joining line between (10, 10) and
    // (30, 30) is walked there and back and encloses nothing.
    const wxImage image = paint(
        100, 100, [&](auto& r) { r.drawPolygon(points, true, Red, 0, Black, false, false, 0, 0, nullptr, false); });
    EXPECT_TRUE(isNear(image, 20, 50, 0xff0000));
    EXPECT_TRUE(isNear(image, 80, 50, 0xff0000));
    EXPECT_TRUE(isWhite(image, 50, 50));
    EXPECT_TRUE(isWhite(image, 95, 95));
}

TEST_P(RendererDrawing, PolygonOffsetMovesTheWholeShape)
{
    // These are the points of original with 5 added to both coordinates, so drawing original with
    // offset 5, 5 must give the same picture, outline included.
    const auto moved = polygon({{15, 15}, {45, 15}, {30, 45}});
    const auto original = polygon({{10, 10}, {40, 10}, {25, 40}});
    const wxImage expected =
        paint(60, 60, [&](auto& r) { r.drawPolygon(moved, true, Red, 1, Black, false, false, 0, 0, nullptr, false); });
    const wxImage withOffset = paint(
        60, 60, [&](auto& r) { r.drawPolygon(original, true, Red, 1, Black, false, false, 5, 5, nullptr, false); });
    // ASSERT instead of EXPECT stops at the first pixel that differs; a shape that is off by one
    // would otherwise report a long list of them.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(rgb(expected, x, y), rgb(withOffset, x, y)) << x << "," << y;
}

TEST_P(RendererDrawing, GradientRectRunsFromTheFirstToTheSecondColour)
{
    const wxImage vertical =
        paint(100, 100, [](auto& r) { r.drawGradientRect(recti(0, 0, 100, 100), Red, Blue, true); });
    // The centre of row 1 is 1.5 percent of the way down, about 4 of 255 levels away from pure
    // red, so a tolerance of 12 accepts the gradient but not a swapped or shortened one.
    EXPECT_TRUE(isNear(vertical, 50, 1, 0xff0000, 12));
    EXPECT_TRUE(isNear(vertical, 50, 98, 0x0000ff, 12));
    const wxImage horizontal =
        paint(100, 100, [](auto& r) { r.drawGradientRect(recti(0, 0, 100, 100), Red, Blue, false); });
    EXPECT_TRUE(isNear(horizontal, 1, 50, 0xff0000, 12));
    EXPECT_TRUE(isNear(horizontal, 98, 50, 0x0000ff, 12));
}

TEST_P(RendererDrawing, ClipToPolygonKeepsDrawingInside)
{
    const auto triangle = polygon({{0, 0}, {100, 0}, {0, 100}});
    const wxImage image = paint(100, 100,
                                [&](auto& r)
                                {
                                    r.setClipPolygon(triangle);
                                    r.fillRect(recti(0, 0, 100, 100), Red, 0, Black, false, false);
                                    r.resetClip();
                                });
    // The slanted side is the line x + y = 100: (20, 20) adds up to 40 and lies inside the
    // triangle, (80, 80) adds up to 160 and lies outside.
    EXPECT_TRUE(isNear(image, 20, 20, 0xff0000));
    EXPECT_TRUE(isWhite(image, 80, 80));
}

TEST_P(RendererDrawing, ClipOutsidePolygonKeepsDrawingOutside)
{
    const auto triangle = polygon({{0, 0}, {100, 0}, {0, 100}});
    const wxImage image = paint(100, 100,
                                [&](auto& r)
                                {
                                    // The same triangle and the same fill as in the test before,
                                    // with the expected colours of the two sample points
                                    // exchanged.
                                    r.setClipOutsidePolygon(triangle);
                                    r.fillRect(recti(0, 0, 100, 100), Red, 0, Black, false, false);
                                    r.resetClip();
                                });
    EXPECT_TRUE(isWhite(image, 20, 20));
    EXPECT_TRUE(isNear(image, 80, 80, 0xff0000));
}

TEST_P(RendererDrawing, ClipRectAndResetClip)
{
    const wxImage image = paint(100, 100,
                                [](auto& r)
                                {
                                    r.setClipRect(recti(10, 10, 30, 30));
                                    r.fillRect(recti(0, 0, 100, 100), Red, 0, Black, false, false);
                                    // Without this reset the blue rectangle, which lies wholly
                                    // outside 10..30, would be lost, and the check at (75, 75)
                                    // would fail.
                                    r.resetClip();
                                    r.fillRect(recti(60, 60, 90, 90), Blue, 0, Black, false, false);
                                });
    EXPECT_TRUE(isNear(image, 20, 20, 0xff0000));
    EXPECT_TRUE(isWhite(image, 40, 40));
    EXPECT_TRUE(isNear(image, 75, 75, 0x0000ff));
}

TEST_P(RendererDrawing, TextClippedToABoxShowsWhatTheClipOnTheContextShows)
{
    // A clip asked for alone reaches the context only where a text needs
    // it; under a clip already in force it reaches the context at once. Both
    // must give the same pixels, for a text that fits and one that does not.
    const auto style = dejaVu(14);
    struct SCase
    {
        const char* name;
        recti box;
    };
    // The text starts at (10, 10). A box ending at x = 40 or at y = 14 cuts it on the right or
    // below, one starting at (14, 13) cuts its first columns and rows, and one at 300 lies outside
    // the 160 x 50 target altogether.
    const SCase cases[] = {
        {"fits", {4, 4, 150, 40}},
        {"overflows right", {4, 4, 40, 40}},
        {"overflows below", {4, 4, 150, 14}},
        {"overflows left and above", {14, 13, 150, 40}},
        {"misses the target", {300, 300, 320, 320}},
    };
    for (const SCase& c : cases)
    {
        const auto draw = [&](auto& r, bool clipInForce)
        {
            // This clip covers the whole target and so cuts nothing by itself. It only makes sure
            // that a clip is in force when the box is set.
            if (clipInForce)
                r.setClipRect(recti(0, 0, 160, 50));
            r.setClipRect(c.box);
            r.drawText(10, 10, style, stringw(u"Clipped jig"));
            r.resetClip();
            // Drawn after the reset, so it shows whether either way of clipping leaves something
            // behind on the context.
            r.drawText(10, 30, style, stringw(u"after"));
        };
        const wxImage lazily = paint(160, 50, [&](auto& r) { draw(r, false); });
        const wxImage atOnce = paint(160, 50, [&](auto& r) { draw(r, true); });
        // The second text must be there in every case. In the one that misses the target it is the
        // only ink, and without this check two empty pictures would count as equal.
        EXPECT_GT(countInked(lazily, 0, 28, 160, 50), 20) << c.name;
        int differing = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 160; ++x)
                differing += rgb(lazily, x, y) != rgb(atOnce, x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << c.name;
    }
}

TEST_P(RendererDrawing, DrawingLimitedToAnAreaSkipsWhatLiesOutsideAndNoClipLeavesIt)
{
    const auto triangle = polygon({{0, 0}, {100, 0}, {0, 100}});
    const wxImage image = paint(100, 100,
                                [&triangle](auto& r)
                                {
                                    // The limit stays in force below every clip set later. A clip
                                    // can narrow it, and taking the clip off goes back to the
                                    // limit, not to the whole target.
                                    r.limitToArea(recti(20, 20, 60, 60));
                                    // This rectangle starts at x = 70, right of the limit's edge
                                    // at 60, though it is well inside the 100 x 100 target; the
                                    // next one ends at 15, left of 20. The third overlaps the
                                    // limit from 50 to 60 and so counts as visible.
                                    EXPECT_FALSE(r.isRectVisible(recti(70, 10, 90, 90)));
                                    EXPECT_FALSE(r.isRectVisible(recti(0, 0, 15, 100)));
                                    EXPECT_TRUE(r.isRectVisible(recti(50, 50, 90, 90)));
                                    // Clip and limit together leave columns 20..60 and rows 20..40
                                    // for the red fill, although both the clip and the fill span
                                    // the full width.
                                    r.setClipRect(recti(0, 0, 100, 40));
                                    r.fillRect(recti(0, 0, 100, 100), Red, 0, Black, false, false);
                                    r.resetClip();
                                    r.fillRect(recti(0, 45, 100, 50), Blue, 0, Black, false, false);
                                    r.setClipPolygon(triangle);
                                    // Setting and removing a polygon clip must bring the limit
                                    // back too. The line drawn next runs from 0 to 100 and would
                                    // ink columns outside 20..60 otherwise.
                                    r.resetClip();
                                    r.drawLine(0, 55, 100, 55, Black, 3, false, false);
                                });
    EXPECT_TRUE(isNear(image, 30, 30, 0xff0000));
    EXPECT_TRUE(isNear(image, 30, 47, 0x0000ff));
    EXPECT_TRUE(isNear(image, 30, 55, 0x000000));
    // These four counts take the strips above, below, left and right of the limited area, so ink
    // that leaves it on whichever side is found.
    EXPECT_EQ(countInked(image, 0, 0, 100, 20), 0);
    EXPECT_EQ(countInked(image, 0, 60, 100, 100), 0);
    EXPECT_EQ(countInked(image, 0, 0, 20, 100), 0);
    EXPECT_EQ(countInked(image, 60, 0, 100, 100), 0);

    // The limit lasts for one target.
    const wxImage next =
        paint(100, 100, [](auto& r) { r.fillRect(recti(0, 0, 100, 100), Red, 0, Black, false, false); });
    EXPECT_TRUE(isNear(next, 5, 5, 0xff0000));
    EXPECT_TRUE(isNear(next, 95, 95, 0xff0000));
}

TEST_P(RendererDrawing, AnOutlineCutAtTheTargetsEdgeKeepsItsDotsWhereTheWholeOutlineHasThem)
{
    // Far taller than the target, so that it is cut above and below: scrolled
    // by any amount, the rows both pictures show are the same.
    struct SPen
    {
        s32 width;
        bool dotted;
        bool dashed;
    };
    for (const SPen pen : {SPen{1, true, false}, SPen{2, true, false}, SPen{3, false, true}})
    {
        const auto draw = [pen](auto& r)
        {
            // The outline begins 400 rows above the target. If its dots were counted from the
            // target's edge instead of from the outline's own corner, they would move along with
            // the scroll.
            r.drawRectOutline(recti(10, -400, 80, 500), Black, pen.width, pen.dotted, pen.dashed);
            // The outline of a filled rectangle takes another call, so it is checked beside the
            // plain one, in columns that do not overlap it.
            r.fillRect(recti(90, -300, 95, 600), Red, pen.width, Blue, pen.dotted, pen.dashed);
        };
        const wxImage top = paint(100, 100, draw);
        // All three amounts are odd, so dots alternating every pixel would be out of step if the
        // pattern restarted at the target's edge.
        for (const int scroll : {1, 7, 37})
        {
            const wxImage scrolled = paint(100, 100, draw, 1.0f, 0, scroll);
            int differing = 0;
            // Row y of the scrolled picture shows the document row that top has at y + scroll. For
            // a scroll of 37 the rows 0 to 62 are compared with the rows 37 to 99.
            for (int y = 0; y + scroll < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    differing += rgb(scrolled, x, y) != rgb(top, x, y + scroll) ? 1 : 0;
            EXPECT_EQ(differing, 0) << "width " << pen.width << (pen.dotted ? " dotted" : " dashed") << ", scrolled by "
                                    << scroll;
        }
    }
}

TEST_P(RendererDrawing, DottedAndDashedOutlinesLookAsTheToolkitStrokesThem)
{
    // Outlines of many sizes, some overlapping, over a background of every
    // shade, drawn by the renderer and stroked by the toolkit itself. The
    // renderer lays the stroke's coverage through a mask; the toolkit's
    // stroke and its masking round a blend of the two colours apart in a
    // few pixels, by one level.
    struct SPen
    {
        s32 width;
        bool dotted;
        wxPenStyle style;
    };
    const SPen pens[] = {{1, true, wxPENSTYLE_DOT}, {2, true, wxPENSTYLE_DOT}, {1, false, wxPENSTYLE_SHORT_DASH}};
    // The first outline comes twice, to have the same pixels blended again, and two later ones of
    // the same 115 x 70 size overlap each other. The others are very small (1 x 1, 2 x 3), one
    // pixel high or wide, or large.
    const recti outlines[] = {{10, 10, 125, 80}, {10, 10, 125, 80}, {130, 12, 131, 13}, {140, 15, 142, 18},
                              {150, 20, 217, 21}, {12, 90, 13, 190}, {30, 95, 145, 165}, {60, 120, 175, 190},
                              {181, 31, 250, 197}};
    // The last colour has alpha 0x80, so the picture also depends on how often a pixel is covered,
    // not just on whether it is.
    const u32 colours[] = {0xff7f7f7f, 0xff203040, 0x80ff8000};
    const wxImage background = shadedBackground(260, 200);
    const auto picture = [&background](auto&& draw) { return drawnOver(background, draw); };
    // Gives one channel: shift 0 is blue, 8 green, 16 red. The result is a signed int because two
    // levels are subtracted from each other, which would wrap around below zero in u32.
    const auto level = [](u32 rgb, int shift) { return int((rgb >> shift) & 0xff); };
    for (const SPen& pen : pens)
        for (const u32 colour : colours)
        {
            const wxImage drawn = picture(
                [&](wxMemoryDC& dc)
                {
                    // The target ends with the lambda, while the memory context is still alive;
                    // whatever the renderer finishes on detaching still reaches the bitmap.
                    ScopedRenderTarget target(renderer.get(), &dc, 1.0f, 1.0f, 260, 200);
                    for (const recti& outline : outlines)
                        renderer->drawRectOutline(outline, colour, pen.width, pen.dotted, !pen.dotted);
                });
            const wxImage stroked = picture(
                [&](wxMemoryDC& dc)
                {
                    dc.SetPen(wxPen(WebRendererWxWidgets::colourFromARGB(colour), pen.width, pen.style));
                    // DrawRectangle fills with the current brush and strokes with the current pen.
                    // The transparent brush leaves the stroke alone, which is what drawRectOutline
                    // is compared with.
                    dc.SetBrush(*wxTRANSPARENT_BRUSH);
                    for (const recti& outline : outlines)
                        dc.DrawRectangle(outline.x1, outline.y1, outline.getWidth(), outline.getHeight());
                });
            int inked = 0;
            int differing = 0;
            // The largest distance found in one channel. compareWithStrokes only counts pixels
            // that differ, which is not enough here, as a few may be off by one level.
            int furthest = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 260; ++x)
                {
                    const u32 was = rgb(background, x, y);
                    const u32 expected = rgb(stroked, x, y);
                    const u32 got = rgb(drawn, x, y);
                    inked += expected != was ? 1 : 0;
                    differing += got != expected ? 1 : 0;
                    for (const int shift : {0, 8, 16})
                        furthest = std::max(furthest, std::abs(level(got, shift) - level(expected, shift)));
                }
            const std::string drawnWith = "width " + std::to_string(pen.width) + (pen.dotted ? " dotted" : " dashed");
            EXPECT_GT(inked, 100) << drawnWith;
            EXPECT_LE(furthest, 1) << drawnWith << " in " << std::hex << colour;
            // Fewer than one inked pixel in a hundred may differ: with 2000 inked, 19 pass and 20
            // do not.
            EXPECT_LT(differing * 100, inked) << drawnWith << " in " << std::hex << colour;
        }
    // Through masks, one per pen and size (six sizes), whatever the colour.
    EXPECT_EQ(renderer->getOutlineStampsMade(), 3 * 6);
}

TEST_P(RendererDrawing, SolidOutlinesLookAsTheToolkitStrokesThemOneByOne)
{
    // Grids of outlines as tables draw them, cells apart, touching, sharing
    // an edge and drawn twice, some of them under a clip, over a background
    // of every shade: the renderer fills those one pixel wide together, and
    // every pixel must be what the toolkit's strokes one by one give.
    std::vector<recti> grid;
    // A gap of 3 leaves cells apart, 0 makes them touch and -1 makes them share an edge: the first
    // cell then covers x 5 to 28 and the second starts at 28. In a translucent colour the shared
    // pixels are blended twice by single strokes, so filling them once would show.
    for (const s32 gap : {3, 0, -1})
        for (s32 row = 0; row < 4; ++row)
            for (s32 column = 0; column < 6; ++column)
            {
                const s32 x = 5 + column * (24 + gap);
                // The three grids start at y = 245, 65 and 5 for the gaps 3, 0 and -1. The last
                // rows of the first grid reach beyond the 280 pixel high bitmap, so outlines cut
                // by its edge are covered too.
                const s32 y = 5 + (gap + 1) * 60 + row * (12 + gap);
                grid.emplace_back(x, y, x + 24, y + 12);
            }
    // The same outline again, not next to its first drawing but after all the others, so the
    // repeat must be recognised across the whole batch.
    grid.push_back(grid.front());
    // One pixel square, and below it one pixel high: neither has an inside, so they cannot be
    // drawn as four separate edges around one.
    grid.emplace_back(200, 10, 201, 11);
    grid.emplace_back(200, 20, 240, 21);
    const recti clip(40, 30, 120, 150);
    const u32 colours[] = {0xff8c8c8c, 0x80ff8000};
    const wxImage background = shadedBackground(260, 280);
    const auto picture = [&background](auto&& draw) { return drawnOver(background, draw); };
    for (const s32 width : {1, 2, 3})
        for (const u32 colour : colours)
        {
            // Flips red, green and blue and keeps the alpha: 0x80ff8000 becomes 0x80007fff. The
            // second pass thus differs clearly from the first and is blended just as strongly.
            const u32 other = colour ^ 0x00ffffff;
            const wxImage drawn = picture(
                [&](wxMemoryDC& dc)
                {
                    ScopedRenderTarget target(renderer.get(), &dc, 1.0f, 1.0f, 260, 280);
                    for (const recti& outline : grid)
                        renderer->drawRectOutline(outline, colour, width, false, false);
                    // The clip applies to what is drawn from here on. Outlines of the first pass
                    // that are still waiting to be filled must not be cut by it.
                    renderer->setClipRect(clip);
                    // Shifted by (2, 1), these outlines cross those of the first pass. In the
                    // translucent colour the crossing points also depend on the order of the two
                    // passes.
                    for (const recti& outline : grid)
                        renderer->drawRectOutline(recti(outline.x1 + 2, outline.y1 + 1, outline.x2 + 2, outline.y2 + 1),
                                                  other, width, false, false);
                    renderer->resetClip();
                    // Another width straight after a batch of thinner outlines has to come out on
                    // top of them. The cell lies at (86, 245), below the clip's end at 150, so it
                    // also shows that the clip is gone.
                    renderer->drawRectOutline(grid[3], other, width + 1, false, false);
                });
            const wxImage stroked = picture(
                [&](wxMemoryDC& dc)
                {
                    // Makes the same picture with the toolkit alone, pass by pass in the order
                    // used above: full grid, shifted grid under the clip, one thicker cell. The
                    // steps of both lambdas must be changed together.
                    const auto strokeAll = [&dc](const std::vector<recti>& outlines, u32 argb, s32 penWidth,
                                                 position2di shift)
                    {
                        dc.SetPen(wxPen(WebRendererWxWidgets::colourFromARGB(argb), penWidth, wxPENSTYLE_SOLID));
                        dc.SetBrush(*wxTRANSPARENT_BRUSH);
                        for (const recti& outline : outlines)
                            dc.DrawRectangle(outline.x1 + shift.X, outline.y1 + shift.Y, outline.getWidth(),
                                             outline.getHeight());
                    };
                    strokeAll(grid, colour, width, position2di(0, 0));
                    // wxRect takes a width and a height where recti holds the opposite corner, so
                    // the clip is converted: (40, 30) with a size of 80 x 120.
                    dc.SetClippingRegion(wxRect(clip.x1, clip.y1, clip.getWidth(), clip.getHeight()));
                    strokeAll(grid, other, width, position2di(2, 1));
                    dc.DestroyClippingRegion();
                    strokeAll({grid[3]}, other, width + 1, position2di(0, 0));
                });
            const SStrokeComparison compared = compareWithStrokes(background, stroked, drawn);
            EXPECT_GT(compared.inked, 1000) << "width " << width;
            EXPECT_EQ(compared.differing, 0) << "width " << width << " in " << std::hex << colour;
        }
    // The one-pixel grids went through the fills (every outline but the two
    // too thin to have an inside), once per colour, written straight into
    // the bitmap's pixels.
    const u32 gridOutlines = static_cast<u32>(grid.size()) - 2;
    EXPECT_EQ(renderer->getSolidOutlinesFilled(), 2 * 2 * gridOutlines);
    // Equal to the number filled, so not one of them was left to Cairo. The test with a clip
    // between pixels expects 0 here.
    EXPECT_EQ(renderer->getSolidOutlinesWritten(), 2 * 2 * gridOutlines);
}

TEST_P(RendererDrawing, AClearLooksAsTheToolkitClearsInsideTheClipAlone)
{
    // The page's clear over a background of every shade, whole, under a
    // clip and limited to an area, in an opaque colour (which the renderer
    // writes into the pixels itself) and a translucent one: every pixel must
    // be what the toolkit's own clear under the same clip gives.
    struct SCase
    {
        const char* name;
        u32 colour;
        recti clip;
        // Chooses between limitToArea and setClipRect for the same rectangle. For a clear both
        // must have the effect of a plain clipping region.
        bool limit;
    };
    const SCase cases[] = {
        {"whole view", 0xff3c78b4, recti(), false},
        {"white under a clip", 0xffffffff, recti(17, 9, 151, 83), false},
        {"limited to an area", 0xff102030, recti(3, 40, 90, 118), true},
        {"clip beyond the view", 0xffa0a0a0, recti(-20, -5, 500, 60), false},
        {"translucent", 0x80ff8000, recti(30, 20, 100, 90), false},
    };
    const wxImage background = shadedBackground(180, 120);
    for (const SCase& c : cases)
    {
        // An empty recti stands for no clip at all, so a case cannot ask for clearing under an
        // empty clip.
        const bool clipped = c.clip != recti();
        const wxImage drawn = drawnOver(background,
                                        [&](wxMemoryDC& dc)
                                        {
                                            ScopedRenderTarget target(renderer.get(), &dc, 1.0f, 1.0f, 180, 120);
                                            if (c.limit)
                                                renderer->limitToArea(c.clip);
                                            else if (clipped)
                                                renderer->setClipRect(c.clip);
                                            // Clears last, with the clip or limit already set: the
                                            // call takes no rectangle of its own.
                                            renderer->clear(c.colour);
                                        });
        const wxImage cleared =
            drawnOver(background,
                      [&](wxMemoryDC& dc)
                      {
                          if (clipped)
                              dc.SetClippingRegion(wxRect(c.clip.x1, c.clip.y1, c.clip.getWidth(), c.clip.getHeight()));
                          // Clear paints with the background brush and keeps to the clipping
                          // region, so both have to be set before it.
                          dc.SetBackground(wxBrush(WebRendererWxWidgets::colourFromARGB(c.colour)));
                          dc.Clear();
                      });
        const SStrokeComparison compared = compareWithStrokes(background, cleared, drawn);
        // The smallest area is that of the translucent case, 70 x 70 = 4900 pixels. 2000 therefore
        // leaves room for background pixels that happen to have the new colour already.
        EXPECT_GT(compared.inked, 2000) << c.name;
        EXPECT_EQ(compared.differing, 0) << c.name;
    }
}

TEST_P(RendererDrawing, SolidOutlinesUnderAClipBetweenPixelsLookAsTheToolkitStrokesThem)
{
    // A clip that is no set of whole pixels (set on the context by its
    // owner) cannot be kept by writing pixels: the outlines are filled by
    // Cairo then, cells apart, touching and sharing edges, and each pixel
    // must still be what the toolkit's strokes one by one give.
    std::vector<recti> grid;
    // Pairs of rows with the three gaps again. With a gap of -1 the first row covers y 5 to 16 and
    // the second starts at 16, so horizontal edges are shared as well as vertical ones.
    for (const s32 gap : {3, 0, -1})
        for (s32 column = 0; column < 6; ++column)
        {
            const s32 x = 5 + column * (24 + gap);
            const s32 y = 5 + (gap + 1) * 30;
            grid.emplace_back(x, y, x + 24, y + 12);
            grid.emplace_back(x, y + 12 + gap, x + 24, y + 24 + gap);
        }
    const auto clipBetweenPixels = [](wxDC& dc)
    {
        cairo_t* context = kem::render::cairoContextOf(dc);
        // A failed ASSERT leaves only this lambda, not the test, which then goes on without the
        // clip.
        ASSERT_NE(context, nullptr);
        // Cairo takes a width and a height: the clip runs from 20.5 to 141 and from 12.25 to
        // 152.75. Column 20 is half covered and row 12 three quarters, so ink there is blended
        // with the background, which plain pixel writes under a rectangular clip cannot give.
        cairo_rectangle(context, 20.5, 12.25, 120.5, 140.5);
        cairo_clip(context);
    };
    const wxImage background = shadedBackground(200, 180);
    for (const u32 colour : {0xff8c8c8c, 0x80ff8000})
    {
        // The counter keeps growing over both colours, so only the difference belongs to this
        // round.
        const u32 filledBefore = renderer->getSolidOutlinesFilled();
        const wxImage drawn = drawnOver(background,
                                        [&](wxMemoryDC& dc)
                                        {
                                            ScopedRenderTarget target(renderer.get(), &dc, 1.0f, 1.0f, 200, 180);
                                            // Set after the renderer has taken the context and
                                            // without telling it, so it has to find out from the
                                            // context that the clip is not made of whole pixels.
                                            clipBetweenPixels(dc);
                                            for (const recti& outline : grid)
                                                renderer->drawRectOutline(outline, colour, 1, false, false);
                                        });
        const wxImage stroked = drawnOver(background,
                                          [&](wxMemoryDC& dc)
                                          {
                                              clipBetweenPixels(dc);
                                              dc.SetPen(wxPen(WebRendererWxWidgets::colourFromARGB(colour), 1,
                                                              wxPENSTYLE_SOLID));
                                              dc.SetBrush(*wxTRANSPARENT_BRUSH);
                                              for (const recti& outline : grid)
                                                  dc.DrawRectangle(outline.x1, outline.y1, outline.getWidth(),
                                                                   outline.getHeight());
                                          });
        const SStrokeComparison compared = compareWithStrokes(background, stroked, drawn);
        EXPECT_GT(compared.inked, 500) << std::hex << colour;
        EXPECT_EQ(compared.differing, 0) << std::hex << colour;
        // 3 gaps, 6 columns and 2 rows give 36 outlines, filled together although they were not
        // written as pixels.
        EXPECT_EQ(renderer->getSolidOutlinesFilled() - filledBefore, grid.size()) << std::hex << colour;
    }
    EXPECT_EQ(renderer->getSolidOutlinesWritten(), 0u);
}

// Outlines drawn last, under a clip or an area limit, when the drawing ends:
// those still waiting to be filled must keep inside what was asked.
TEST_P(RendererDrawing, OutlinesDrawnLastStayInsideTheirClip)
{
    const recti area(40, 30, 120, 110);
    const wxImage background = shadedBackground(200, 160);
    for (const bool limit : {false, true})
    {
        const wxImage drawn = drawnOver(background,
                                        [&](wxMemoryDC& dc)
                                        {
                                            // Nothing is drawn after the last outline, so the end
                                            // of this target is the last chance to fill the
                                            // waiting ones, and the clip or limit must still apply
                                            // then.
                                            ScopedRenderTarget target(renderer.get(), &dc, 1.0f, 1.0f, 200, 160);
                                            if (limit)
                                                renderer->limitToArea(area);
                                            else
                                                renderer->setClipRect(area);
                                            // The 8 x 8 touching cells span x 10 to 170 and y 5 to
                                            // 149, reaching past the area on all four sides, so
                                            // ink could escape in each direction.
                                            for (s32 row = 0; row < 8; ++row)
                                                for (s32 column = 0; column < 8; ++column)
                                                    renderer->drawRectOutline(
                                                        recti(10 + column * 20, 5 + row * 18, 30 + column * 20,
                                                              23 + row * 18),
                                                        0xff102030, 1, false, false);
                                        });
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
            {
                const bool changed = rgb(drawn, x, y) != rgb(background, x, y);
                // Right and bottom edges are excluded: x = 40 is inside, x = 120 is already
                // outside.
                const bool within = x >= area.x1 && x < area.x2 && y >= area.y1 && y < area.y2;
                (within ? inside : outside) += changed ? 1 : 0;
            }
        // Shows that the waiting outlines were drawn and not dropped, which would also leave the
        // outside untouched.
        EXPECT_GT(inside, 300) << (limit ? "area limit" : "clip");
        EXPECT_EQ(outside, 0) << (limit ? "area limit" : "clip");
    }
}

TEST_P(RendererDrawing, ImageAtZoomOneAndTwo)
{
    RefPtr<WebImage> image = solidImage(10, 10, Red);
    const wxImage atOne = paint(60, 60, [&](auto& r) { r.drawImage(5, 5, image.get()); });
    EXPECT_TRUE(isNear(atOne, 5, 5, 0xff0000));
    // 5 plus a width of 10 ends at 15, which is excluded: pixel 14 is the last red one, and pixel
    // 15 must stay white.
    EXPECT_TRUE(isNear(atOne, 14, 14, 0xff0000));
    EXPECT_TRUE(isWhite(atOne, 4, 4));
    EXPECT_TRUE(isWhite(atOne, 15, 15));

    // At zoom 2 the image covers document 5..15, target 10..30.
    const wxImage atTwo = paint(
        60, 60, [&](auto& r) { r.drawImage(5, 5, image.get()); }, 2.0f);
    // The samples lie a little inside and outside the edges at 10 and 30, so a softened border
    // pixel does not decide the result.
    EXPECT_TRUE(isNear(atTwo, 11, 11, 0xff0000));
    EXPECT_TRUE(isNear(atTwo, 28, 28, 0xff0000));
    EXPECT_TRUE(isWhite(atTwo, 8, 8));
    EXPECT_TRUE(isWhite(atTwo, 32, 32));
}

TEST_P(RendererDrawing, ImageScaledIntoARectangleWithScroll)
{
    RefPtr<WebImage> image = solidImage(4, 4, Blue);
    const wxImage picture = paint(
        60, 60, [&](auto& r) { r.drawImageScaled(recti(20, 20, 40, 50), image.get()); }, 1.0f, 10, 10);
    // Document 20..40 x 20..50 lands on target 10..30 x 10..40; the
    // anti-aliased renderer may soften the outermost pixels.
    EXPECT_TRUE(isNear(picture, 20, 25, 0x0000ff)) << std::hex << rgb(picture, 20, 25);
    EXPECT_EQ(rgb(picture, 11, 11) & 0xff, 0xffu) << std::hex << rgb(picture, 11, 11);
    EXPECT_EQ(rgb(picture, 28, 38) & 0xff, 0xffu) << std::hex << rgb(picture, 28, 38);
    EXPECT_TRUE(isWhite(picture, 8, 20));
    EXPECT_TRUE(isWhite(picture, 20, 42));
}

TEST_P(RendererDrawing, CoordinatesNearTheIntLimitsNeitherWrapNorGetLost)
{
    // Coordinates come from project files; a position plus a size, or minus
    // the scroll, passes the int limits.
    const s32 most = std::numeric_limits<s32>::max();
    const s32 least = std::numeric_limits<s32>::min();
    RefPtr<WebImage> image = solidImage(10, 10, Red);
    wxBitmap bitmap(4, 4, 24);

    // Far off the target: nothing is drawn, nothing wraps onto it.
    const wxImage right = paint(60, 60,
                                [&](auto& r)
                                {
                                    // The right edge, most - 7 + 10, is 3 above the largest int.
                                    // In 32 bits it would wrap to a value near the smallest one,
                                    // and the image would seem to start right and end left of the
                                    // target.
                                    r.drawImage(most - 7, 0, image.get());
                                    r.drawImageScaled(recti(most - 20, 0, most, 20), image.get());
                                    r.fillRect(recti(most - 5, 0, most, 5), Blue, 3, Black, false, false);
                                    r.drawBitmap(most - 2, 0, &bitmap, false);
                                });
    EXPECT_EQ(countInked(right, 0, 0, 60, 60), 0);
    const wxImage left = paint(
        60, 60,
        [&](auto& r)
        {
            // Here it is the scroll that leaves the range: -2147483600 - 100 is 52 below the
            // smallest int and would wrap to 2147483596.
            r.drawImage(-2147483600, 0, image.get());
            r.drawImageScaled(recti(-2147483600, 0, least + 200, 50), image.get());
            r.drawRectOutline(recti(least, 0, least + 10, 10), Black, 1, false, false);
        },
        1.0f, 100, 0);
    EXPECT_EQ(countInked(left, 0, 0, 60, 60), 0);

    // Scrolled out to the limit: a picture there lands where it belongs.
    // Document x most - 7 is 20 pixels into the view, 40 target pixels.
    const wxImage scrolled = paint(
        60, 60, [&](auto& r) { r.drawImage(most - 7, 10, image.get()); }, 2.0f, most - 27, 0);
    // The picture covers the target from 40 to 60 across and, as y is 10 at zoom 2, from 20 to 40
    // down. The two samples are inside, and the two white ones lie just left of it and just above
    // it.
    EXPECT_TRUE(isNear(scrolled, 45, 30, 0xff0000)) << std::hex << rgb(scrolled, 45, 30);
    EXPECT_TRUE(isNear(scrolled, 58, 38, 0xff0000)) << std::hex << rgb(scrolled, 58, 38);
    EXPECT_TRUE(isWhite(scrolled, 37, 30));
    EXPECT_TRUE(isWhite(scrolled, 45, 17));

    // Rectangles across the whole range cover the target.
    const wxImage across = paint(
        60, 60,
        [&](auto& r)
        {
            // The width of this rectangle is 4294967295, twice what an s32 can hold, so its edges
            // must be brought to the target's range before a size is taken from them.
            r.fillRect(recti(least, 10, most, 20), Blue, 1, Black, false, false);
            r.drawImageScaled(recti(-2147483600, 30, 150, 40), image.get());
            r.setClipRect(recti(least, 45, most, 50));
            // With the scroll of 100 this fill covers target columns 0 to 60 and rows 40 to 60,
            // and the clip leaves rows 45 to 50 of it. Row 47 shows that the clip did not wrap to
            // nothing, and row 42 that it is in force.
            r.fillRect(recti(100, 40, 160, 60), Blue, 0, Black, false, false);
        },
        1.0f, 100, 0);
    for (int x : {0, 30, 59})
    {
        EXPECT_TRUE(isNear(across, x, 15, 0x0000ff)) << x << ": " << std::hex << rgb(across, x, 15);
        EXPECT_TRUE(isNear(across, x, 47, 0x0000ff)) << x << ": " << std::hex << rgb(across, x, 47);
        EXPECT_TRUE(isWhite(across, x, 42)) << x << ": " << std::hex << rgb(across, x, 42) << " outside the clip";
    }
    // The picture's right edge lies at document 150, target 50.
    EXPECT_TRUE(isNear(across, 10, 35, 0xff0000)) << std::hex << rgb(across, 10, 35);
    EXPECT_TRUE(isNear(across, 48, 35, 0xff0000)) << std::hex << rgb(across, 48, 35);
    EXPECT_TRUE(isWhite(across, 53, 35)) << std::hex << rgb(across, 53, 35);

    // Shapes whose size leaves int are not drawn, and nothing overflows.
    paint(60, 60,
          [&](auto& r)
          {
              // From -2000000000 to 2000000000 the width is 4000000000, beyond 2147483647. The
              // picture is not looked at; the calls just have to return.
              r.drawEllipse(recti(-2000000000, -2000000000, 2000000000, 2000000000), true, Red, 1, Black, false, false,
                            nullptr, false);
              r.drawGradientRect(recti(least, 0, most, 10), Red, Blue, false);
              r.drawNativeControl(recti(least, 0, most, 10), 0);
          });
}

TEST_P(RendererDrawing, DrawingAnImageMarksTheFrame)
{
    RefPtr<WebImage> image = solidImage(4, 4, Blue);
    paint(10, 10, [&](auto& r) { r.drawImage(0, 0, image.get()); });
    // Read after the painting has ended, so the counter must still give the number of the frame
    // just drawn and may only move on with a later one.
    EXPECT_EQ(image->getLastUsedFrame(), renderer->getFrameCounter());
}

TEST_P(RendererDrawing, TextIsDrawnInsideItsMeasuredBox)
{
    const auto style = dejaVu(20);
    s32 w = 0, h = 0;
    const wxImage image = paint(200, 60,
                                [&](auto& r)
                                {
                                    // Measured with the target attached, since without one the
                                    // size comes back as 0. The measured box is then used to judge
                                    // the ink of the same text.
                                    r.getTextSize(stringw(u"Hello"), style, w, h);
                                    r.drawText(10, 10, style, stringw(u"Hello"));
                                });
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 10);
    EXPECT_GT(countInked(image, 10, 10, 10 + w, 10 + h), 50);
    EXPECT_EQ(countInked(image, 0, 0, 200, 8), 0);
    // Two columns to the right of the measured width are left out of the count, as a slanted or
    // softened last letter may reach a little over.
    EXPECT_EQ(countInked(image, 12 + w, 0, 200, 60), 0);
}

TEST(RendererText, BothRenderersDrawTextPixelForPixelAlike)
{
    ASSERT_TRUE(wxtest::ensureGui());
    struct SCase
    {
        const char* name;
        kem::render::TextStyle style;
        const char16_t* text;
    };
    kem::render::TextStyle bold = dejaVu(13, 0xff204080);
    bold.flags = kem::render::TextStyle::Bold;
    kem::render::TextStyle italicUnderlined = dejaVu(17, 0xffc02020);
    italicUnderlined.flags = kem::render::TextStyle::Italic | kem::render::TextStyle::Underline;
    kem::render::TextStyle serif = dejaVu(9);
    serif.fontFamily = u"Liberation Serif";
    const SCase cases[] = {
        {"plain", dejaVu(11), u"Quillfold draws the page"},
        {"bold, coloured", bold, u"Bold words, 123"},
        {"italic, underlined", italicUnderlined, u"Slanted and underlined"},
        {"another face", serif, u"Serif \u00e9t\u00e9 \u00fc"},
    };
    for (const SCase& c : cases)
    {
        const auto draw = [&c](kem::render::WebRendererWxWidgets& r)
        {
            // Once more after a shape, which the graphics context draws.
            r.drawText(7, 5, c.style, stringw(c.text));
            // Makes the graphics context draw something between the two texts, so the second one
            // is drawn in whatever state the shape leaves behind.
            r.drawLine(0, 40, 300, 40, Black, 1, false, false);
            r.drawText(11, 45, c.style, stringw(c.text));
        };
        wxImage pictures[2];
        for (const Kind kind : {Kind::DeviceContext, Kind::GraphicsContext})
        {
            const auto renderer = makeRenderer(kind);
            Canvas canvas(300, 80);
            {
                ScopedRenderTarget target(renderer.get(), canvas.context(), 1.0f, 1.0f, 300, 80, 0, 0);
                // Checked before drawing because calls without a target do nothing: both pictures
                // would stay empty and be equal.
                ASSERT_TRUE(target.isAttached());
                draw(*renderer);
            }
            pictures[kind == Kind::GraphicsContext ? 1 : 0] = canvas.finish();
        }
        // Rows 0 to 38 hold the first text alone; the line at y = 40 must not count as ink, or
        // missing text would go unnoticed.
        EXPECT_GT(countInked(pictures[0], 0, 0, 300, 38), 30) << c.name;
        int differing = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 300; ++x)
                differing += rgb(pictures[0], x, y) != rgb(pictures[1], x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << c.name;
    }
}

TEST_P(RendererDrawing, NativeControlsDrawEveryKind)
{
    // The kinds 0 to 5 are the ones that draw, and 6 stands for an unknown one, which must leave
    // the target untouched. Adding a kind means moving both limits.
    for (int kind = 0; kind <= 5; ++kind)
    {
        const wxImage image = paint(40, 40, [kind](auto& r) { r.drawNativeControl(recti(5, 5, 35, 30), kind); });
        EXPECT_GT(countInked(image, 0, 0, 40, 40), 0) << "kind " << kind;
    }
    const wxImage unknown = paint(40, 40, [](auto& r) { r.drawNativeControl(recti(5, 5, 35, 30), 6); });
    EXPECT_EQ(countInked(unknown, 0, 0, 40, 40), 0);
}

TEST_P(RendererDrawing, DrawingIntoATargetImageUsesImagePixels)
{
    auto target = RefPtr<WebImage>::adopt(renderer->createImage(stringw(), 20, 20, false, true, false, false));
    const auto square = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    paint(
        10, 10,
        [&](auto& r)
        {
            // The last argument names an image to draw into instead of the view. It is given with
            // each of the three calls, as none of them remembers it for the next.
            r.clear(0xffffffff, target.get());
            r.drawPolygon(square, true, Red, 0, Black, false, false, 2, 2, nullptr, false, target.get());
            r.fillRect(recti(14, 14, 18, 18), Blue, 0, Black, false, false, false, target.get());
        },
        2.0f, 5, 5);
    // Comes before the reads, so that getPixel sees what was drawn into the bitmap.
    target->syncImageFromBitmap();
    u32 argb = 0;
    target->getPixel(6, 6, argb);
    EXPECT_EQ(argb & 0xffffff, 0xff0000u);
    target->getPixel(15, 15, argb);
    EXPECT_EQ(argb & 0xffffff, 0x0000ffu);
    // Shows that zoom 2 and scroll 5 are not used for an image target. With offset 2 the square
    // covers pixels 2 to 12; mapped like the view it would run from (2 - 5) * 2 = -6 to (12 - 5) *
    // 2 = 14 and colour (13, 5) red.
    target->getPixel(13, 5, argb);
    EXPECT_EQ(argb & 0xffffff, 0xffffffu);
}

TEST_P(RendererDrawing, CallsWithoutATargetDoNothingAndMeasureZero)
{
    auto& r = *renderer;
    RefPtr<WebImage> image = solidImage(4, 4, Blue);
    const auto triangle = polygon({{0, 0}, {10, 0}, {0, 10}});
    // From here on no target has been set. Each call has to return quietly, including those given
    // gradient colours, an image or a null bitmap.
    r.clear(Red);
    r.setClipRect(recti(0, 0, 5, 5));
    r.setClipPolygon(triangle);
    r.setClipOutsidePolygon(triangle);
    r.resetClip();
    r.fillRect(recti(0, 0, 5, 5), Red, 1, Black, false, false, true);
    r.drawRectOutline(recti(0, 0, 5, 5), Red, 1, false, false);
    r.drawBitmap(0, 0, nullptr, false);
    r.drawLine(0, 0, 5, 5, Red, 1, false, false);
    r.drawLineF(0, 0, 5, 5, Red, 1, false, false);
    r.drawCurve(0, 0, 5, 5, 2, 2, Red, 1, false, false);
    r.drawImage(0, 0, image.get());
    r.drawImageScaled(recti(0, 0, 8, 8), image.get());
    r.drawGradientRect(recti(0, 0, 5, 5), Red, Blue, true);
    r.drawNativeControl(recti(0, 0, 5, 5), 0);
    r.drawPolygon(triangle, true, Red, 1, Black, false, false, 0, 0, &Blue, true);
    r.drawEllipse(recti(0, 0, 5, 5), true, Red, 1, Black, false, false, &Blue, true);
    r.drawText(0, 0, dejaVu(12), stringw(u"x"));

    // Starting at -1 proves that getTextSize writes the zeros itself instead of leaving the
    // caller's values alone.
    s32 w = -1, h = -1;
    r.getTextSize(stringw(u"abc"), dejaVu(12), w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(r.getFontHeight(dejaVu(12)), 0);
    kem::core::array<s32> widths;
    r.getCharWidths(stringw(u"abc"), dejaVu(12), widths);
    // One entry per character is promised even without a target, so callers may index the widths.
    // ASSERT keeps the next line from reading past a shorter array.
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_EQ(widths[0] + widths[1] + widths[2], 0);
    EXPECT_FALSE(r.hasGraphicsContext());
}

TEST_P(RendererDrawing, ScopedTargetDetachesTheContext)
{
    Canvas canvas(10, 10);
    {
        ScopedRenderTarget target(renderer.get(), canvas.context(), 1.0f, 1.0f, 10, 10);
        EXPECT_EQ(renderer->getDC(), canvas.context());
        // Asked while the target is attached; the same question after the block must give false
        // for both kinds.
        EXPECT_EQ(renderer->hasGraphicsContext(), GetParam() == Kind::GraphicsContext);
    }
    EXPECT_EQ(renderer->getDC(), nullptr);
    EXPECT_FALSE(renderer->hasGraphicsContext());
}

TEST_P(RendererDrawing, SetTargetIsRefusedWhileMeasuring)
{
    Canvas canvas(10, 10);
    ScopedRenderBegin measuring = ScopedRenderBegin::measuring(renderer.get());
    ASSERT_TRUE(measuring.isBegun());
    wxDC* measuringDC = renderer->getDC();
    ASSERT_NE(measuringDC, nullptr);
    EXPECT_TRUE(renderer->isActive());
    // A renderer that is already in use refuses a new target and reports it. The context seen
    // before must stay in place, or measuring would go on with the wrong one.
    EXPECT_FALSE(renderer->setTarget(canvas.context(), 1.0f, 1.0f, 10, 10, 0, 0, nullptr, nullptr, 0));
    EXPECT_EQ(renderer->getDC(), measuringDC);
    EXPECT_FALSE(renderer->beginMeasuring(640, 480));
    s32 w = 0, h = 0;
    renderer->getTextSize(stringw(u"Measure"), dejaVu(12), w, h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    s32 targetW = 0, targetH = 0;
    // Neither 10 x 10 from the refused setTarget nor anything else may have replaced the measuring
    // size.
    renderer->getTargetSize(targetW, targetH);
    EXPECT_EQ(targetW, 640);
    EXPECT_EQ(targetH, 480);
}

// Layout reads the view's size from the target: measuring for a view of
// another size says so.
TEST_P(RendererDrawing, MeasuringTargetHasTheSizeOfTheViewItMeasuresFor)
{
    ScopedRenderBegin measuring = ScopedRenderBegin::measuring(renderer.get(), 1000, 700);
    ASSERT_TRUE(measuring.isBegun());
    s32 width = 0, height = 0;
    renderer->getTargetSize(width, height);
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 700);
}

TEST_P(RendererDrawing, EndLeavesNoTarget)
{
    {
        ScopedRenderBegin measuring = ScopedRenderBegin::measuring(renderer.get());
        EXPECT_EQ(renderer->hasGraphicsContext(), GetParam() == Kind::GraphicsContext);
    }
    // The scope's destructor has ended the measuring, so the renderer is free for the next begin
    // or target.
    EXPECT_FALSE(renderer->isActive());
    EXPECT_EQ(renderer->getDC(), nullptr);
    EXPECT_FALSE(renderer->hasGraphicsContext());
}

TEST_P(RendererDrawing, OffscreenPictureIsSavedAndTooLargeIsRefused)
{
    filetest::TempFolder folder;
    EXPECT_FALSE(renderer->saveOffscreen(folder.wide("none.png")));
    // 400 million pixels are too many and a width of 0 is too few. Both must be refused without
    // leaving the renderer begun, because the offscreen scope below starts on the same renderer.
    EXPECT_FALSE(renderer->beginOffscreen(20000, 20000, 0, 0, 0));
    EXPECT_FALSE(renderer->beginOffscreen(0, 10, 0, 0, 0));
    {
        ScopedRenderBegin offscreen = ScopedRenderBegin::offscreen(renderer.get(), 40, 30, 3, 0, 0);
        ASSERT_TRUE(offscreen.isBegun());
        EXPECT_EQ(renderer->getMode(), 3);
        renderer->clear(0xffffffff);
        renderer->fillRect(recti(0, 0, 20, 30), Red, 0, Black, false, false);
        EXPECT_TRUE(renderer->saveOffscreen(folder.wide("shot.png")));
        // The file name's extension decides the format, so an unknown one makes the save fail. The
        // drawing survives this, as the clipboard copy after it still succeeds.
        EXPECT_FALSE(renderer->saveOffscreen(folder.wide("shot.unknownformat")));
        EXPECT_TRUE(renderer->saveOffscreen(stringw())); // to the clipboard
    }
    wxImage saved;
    ASSERT_TRUE(saved.LoadFile(folder.path("shot.png")));
    EXPECT_EQ(saved.GetWidth(), 40);
    // The red fill ends at x = 20 of 40, so one sample from each half shows that the saved file
    // holds the drawing and not just a blank of the right size.
    EXPECT_TRUE(isNear(saved, 5, 5, 0xff0000));
    EXPECT_TRUE(isWhite(saved, 30, 5));
}

TEST_P(RendererDrawing, PlainCallerContextHasNoGraphicsContextOrTransparency)
{
    Canvas canvas(10, 10);
    {
        // The true before the mode asks for a plain context, and even the renderer that normally
        // makes a graphics context must then do without.
        ScopedRenderBegin onDC = ScopedRenderBegin::onDC(renderer.get(), canvas.context(), 1.0f, 10, 10, true, 4);
        ASSERT_TRUE(onDC.isBegun());
        EXPECT_FALSE(renderer->hasGraphicsContext());
        EXPECT_FALSE(renderer->supportsTransparency());
        EXPECT_EQ(renderer->getMode(), 4);
    }
    {
        ScopedRenderBegin onDC = ScopedRenderBegin::onDC(renderer.get(), canvas.context(), 1.0f, 10, 10, false, 0);
        EXPECT_EQ(renderer->hasGraphicsContext(), GetParam() == Kind::GraphicsContext);
        // On a caller's context transparency stays off even where a graphics context exists,
        // unlike on a target of the renderer's own kind.
        EXPECT_FALSE(renderer->supportsTransparency());
    }
}

// Runs every RendererDrawing test for both kinds. A new TEST_P is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(BothRenderers, RendererDrawing, ::testing::Values(Kind::DeviceContext, Kind::GraphicsContext),
                         kindName);

// --- behaviour of one renderer only ---

class GraphicsContextDrawing : private StartGui, public ::testing::Test
{
protected:
    // A failure in SetUp keeps the test body from running, so no test draws without a working GUI.
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }

    template <typename Draw> wxImage paint(int w, int h, Draw draw, float zoom = 1.0f)
    {
        Canvas canvas(w, h);
        {
            // The inner block detaches the renderer before the canvas is finished and read. This
            // paint has no scroll argument; tests that need one belong to the other fixture.
            ScopedRenderTarget target(&renderer, canvas.context(), zoom, 1.0f, w, h);
            draw(renderer);
        }
        return canvas.finish();
    }

    // Rows in column x whose pixel is darker than mid-grey.
    static int darkRows(const wxImage& image, int x)
    {
        // Looks at red alone, which is enough for black lines on white but would miss a dark red
        // one.
        int rows = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            if (image.GetRed(x, y) < 128)
                ++rows;
        return rows;
    }

    // Built after the StartGui base, because bases are constructed before members; a test may
    // therefore use it without creating it.
    WebRendererWxWidgetsGraphicsContext renderer;
};

TEST_F(GraphicsContextDrawing, TranslucentFillIsBlended)
{
    EXPECT_TRUE(renderer.supportsTransparency());
    const wxImage image =
        paint(20, 20, [](auto& r) { r.fillRect(recti(0, 0, 20, 20), 0x80ff0000, 0, Black, false, false, true); });
    // Alpha 0x80 is 128 of 255: red stays at 255 over white, while green and blue fall to 255 -
    // 128 = 127, which is 0x7f.
    EXPECT_TRUE(isNear(image, 10, 10, 0xff7f7f, 3));
}

TEST_F(GraphicsContextDrawing, LineWidthGrowsWithTheScaleTruncated)
{
    const wxImage atTwo = paint(
        20, 60, [](auto& r) { r.drawLine(0, 10, 10, 10, Black, 1, false, false); }, 2.0f);
    // Width 1 at zoom 2 gives 2 rows; at 1.5 the result is cut down to 1, not rounded up to 2.
    // Column 10 lies well within the line in both pictures.
    EXPECT_EQ(darkRows(atTwo, 10), 2);
    const wxImage atOneAndHalf = paint(
        20, 60, [](auto& r) { r.drawLine(0, 10, 10, 10, Black, 1, false, false); }, 1.5f);
    EXPECT_EQ(darkRows(atOneAndHalf, 10), 1);
}

TEST_F(GraphicsContextDrawing, PolygonGradientStartsWithTheGradientColour)
{
    const u32 from = Red;
    const auto square = polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // The colour behind the pointer starts the gradient at the top and the fill colour ends it at
    // the bottom. The pointer refers to a local that outlives the call.
    const wxImage image =
        paint(100, 100, [&](auto& r) { r.drawPolygon(square, true, Blue, 0, Black, false, false, 0, 0, &from, true); });
    EXPECT_TRUE(isNear(image, 50, 1, 0xff0000, 12));
    EXPECT_TRUE(isNear(image, 50, 98, 0x0000ff, 12));
}

TEST_F(GraphicsContextDrawing, VerticalGradientEllipseRunsFromTopToBottom)
{
    const u32 from = Red;
    const wxImage image =
        paint(100, 100,
              [&](auto& r) { r.drawEllipse(recti(0, 0, 100, 100), true, Blue, 0, Black, false, false, &from, true); });
    // Wider tolerance than for the rectangle: the samples sit farther from the edge, where the
    // ellipse has some width, and at row 3 the gradient has already moved by about 9 levels.
    EXPECT_TRUE(isNear(image, 50, 3, 0xff0000, 20));
    EXPECT_TRUE(isNear(image, 50, 96, 0x0000ff, 20));
    EXPECT_TRUE(isWhite(image, 2, 2));
}

TEST_F(GraphicsContextDrawing, CurveIsStroked)
{
    const wxImage image = paint(100, 100, [](auto& r) { r.drawCurve(10, 90, 90, 90, 50, 10, Black, 2, false, false); });
    // With one control point at (50, 10) the curve's middle is at y = (90 + 2 * 10 + 90) / 4 = 50.
    // It passes through the counted square but never gets near the control point, so the top 30
    // rows stay empty.
    EXPECT_GT(countInked(image, 40, 40, 60, 60), 0);
    EXPECT_EQ(countInked(image, 0, 0, 100, 30), 0);
}

TEST_F(GraphicsContextDrawing, PolylineIsOneStroke)
{
    const position2df points[] = {{10, 10}, {50, 10}, {50, 50}};
    const wxImage image = paint(60, 60, [&](auto& r) { r.drawPolylineF(points, 3, Black, 1, false, false); });
    EXPECT_LT(image.GetRed(30, 10), 128);
    EXPECT_LT(image.GetRed(50, 30), 128);
    // A line closing the shape from (50, 50) back to (10, 10) would run right through this point,
    // and a fill would cover its edge. White means the polyline stays open and unfilled.
    EXPECT_TRUE(isWhite(image, 30, 30));
}

TEST_F(GraphicsContextDrawing, ScaledImageIsResampledOncePerSize)
{
    auto image = RefPtr<WebImage>::adopt(renderer.createImage(stringw(), 4, 4, false, true, false, false));
    auto* picture = static_cast<WebImageWxWidgets*>(image.get());
    paint(20, 20, [&](auto& r) { r.drawImageScaled(recti(0, 0, 16, 16), image.get()); });
    EXPECT_EQ(picture->getSizedBitmapCount(), 1u);
    // Again 16 x 16, only at another place, so the copy made by the first drawing must be found
    // again.
    paint(20, 20, [&](auto& r) { r.drawImageScaled(recti(2, 2, 18, 18), image.get()); });
    EXPECT_EQ(picture->getSizedBitmapCount(), 1u);
    paint(20, 20, [&](auto& r) { r.drawImageScaled(recti(0, 0, 4, 4), image.get()); });
    EXPECT_EQ(picture->getSizedBitmapCount(), 1u); // its own size needs no copy
}

TEST_F(GraphicsContextDrawing, HugeScaledImageIsDrawnSharpWithoutACopy)
{
    auto image = RefPtr<WebImage>::adopt(renderer.createImage(stringw(), 4, 4, false, true, false, false));
    auto* picture = static_cast<WebImageWxWidgets*>(image.get());
    picture->beginPixelWrite();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture->setPixel(x, y, Red);
    picture->endPixelWrite();
    const wxImage drawn = paint(20, 20, [&](auto& r) { r.drawImageScaled(recti(0, 0, 3000, 3000), image.get()); });
    // A copy at this size would hold 9 million pixels to show 20 x 20 of them, so the renderer
    // scales while drawing and keeps nothing.
    EXPECT_EQ(picture->getSizedBitmapCount(), 0u);
    // Each source pixel becomes 750 target pixels wide, so the whole view lies in the first one.
    // Its very corner must be full red: smoothing against the image's edge would pale it.
    EXPECT_TRUE(isNear(drawn, 0, 0, 0xff0000)) << std::hex << rgb(drawn, 0, 0);
    EXPECT_TRUE(isNear(drawn, 19, 19, 0xff0000)) << std::hex << rgb(drawn, 19, 19);
}

TEST_F(GraphicsContextDrawing, ImageWithoutADisplayBitmapShowsItsNewPixels)
{
    // The fourth argument is true here and false for the other images in these tests; this one has
    // no display bitmap that could be redrawn from.
    auto image = RefPtr<WebImage>::adopt(renderer.createImage(stringw(), 4, 4, true, true, false, false));
    const auto fill = [&](u32 argb)
    {
        image->beginPixelWrite();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                image->setPixel(x, y, argb);
        image->endPixelWrite();
    };
    // At its own size and at another one (a resampled copy).
    const auto draw = [&](auto& r)
    {
        r.drawImageScaled(recti(0, 0, 4, 4), image.get());
        r.drawImageScaled(recti(10, 10, 26, 26), image.get());
    };
    // The second round is the real check: bitmaps made while the image was red, at its own size or
    // resampled, must not be shown once its pixels are blue.
    for (const u32 colour : {Red, Blue})
    {
        fill(colour);
        const wxImage drawn = paint(30, 30, draw);
        EXPECT_TRUE(isNear(drawn, 2, 2, colour & 0xffffff)) << std::hex << rgb(drawn, 2, 2);
        EXPECT_TRUE(isNear(drawn, 18, 18, colour & 0xffffff)) << std::hex << rgb(drawn, 18, 18);
    }
}

TEST_F(GraphicsContextDrawing, ImageAtItsOwnSizeKeepsItsGraphicsBitmap)
{
    auto image = RefPtr<WebImage>::adopt(renderer.createImage(stringw(), 4, 4, false, true, false, false));
    auto* picture = static_cast<WebImageWxWidgets*>(image.get());
    paint(20, 20, [&](auto& r) { r.drawImageScaled(recti(0, 0, 4, 4), image.get()); });
    const auto* first = picture->getGraphicsBitmap();
    ASSERT_NE(first, nullptr);
    paint(20, 20, [&](auto& r) { r.drawImageScaled(recti(5, 5, 9, 9), image.get()); });
    // Comparing the address tells a kept bitmap from a rebuilt one, which the pixels could not.
    // The second drawing is at another place but still 4 x 4.
    EXPECT_EQ(picture->getGraphicsBitmap(), first);
}

TEST(DeviceContextRenderer, DrawsNoCurvesAndNoTransparency)
{
    ASSERT_TRUE(wxtest::ensureGui());
    WebRendererWxWidgets renderer;
    EXPECT_FALSE(renderer.supportsTransparency());
    Canvas canvas(100, 100);
    {
        ScopedRenderTarget target(&renderer, canvas.context(), 1.0f, 1.0f, 100, 100);
        renderer.drawCurve(10, 90, 90, 90, 50, 10, Black, 2, false, false);
    }
    const wxImage image = canvas.finish();
    // The same curve that the graphics context renderer strokes leaves the canvas blank here, and
    // without an error.
    EXPECT_EQ(countInked(image, 0, 0, 100, 100), 0);
}

TEST(DeviceContextRenderer, MapsDocumentToTargetPixels)
{
    ASSERT_TRUE(wxtest::ensureGui());
    WebRendererWxWidgets renderer;
    // The mapping needs the zoom, scroll and size only, so these targets have no context at all.
    renderer.setTarget(nullptr, 1.5f, 1.0f, 100, 100, 10, 0, nullptr, nullptr, 0);
    EXPECT_EQ(renderer.docToDeviceRect(recti(10, 0, 20, 10)), recti(0, 0, 15, 15));
    // (11 - 10) * 1.5 and 1 * 1.5 are both 1.5 and come out as 2: positions are rounded, not cut
    // off like the line width.
    EXPECT_EQ(renderer.docToDevicePoint(11, 1), position2di(2, 2));

    renderer.setTarget(nullptr, 1.0000005f, 1.0f, 100, 100, 0, 0, nullptr, nullptr, 0);
    // Over a million pixels this zoom adds about half a pixel, which rounds away; 1.00001 adds
    // ten, so it must not be treated as 1.
    EXPECT_EQ(renderer.docToDeviceRect(recti(0, 0, 1000000, 10)), recti(0, 0, 1000000, 10));
    renderer.setTarget(nullptr, 1.00001f, 1.0f, 100, 100, 0, 0, nullptr, nullptr, 0);
    EXPECT_EQ(renderer.docToDeviceRect(recti(0, 0, 1000000, 10)), recti(0, 0, 1000010, 10));

    renderer.setTarget(nullptr, 1.0f, 1.0f, 100, 50, 0, 0, nullptr, nullptr, 0);
    EXPECT_TRUE(renderer.isRectVisible(recti(100, 50, 120, 60))); // touching counts
    EXPECT_FALSE(renderer.isRectVisible(recti(101, 0, 120, 10)));
    // Ends at y = -1, one pixel short of touching the target's top edge at 0.
    EXPECT_FALSE(renderer.isRectVisible(recti(0, -20, 10, -1)));
}

TEST(DeviceContextRenderer, MappingSaturatesWhereTheScaledValueLeavesInt)
{
    ASSERT_TRUE(wxtest::ensureGui());
    WebRendererWxWidgets renderer;
    renderer.setTarget(nullptr, 2.0f, 1.0f, 100, 100, 0, 0, nullptr, nullptr, 0);
    const s32 most = std::numeric_limits<s32>::max();
    const s32 least = std::numeric_limits<s32>::min();
    // At zoom 2 the values are 4000000000 and its negative, which stop at the ends of the int
    // range instead of changing sign.
    EXPECT_EQ(renderer.docToDevicePoint(2000000000, -2000000000), position2di(most, least));
    EXPECT_EQ(renderer.docToDeviceRect(recti(-2000000000, 1, 2000000000, 10)), recti(least, 2, most, 20));
    // A rectangle across the whole target stays visible instead of wrapping away.
    EXPECT_TRUE(renderer.isRectVisible(recti(-2000000000, 0, 2000000000, 10)));
    // Both edges stop at the same largest value, far right of the target's 100 pixels, so the
    // rectangle stays invisible.
    EXPECT_FALSE(renderer.isRectVisible(recti(2000000000, 0, 2000000001, 10)));
}

} // namespace webrendererdrawingtest
