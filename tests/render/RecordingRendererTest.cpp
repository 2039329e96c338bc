/*
 * Pins down how the recording renderer behaves, so that tests built on it can rely on its numbers
 * and its log. Drawing calls become lines of text read through callsText, while measuring follows
 * simple arithmetic on the font size. Both need a target, which a begin or setTarget attaches and
 * end takes away. Images are held by the renderer and age by its frame counter, which every begin
 * advances.
 */
#include "support/RecordingRenderer.h"

#include "render/ScopedRenderTarget.h"
#include "render/TextStyle.h"
#include "render/WebImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace recordingrenderertest
{
using kem::s32;
using kem::core::array;
using kem::core::position2df;
using kem::core::recti;
using kem::core::stringw;
using kem::render::TextStyle;
using kem::test::RecordingRenderer;

namespace
{
TextStyle sized(s32 size)
{
    TextStyle style;
    style.size = size;
    return style;
}
} // namespace

TEST(RecordingRenderer, MeasuresWithItsDocumentedMetrics)
{
    RecordingRenderer renderer;
    // Measuring needs a target, without which the sizes come out as 0; this scope supplies one for
    // the whole test.
    const kem::render::ScopedRenderBegin measuring = kem::render::ScopedRenderBegin::measuring(&renderer);
    struct Case
    {
        s32 size, charWidth, fontHeight;
    };
    const s32 most = std::numeric_limits<s32>::max();
    // The values fit 0.7 of the size for a character and 1.2 for the height, rounded and never
    // below 1: size 12 gives 8.4 and 14.4, so 8 and 14. The largest s32 gives 1503238553 for the
    // width, while 1.2 times it no longer fits and stays at the limit.
    const Case cases[] = {{10, 7, 12},
                          {12, 8, 14},
                          {20, 14, 24},
                          {1, 1, 1},
                          {0, 1, 1},
                          // Sizes from outside input: computed without overflow, kept in s32.
                          {most, 1503238553, most},
                          {std::numeric_limits<s32>::min(), 1, 1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(RecordingRenderer::charWidthFor(sized(c.size)), c.charWidth) << c.size;
        EXPECT_EQ(renderer.getFontHeight(sized(c.size)), c.fontHeight) << c.size;
    }
    s32 w = 0, h = 0;
    // The emoji is two UTF-16 units but one character, so the text measures 3 * 7 = 21, not 28.
    renderer.getTextSize(stringw(u"a\U0001F600b"), sized(10), w, h);
    EXPECT_EQ(w, 21);
    EXPECT_EQ(h, 12);
    array<s32> widths;
    renderer.getCharWidths(stringw(u"a\U0001F600"), sized(10), widths);
    // There is one entry per UTF-16 unit: the first half of the pair carries the whole width and
    // the second half 0, so the sum of the entries still matches the text.
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_EQ(widths[1], 7);
    EXPECT_EQ(widths[2], 0);
    // Two characters of 1503238553 each would exceed an s32, so the sum is held at the limit as
    // well.
    renderer.getTextSize(stringw(u"ab"), sized(most), w, h);
    EXPECT_EQ(w, most);
    EXPECT_EQ(h, most);
}

TEST(RecordingRenderer, BaseLineRoundingSaturatesAndTurnsNanIntoZero)
{
    RecordingRenderer renderer;
    const kem::render::ScopedRenderTarget target(&renderer, RecordingRenderer::fakeContext(), 1.0f, 1.0f, 10, 10);
    // Drops the line that attaching the target recorded, so the log holds only the two lines drawn
    // below.
    renderer.clearCalls();
    renderer.drawLineF(3e9f, -3e9f, std::nanf(""), 2.5f, 0xff000000, 1, false, false);
    // Halves round upwards, not away from zero: 1.5 becomes 2, but -1.5 becomes -1 and -0.5
    // becomes 0.
    renderer.drawLineF(-0.5f, 0.49f, 1.5f, -1.5f, 0xff000000, 1, false, false);
    EXPECT_EQ(renderer.callsText(), "drawLine 2147483647,-2147483648 0,3 line=1 ff000000\n"
                                    "drawLine 0,0 2,-1 line=1 ff000000");
}

TEST(RecordingRenderer, RecordsDrawingCallsAsLines)
{
    RecordingRenderer renderer;
    TextStyle style = sized(12);
    style.fontFamily = u"Arial";
    const kem::u32 gradient = 0xff00ff00;
    array<position2df> triangle;
    triangle.push_back(position2df(0, 0));
    triangle.push_back(position2df(10, 0));
    triangle.push_back(position2df(0, 10.5f));

    renderer.setTarget(RecordingRenderer::fakeContext(), 1.0f, 1.0f, 800, 600, 0, 20, nullptr, nullptr, 8);
    renderer.fillRect(recti(1, 2, 3, 4), 0xffff0000, 1, 0xff000000, false, true);
    renderer.drawLineF(0.4f, 0.6f, 10, 10, 0xff0000ff, 2, false, false);
    // The offset 5,5 is added to every point in the log, so 0,10.5 appears as 5,15.5. Polygon
    // points keep their fractions, unlike the ends of a line.
    renderer.drawPolygon(triangle, true, 0xffffffff, 0, 0xff000000, false, false, 5, 5, &gradient, true);
    renderer.drawText(3, 4, style, stringw(u"H\u00e9"));
    renderer.setClipPolygon(triangle);
    renderer.resetClip();
    // Measuring leaves no line in the log, so the expected text ends with resetClip.
    s32 w = 0, h = 0;
    renderer.getTextSize(stringw(u"not recorded"), style, w, h);

    EXPECT_EQ(renderer.callsText(),
              "setTarget dc=1 zoom=1 scale=1 size=800x600 scroll=0,20 mode=8\n"
              "fillRect 1,2,3,4 fill=ffff0000 line=1 ff000000 dashed\n"
              "drawLine 0,1 10,10 line=2 ff0000ff\n"
              "drawPolygon 5,5 15,5 5,15.5 fill=ffffffff line=0 ff000000 gradient=ff00ff00 vertical\n"
              "drawText 3,4 'H\xc3\xa9' size=12 flags=0 color=ff000000 family='Arial'\n"
              "setClipPolygon 0,0 10,0 0,10.5\n"
              "resetClip");
    EXPECT_EQ(renderer.getMode(), 8);
}

TEST(RecordingRenderer, CountsFramesAndAgesImagesLikeTheRealOnes)
{
    RecordingRenderer renderer;
    kem::render::WebImage* shadow = renderer.createImage(stringw(u"s"), 2, 2, false, true, false, true);
    // Gives up the reference that createImage returned. From here on the renderer alone keeps the
    // image alive, and the pointer serves only for comparison.
    shadow->drop();
    renderer.drawImage(0, 0, shadow);
    for (int i = 0; i < 6; ++i)
        renderer.countFrame();
    // Six frames after its last use the image is still there, and the seventh removes it. Looking
    // it up here does not count as a use, or it would outlive the next frame.
    EXPECT_EQ(renderer.getImage(stringw(u"s"), false), shadow);
    renderer.countFrame();
    EXPECT_EQ(renderer.getImage(stringw(u"s"), false), nullptr);
}

TEST(RecordingRenderer, EveryBeginCountsAFrameLikeAttachingAContext)
{
    RecordingRenderer renderer;
    // Three different kinds of begin, each closed by its end, must leave the counter at 3; even
    // the one on a null DC counts.
    renderer.beginMeasuring(640, 480);
    renderer.end();
    renderer.beginOffscreen(10, 10, 3, 0, 0);
    EXPECT_EQ(renderer.getMode(), 3);
    renderer.end();
    renderer.beginOnDC(nullptr, 1.0f, 10, 10, false, 4);
    EXPECT_EQ(renderer.getMode(), 4);
    renderer.end();
    EXPECT_EQ(renderer.getFrameCounter(), 3);

    // Aging runs in a begin too: a generated image unused for more than five
    // frames is gone after the next one.
    kem::render::WebImage* shadow = renderer.createImage(stringw(u"s"), 2, 2, false, true, false, true);
    shadow->drop();
    for (int i = 0; i < 6; ++i)
    {
        renderer.beginMeasuring(640, 480);
        renderer.end();
    }
    EXPECT_EQ(renderer.getImage(stringw(u"s"), false), shadow);
    renderer.beginMeasuring(640, 480);
    renderer.end();
    EXPECT_EQ(renderer.getImage(stringw(u"s"), false), nullptr);
}

TEST(RecordingRenderer, MadeImagesKeepTheirPixelsInMemoryLikeToolkitImages)
{
    RecordingRenderer renderer;
    struct Case
    {
        bool withAlpha;
        kem::u32 written, read;
    };
    // Without an alpha channel the colour is kept and the alpha byte reads as FF, whatever was
    // written.
    const Case cases[] = {{true, 0x80112233u, 0x80112233u}, {false, 0x80112233u, 0xFF112233u}};
    for (const Case& c : cases)
    {
        auto image = kem::RefPtr<kem::render::WebImage>::adopt(
            renderer.createImage(stringw(u"p"), 3, 2, true, true, c.withAlpha, false));
        ASSERT_NE(image.get(), nullptr);
        EXPECT_EQ(image->hasAlpha(), c.withAlpha);
        kem::u32 argb = 0;
        image->getPixel(2, 1, argb);
        EXPECT_EQ(argb, 0xFF000000u) << "a new picture is opaque black";
        image->setPixel(2, 1, c.written);
        image->getPixel(2, 1, argb);
        EXPECT_EQ(argb, c.read) << "alpha channel " << c.withAlpha;
    }
}

TEST(RecordingRenderer, MadeImagesBlitOnlyWhatFallsInside)
{
    RecordingRenderer renderer;
    auto target =
        kem::RefPtr<kem::render::WebImage>::adopt(renderer.createImage(stringw(u"t"), 20, 20, true, true, true, false));
    auto source =
        kem::RefPtr<kem::render::WebImage>::adopt(renderer.createImage(stringw(u"s"), 10, 10, true, true, true, false));
    for (s32 y = 0; y < 10; ++y)
        for (s32 x = 0; x < 10; ++x)
            source->setPixel(x, y, 0xFFFFFFFFu);
    const kem::u8 half = 0x80;
    // The 10x10 source placed at -5,-5 covers only x and y 0 to 4 of the target, which makes 25
    // pixels. The constant alpha 0x80 turns opaque white into 0x80FFFFFF, and that value replaces
    // the black ground instead of being mixed with it.
    target->blit(-5, -5, source.get(), &half);
    s32 written = 0;
    for (s32 y = 0; y < 20; ++y)
        for (s32 x = 0; x < 20; ++x)
        {
            kem::u32 argb = 0;
            target->getPixel(x, y, argb);
            if (argb == 0x80FFFFFFu)
                ++written;
            else
                EXPECT_EQ(argb, 0xFF000000u) << x << "," << y;
        }
    EXPECT_EQ(written, 25);
}

TEST(RecordingRenderer, WithoutATargetItMeasuresZeroAndDrawsNothingLikeTheRealRenderers)
{
    // The real renderers lose their target after every paint; layout done
    // outside one must fail here as it fails in the program.
    RecordingRenderer renderer;
    auto picture =
        kem::RefPtr<kem::render::WebImage>::adopt(renderer.createImage(stringw(u"p"), 4, 4, false, true, false, false));
    // Runs the same calls with and without a target and expects either real results or zeros.
    const auto expectTarget = [&](bool attached, const char* when)
    {
        SCOPED_TRACE(when);
        // Starting at -1 shows that the sizes are really written as 0 when no target is attached,
        // not just left alone.
        s32 w = -1, h = -1;
        renderer.getTextSize(stringw(u"ab"), sized(10), w, h);
        EXPECT_EQ(w, attached ? 14 : 0);
        EXPECT_EQ(h, attached ? 12 : 0);
        EXPECT_EQ(renderer.getFontHeight(sized(10)), attached ? 12 : 0);
        array<s32> widths;
        renderer.getCharWidths(stringw(u"ab"), sized(10), widths);
        ASSERT_EQ(widths.size(), 2u);
        EXPECT_EQ(widths[0] + widths[1], attached ? 14 : 0);
        array<kem::render::SWrappedTextLine> lines;
        // At 7 per character "ab cd" is 35 wide and breaks at a limit of 25. Without a target
        // every width is 0, so it stays on one line.
        renderer.wrapText(stringw(u"ab cd"), sized(10), 25, true, lines);
        ASSERT_EQ(lines.size(), attached ? 2u : 1u) << "nothing is wider than 0";

        renderer.clearCalls();
        renderer.fillRect(recti(0, 0, 2, 2), 0xffff0000, 0, 0, false, false);
        renderer.drawLineF(0, 0, 5, 5, 0xff000000, 1, false, false);
        renderer.drawText(0, 0, sized(10), stringw(u"x"));
        renderer.drawImage(0, 0, picture.get());
        renderer.setClipRect(recti(0, 0, 1, 1));
        EXPECT_EQ(renderer.calls().size(), attached ? 5u : 0u) << renderer.callsText();
        // An image is a target of its own: drawing into it needs no context.
        renderer.clearCalls();
        renderer.fillRect(recti(0, 0, 2, 2), 0xffff0000, 0, 0, false, false, false, picture.get());
        EXPECT_EQ(renderer.callsText(), "fillRect 0,0,2,2 fill=ffff0000 line=0 00000000 target='p'");
    };
    expectTarget(false, "before any target");
    {
        // The inner scope ends the measuring before the next check, which must find the renderer
        // without a target again.
        kem::render::ScopedRenderBegin measuring = kem::render::ScopedRenderBegin::measuring(&renderer);
        expectTarget(true, "measuring");
    }
    expectTarget(false, "after end");
    // A size alone does not make a target: with a null context the renderer stays as it was before
    // any begin.
    renderer.setTarget(nullptr, 1.0f, 1.0f, 100, 100, 0, 0, nullptr, nullptr, 0);
    expectTarget(false, "attached without a context");
}

} // namespace recordingrenderertest
