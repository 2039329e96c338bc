/*
 * Compares the renderer's text measurements with a reference: the browser's text placement, a run
 * on a single thread, or the pixels of a drawing made without measuring. Measuring happens inside
 * a render scope, which is opened for measuring alone, on a caller's context or offscreen. The
 * first two tests share one table of texts and tell some of them ahead, which may change how a
 * result is reached but must not change the result. The last two run the same work in two ways and
 * demand equal output, not merely close output.
 */
#include "render/wx/WebRendererWxWidgets.h"

#include "render/RendererTestSupport.h"
#include "core/text/kemUtf.h"
#include "render/ScopedRenderTarget.h"
#include "render/wx/WxText.h"

#include <gtest/gtest.h>
#include <wx/font.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace webrendererowncontexttexttest
{
using kem::s32;
using kem::core::array;
using kem::core::stringw;
using kem::render::ScopedRenderBegin;
using kem::render::TextStyle;
using kem::render::WebRendererWxWidgets;
using namespace rendertest;

namespace
{
// Whether the renderer measures text in style as want.
bool measuresAs(WebRendererWxWidgets& r, const stringw& text, const TextStyle& style, const TextMeasurement& want)
{
    float width = 0;
    s32 height = 0;
    array<float> advances;
    r.measureText(text, style, width, height, advances);
    return measuredAsWanted(width, height, advances, want);
}

const char16_t* texts[] = {
    u"Hello world",
    u"office ffi fl",
    u"AVAWA To Ta",
    u"caf\u00e9 na\u00efve",
    u"\U0001F600 smile",
    u"a\U0001D400b",
    u"x\xD800y",
    u"Tab\there",
    u"two\nlines",
    u"Wavy fjords 1234",
    u"\u05E9\u05DC\u05D5\u05DD",
    u"zz",
};
} // namespace

// On the renderer's own measuring context, texts told ahead and measured in
// their style or another, then the same texts on a caller's context at other
// zooms: every width and line is the browser's.
TEST(RendererOwnContext, TextsToldAheadHaveTheBrowsersWidthsAndLinesThereAndOnACallersContext)
{
    ASSERT_TRUE(wxtest::ensureGui());
    const auto renderer = std::make_unique<WebRendererWxWidgets>();
    Canvas canvas(10, 10);
    // The fixed seed gives the same sizes, faces and styles on each run, so a failing round can be
    // repeated.
    std::mt19937 random(7);
    const char16_t* faces[] = {u"DejaVu Sans", u"DejaVu Serif", u"Liberation Sans"};
    for (int round = 0; round < 6; ++round)
    {
        {
            // The inner block ends this scope before the same renderer begins again on the canvas
            // further down.
            ScopedRenderBegin measuring = ScopedRenderBegin::measuring(renderer.get());
            ASSERT_TRUE(measuring.isBegun());
            // Only the middle pass calls finishMeasuringAhead. The first and last go straight from
            // telling to measuring, so both orders are covered.
            for (int pass = 0; pass < 3; ++pass)
            {
                std::vector<TextStyle> styles;
                for (const char16_t* t : texts)
                {
                    // Sizes run from 8 to 37. The remainder is taken before the cast, so a large
                    // random value cannot turn negative.
                    TextStyle s = dejaVu(8 + static_cast<s32>(random() % 30));
                    s.fontFamily = faces[random() % 3];
                    s.flags = random() % 2 ? TextStyle::Bold : 0;
                    styles.push_back(s);
                    renderer->measureTextAhead(stringw(t), s);
                }
                if (pass == 1)
                    renderer->finishMeasuringAhead();
                for (size_t i = 0; i < std::size(texts); ++i)
                {
                    // About one text in four is measured in its neighbour's style, so what was
                    // told ahead for it may not fit and must not be used blindly. The index wraps:
                    // the last of the 12 texts, i = 11, takes styles[0].
                    TextStyle s = random() % 4 == 0 ? styles[(i + 1) % styles.size()] : styles[i];
                    const stringw text(texts[i]);
                    // The wanted values come from the canvas's context, not the renderer's; only
                    // the font is made by the renderer.
                    const TextMeasurement want =
                        measureAsTheBrowserPlacesText(*canvas.context(), renderer->makeFont(s), text, 1.0);
                    ASSERT_TRUE(measuresAs(*renderer, text, s, want))
                        << kem::core::wideToUtf8(text).c_str() << " round " << round;
                }
            }
            // Without this the widths could all be right although no text had been shaped ahead,
            // and the passes above would prove nothing about it.
            EXPECT_GT(renderer->getTextsShapedAhead(), 0u);
        }
        const float zoom = round % 2 ? 1.5f : 1.0f;
        ScopedRenderBegin onDC = ScopedRenderBegin::onDC(renderer.get(), canvas.context(), zoom, 10, 10, false);
        ASSERT_TRUE(onDC.isBegun());
        for (const char16_t* t : texts)
        {
            TextStyle s = dejaVu(13);
            renderer->measureTextAhead(stringw(t), s);
        }
        for (const char16_t* t : texts)
        {
            TextStyle s = dejaVu(13);
            const stringw text(t);
            // The zoom is handed to the reference here, while measureText gets none and has to
            // take it from the scope begun above.
            const TextMeasurement want =
                measureAsTheBrowserPlacesText(*canvas.context(), renderer->makeFont(s), text, zoom);
            ASSERT_TRUE(measuresAs(*renderer, text, s, want))
                << kem::core::wideToUtf8(text).c_str() << " zoom " << zoom;
        }
    }
}

// Shared among threads, as a publish laying out pages on every core shares
// it, the renderer measures every text, told ahead or not, on each thread in
// a font map of the thread's own, as it does for one thread.
TEST(RendererOwnContext, MeasuringSharedAmongThreadsMeasuresAsOnOneThread)
{
    ASSERT_TRUE(wxtest::ensureGui());
    // Holds what the different measuring calls return for one text at one size, so that two runs
    // can be compared as a whole.
    struct SMeasured
    {
        float width = 0;
        s32 height = 0;
        array<float> advances;
        kem::render::STextReach reach;
        kem::render::STextReach fontReach;
        s32 fontHeight = 0;
        s32 size[2] = {};
        array<s32> widths;
        bool operator==(const SMeasured& other) const
        {
            // The sizes are compared first because std::equal with three iterators reads as many
            // elements from the second range as the first one has. Floats are compared exactly: a
            // thread may not differ even by a rounding.
            return width == other.width && height == other.height && advances.size() == other.advances.size() &&
                   std::equal(advances.begin(), advances.end(), other.advances.begin()) &&
                   reach == other.reach && fontReach == other.fontReach &&
                   fontHeight == other.fontHeight && size[0] == other.size[0] && size[1] == other.size[1] &&
                   widths.size() == other.widths.size() &&
                   std::equal(widths.begin(), widths.end(), other.widths.begin());
        }
    };
    // The texts, and one the layout cannot measure (it starts with a NUL):
    // the toolkit measures it on the renderer's context.
    std::vector<stringw> measuredTexts(std::begin(texts), std::end(texts));
    // The length is given because reading up to the terminator would stop at the leading NUL. It
    // counts that NUL and the four letters.
    measuredTexts.push_back(stringw(u"\0lead", 5));
    // Threads run this at the same time. It only reads measuredTexts and keeps its style and
    // results local, so the renderer is the one object they contend for.
    const auto measure = [&](WebRendererWxWidgets& renderer, size_t text, s32 size, bool toldAhead)
    {
        TextStyle style = dejaVu(size);
        // Odd sizes are bold and even ones regular, so neighbouring sizes differ in weight too.
        style.flags = size % 2 ? TextStyle::Bold : 0;
        SMeasured measured;
        const stringw& measuredText = measuredTexts[text];
        if (toldAhead)
            renderer.measureTextAhead(measuredText, style);
        renderer.measureText(measuredText, style, measured.width, measured.height, measured.advances, &measured.reach);
        renderer.getFontReach(style, measured.fontReach);
        measured.fontHeight = renderer.getFontHeight(style);
        // In a style of its own: the cache measureText fills would answer
        // for it otherwise.
        style.flags |= TextStyle::Italic;
        renderer.getTextSize(measuredText, style, measured.size[0], measured.size[1]);
        renderer.getCharWidths(measuredText, style, measured.widths);
        return measured;
    };
    constexpr s32 sizes = 24;
    const size_t count = measuredTexts.size();
    // Filled size by size, so a result sits at (size - 8) * count + text. With 13 texts, size 10
    // and text 3 are at 2 * 13 + 3 = 29.
    std::vector<SMeasured> alone;
    {
        // A separate renderer, gone after this block, so nothing it cached can answer for the
        // shared one.
        WebRendererWxWidgets renderer;
        const ScopedRenderBegin measuring = ScopedRenderBegin::measuring(&renderer);
        ASSERT_TRUE(measuring.isBegun());
        for (s32 size = 8; size < 8 + sizes; ++size)
            for (size_t text = 0; text < count; ++text)
                alone.push_back(measure(renderer, text, size, false));
    }

    // Other threads alone, then with the thread that shared measuring
    // measuring too, as a publish lays pages out.
    WebRendererWxWidgets renderer;
    const ScopedRenderBegin measuring = ScopedRenderBegin::measuring(&renderer);
    for (const bool sharerToo : {false, true})
    {
        ASSERT_TRUE(renderer.shareMeasuring(true));
        // All four slots exist before a thread starts, and each thread appends only to its own, so
        // no lock is needed.
        std::vector<std::vector<SMeasured>> byThread(4);
        const auto measureAll = [&](size_t t)
        {
            // Each thread in its own order, half of them told ahead.
            for (s32 i = 0; i < sizes; ++i)
            {
                // Each thread starts five sizes after the one before and wraps, so different sizes
                // are measured at once yet each thread covers all 24. Thread 3 starts at 23 and
                // returns to 8 at i = 9.
                const s32 size = 8 + (i + static_cast<s32>(t) * 5) % sizes;
                for (size_t text = 0; text < count; ++text)
                    byThread[t].push_back(measure(renderer, text, size, (text + t) % 2 == 0));
            }
        };
        std::vector<std::thread> threads;
        // When the sharing thread takes part, slot 0 is left to it and three threads are started
        // instead of four.
        for (size_t t = sharerToo ? 1 : 0; t < byThread.size(); ++t)
            threads.emplace_back(measureAll, t);
        if (sharerToo)
            measureAll(0);
        // The results and counts below may be read only after the joins.
        for (std::thread& thread : threads)
            thread.join();
        // The sharing thread is not counted: four are expected in the first round and three in the
        // second. The count must also outlast the threads, which have ended by now.
        EXPECT_EQ(renderer.getThreadsMeasuringOnTheirOwn(), threads.size());
        // Each thread kept what it measured apart from the renderer's own.
        if (!sharerToo)
        {
            EXPECT_EQ(renderer.getCachedMeasurementCount(), 0u);
        }
        // Ending the sharing resets the count, so the second round starts from zero.
        renderer.shareMeasuring(false);
        EXPECT_EQ(renderer.getThreadsMeasuringOnTheirOwn(), 0u);
        for (size_t t = 0; t < byThread.size(); ++t)
        {
            // Stops before the indexing below could read past a short result.
            ASSERT_EQ(byThread[t].size(), alone.size());
            for (s32 i = 0; i < sizes; ++i)
            {
                // Must stay the same formula as in measureAll, since byThread is in visiting order
                // and alone in size order. For thread 2 and i = 3 the size is 21, so entry 39 +
                // text is compared with entry 169 + text.
                const s32 size = 8 + (i + static_cast<s32>(t) * 5) % sizes;
                for (size_t text = 0; text < count; ++text)
                    EXPECT_TRUE(byThread[t][static_cast<size_t>(i) * count + text] ==
                                alone[static_cast<size_t>(size - 8) * count + text])
                        << kem::core::wideToUtf8(measuredTexts[text]).c_str() << " at " << size << " on thread " << t
                        << (sharerToo ? " beside the sharing thread" : "");
            }
        }
    }
}

// Measuring on the renderer's own offscreen context between two texts drawn
// there leaves the pixels as drawing alone does: the texts drawn after it
// keep their own fonts.
TEST(RendererOwnContext, MeasuringBetweenDrawnTextsLeavesTheirPixels)
{
    ASSERT_TRUE(wxtest::ensureGui());
    // Each call makes a new renderer, so the run that measures cannot leave anything cached for
    // the other.
    const auto draw = [](bool measureFirst)
    {
        const auto renderer = std::make_unique<WebRendererWxWidgets>();
        std::vector<unsigned char> pixels;
        ScopedRenderBegin offscreen = ScopedRenderBegin::offscreen(renderer.get(), 300, 200);
        EXPECT_TRUE(offscreen.isBegun());
        // White makes every untouched byte 255, which the count after the lambda relies on.
        renderer->clear(0xffffffff);
        // The two styles differ in size, family and flags, so a font left behind by measuring
        // would show in the next text.
        TextStyle a = dejaVu(20);
        TextStyle b = dejaVu(9);
        b.flags = TextStyle::Bold | TextStyle::Underline;
        b.fontFamily = u"DejaVu Serif";
        renderer->drawText(0, 0, a, stringw(u"First"));
        if (measureFirst)
        {
            // The results are ignored; only what measuring does to the context matters here.
            float w;
            s32 h;
            array<float> widths;
            renderer->measureTextAhead(stringw(u"Second line"), b);
            renderer->measureText(stringw(u"Second line"), b, w, h, widths);
            renderer->measureText(stringw(u"Third"), a, w, h, widths);
            renderer->measureText(stringw(u"Fourth"), b, w, h, widths);
        }
        renderer->drawText(0, 50, b, stringw(u"Second line"));
        renderer->drawText(0, 100, a, stringw(u"Third"));
        // The cast relies on offscreen rendering using a wxMemoryDC, whose selected bitmap holds
        // the picture. It is read while the scope is still open.
        auto* context = static_cast<wxMemoryDC*>(renderer->getDC());
        const wxImage image = context ? context->GetSelectedBitmap().ConvertToImage() : wxImage();
        // wxImage keeps three bytes a pixel, so 300x200 pixels give 180000 bytes.
        pixels.assign(image.GetData(), image.GetData() + image.GetWidth() * image.GetHeight() * 3);
        return pixels;
    };
    const auto drawn = draw(false);
    // Rules out two blank pictures, which would pass the comparison below.
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), 255), static_cast<long>(drawn.size()));
    EXPECT_EQ(draw(true), drawn);
}

} // namespace webrendererowncontexttexttest
