/*
 * Checks how the renderer measures text: widths, heights and advances per UTF-16 unit, against
 * each other and against the toolkit's own answers, and the way it picks a face and a point size.
 * The parameterized tests run for both renderer kinds and measure inside a ScopedRenderTarget,
 * which ties the renderer to a memory canvas and a zoom until its block ends; another zoom takes
 * another target. The RendererFontFamily tests make their own renderers once the toolkit is up,
 * and watch the number of fonts made and the measuring serial. Kept measurements and fonts must
 * never change an answer, so several tests repeat calls in different orders.
 */
#include "render/wx/WebRendererWxWidgets.h"

#include "RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "render/wx/WxText.h"

#include <gtest/gtest.h>
#include <wx/font.h>

#include <limits>

using kem::s32;
using kem::core::array;
using kem::core::stringw;
using kem::render::fromWx;
using kem::render::ScopedRenderTarget;
using kem::render::TextStyle;
using kem::render::WebRendererWxWidgets;
using namespace rendertest;

namespace
{
// An empty fixture gives these tests a suite name of their own, which the instantiation below
// needs to run them once per renderer kind.
class RendererText : public RendererTest
{
};

s32 sum(const array<s32>& widths)
{
    s32 total = 0;
    for (s32 w : widths)
        total += w;
    return total;
}
} // namespace

// The advances must sum to exactly the width of the whole text, not just come near it. Fractional
// zooms matter most here: rounding each advance by itself could drift from the rounded total.
TEST_P(RendererText, CharWidthsAddUpToTheTextWidthAtEveryZoom)
{
    // Narrow and wide letters, a tab, a single letter, and pairs that a font may join or kern,
    // where an advance depends on the neighbouring letters.
    const char16_t* texts[] = {u"Hello, world", u"iiiiiiiiiiWWWWWWWWWW", u"Tab\there", u"A", u"fi fl ffi AVAVA"};
    const float zooms[] = {1.0f, 1.5f, 2.0f, 0.75f, 3.3f};
    Canvas canvas(10, 10);
    for (float zoom : zooms)
    {
        ScopedRenderTarget target(renderer.get(), canvas.context(), zoom, 1.0f, 10, 10);
        for (const char16_t* text : texts)
        {
            array<s32> widths;
            renderer->getCharWidths(stringw(text), dejaVu(13), widths);
            s32 w = 0, h = 0;
            renderer->getTextSize(stringw(text), dejaVu(13), w, h);
            // There is one advance per UTF-16 unit, so the count must match before the sum says
            // anything.
            ASSERT_EQ(widths.size(), stringw(text).size());
            EXPECT_EQ(sum(widths), w) << "zoom " << zoom;
            EXPECT_GT(w, 0);
        }
    }
}

// The emoji takes two UTF-16 units, so the text has four: a, the two halves of the pair, and b.
// The first half carries the full advance and the second 0, which keeps indices into the widths
// equal to indices into the string.
TEST_P(RendererText, WidthsArePerUtf16UnitWithZeroForTheSecondHalfOfAPair)
{
    Canvas canvas(10, 10);
    ScopedRenderTarget target(renderer.get(), canvas.context(), 1.0f, 1.0f, 10, 10);
    const stringw text(u"a\U0001F600b");
    ASSERT_EQ(text.size(), 4u);
    array<s32> widths;
    renderer->getCharWidths(text, dejaVu(12), widths);
    // Stops the test here on a wrong count, as the fixed indices below would read past the end of
    // a shorter list.
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_GT(widths[0], 0);
    EXPECT_GT(widths[1], 0);
    EXPECT_EQ(widths[2], 0);
    EXPECT_GT(widths[3], 0);
    s32 w = 0, h = 0;
    renderer->getTextSize(text, dejaVu(12), w, h);
    EXPECT_EQ(sum(widths), w);
}

// At zoom 2 the size 20 font is made with 40 points, so its height on the canvas is about doubled.
// The renderer has to bring it back to the scale of zoom 1 before returning it.
TEST_P(RendererText, FontHeightIsInDocumentPixelsLikeTheWidths)
{
    Canvas canvas(10, 10);
    s32 atOne = 0, atTwo = 0, textHeightAtTwo = 0;
    {
        ScopedRenderTarget target(renderer.get(), canvas.context(), 1.0f, 1.0f, 10, 10);
        atOne = renderer->getFontHeight(dejaVu(20));
    }
    {
        ScopedRenderTarget target(renderer.get(), canvas.context(), 2.0f, 1.0f, 10, 10);
        atTwo = renderer->getFontHeight(dejaVu(20));
        s32 w = 0;
        renderer->getTextSize(stringw(u"H"), dejaVu(20), w, textHeightAtTwo);
    }
    // The lower bound catches a height that is missing or far too small, which the comparison of
    // the two zooms alone would let through if both were equally wrong.
    EXPECT_GT(atOne, 15);
    // One pixel of difference is allowed for rounding, as the larger font need not measure exactly
    // twice the smaller.
    EXPECT_NEAR(atTwo, atOne, 1);
    // One line of text is as high as its font. Both values come from the same target, so they must
    // agree exactly.
    EXPECT_EQ(atTwo, textHeightAtTwo);
}

TEST_P(RendererText, BoldTextIsWider)
{
    Canvas canvas(10, 10);
    ScopedRenderTarget target(renderer.get(), canvas.context(), 1.0f, 1.0f, 10, 10);
    TextStyle bold = dejaVu(16);
    // The flag is the single difference between the two styles, so a wider result shows that it
    // reached the font used for measuring.
    bold.flags = TextStyle::Bold;
    s32 regularWidth = 0, boldWidth = 0, h = 0;
    renderer->getTextSize(stringw(u"Some words"), dejaVu(16), regularWidth, h);
    renderer->getTextSize(stringw(u"Some words"), bold, boldWidth, h);
    EXPECT_GT(boldWidth, regularWidth);
}

// Texts measured again (in either order of the two calls, in a style that
// differs only in a font bit, at another zoom) give exactly what a fresh
// target measures.
TEST_P(RendererText, RepeatedMeasurementsEqualFreshOnes)
{
    struct Measured
    {
        s32 width = 0;
        s32 height = 0;
        array<s32> widths;
    };
    const char16_t* texts[] = {u"Hello, world", u"two\nlines", u"a\U0001F600b", u"fi fl ffi AVAVA"};
    TextStyle bold = dejaVu(13);
    bold.flags = TextStyle::Bold;
    // The first two styles share family and size and differ in the bold bit alone, so measurements
    // kept without regard to the flags would be mixed up.
    const TextStyle styles[] = {dejaVu(13), bold, dejaVu(9)};
    const float zooms[] = {1.0f, 1.5f};
    Canvas canvas(10, 10);
    for (float zoom : zooms)
        for (const TextStyle& style : styles)
            for (const char16_t* text : texts)
            {
                // Size and advances are each taken on a target of their own, so neither call
                // follows another on the same target.
                Measured fresh;
                {
                    ScopedRenderTarget target(renderer.get(), canvas.context(), zoom, 1.0f, 10, 10);
                    renderer->getTextSize(stringw(text), style, fresh.width, fresh.height);
                }
                {
                    ScopedRenderTarget target(renderer.get(), canvas.context(), zoom, 1.0f, 10, 10);
                    renderer->getCharWidths(stringw(text), style, fresh.widths);
                }
                // This target stays open through both rounds, so later calls repeat texts already
                // measured on it.
                ScopedRenderTarget target(renderer.get(), canvas.context(), zoom, 1.0f, 10, 10);
                // Round 0 asks for the advances before the size, round 1 for the size first. By
                // round 1 each text has been measured in each style on this target.
                for (int round = 0; round < 2; ++round)
                    for (const TextStyle& other : styles)
                    {
                        Measured again;
                        if (round == 0)
                            renderer->getCharWidths(stringw(text), other, again.widths);
                        renderer->getTextSize(stringw(text), other, again.width, again.height);
                        renderer->getCharWidths(stringw(text), other, again.widths);
                        // The other styles are measured just to come between the repeated calls.
                        // Comparing addresses picks out the one style that fresh was measured in.
                        if (&other != &style)
                            continue;
                        EXPECT_EQ(again.width, fresh.width) << "zoom " << zoom;
                        EXPECT_EQ(again.height, fresh.height) << "zoom " << zoom;
                        // The loop below indexes both lists by the length of fresh, so the lengths
                        // must be equal first.
                        ASSERT_EQ(again.widths.size(), fresh.widths.size());
                        for (kem::u32 i = 0; i < fresh.widths.size(); ++i)
                            EXPECT_EQ(again.widths[i], fresh.widths[i]) << "zoom " << zoom << " unit " << i;
                    }
            }
}

// Size and advances are what the toolkit's own two calls answer for the
// same text in the same font, for texts that shape, fall back, run right to
// left, combine and break into lines.
TEST_P(RendererText, MeasurementsAreTheToolkitsOwn)
{
    const char16_t* texts[] = {
        u"Hello, world",
        u"fi fl ffi AVAVA Wy",
        u"e\u0301 a\u0308 combined",
        u"\u05E9\u05DC\u05D5\u05DD and \u0645\u0631\u062D\u0628\u0627",
        u"\u4E2D\u6587 mixed",
        u"a\U0001F600b",
        u"Tab\there",
        u"two\nlines",
        u"item\u2029",
        u"  spaced  ",
        u"x",
    };
    TextStyle bold = dejaVu(13);
    bold.flags = TextStyle::Bold;
    TextStyle serif = dejaVu(9);
    serif.fontFamily = u"Liberation Serif";
    serif.flags = TextStyle::Italic;
    const TextStyle styles[] = {dejaVu(12), bold, serif};
    Canvas canvas(10, 10);
    // Zoom 1 makes the renderer's results directly comparable with the toolkit's, with no scaling
    // between them.
    ScopedRenderTarget target(renderer.get(), canvas.context(), 1.0f, 1.0f, 10, 10);
    for (const TextStyle& style : styles)
        for (const char16_t* text : texts)
        {
            const stringw units(text);
            s32 width = 0, height = 0;
            renderer->getTextSize(units, style, width, height);
            array<s32> widths;
            renderer->getCharWidths(units, style, widths);

            wxMemoryDC& dc = *canvas.context();
            // The toolkit measures in the font selected on the context, so the renderer's own font
            // for this style has to be set before the two calls below.
            dc.SetFont(renderer->makeFont(style));
            const wxString wxText = kem::render::toWx(units);
            wxCoord toolkitWidth = 0, toolkitHeight = 0;
            dc.GetTextExtent(wxText, &toolkitWidth, &toolkitHeight);
            wxArrayInt extents;
            ASSERT_TRUE(dc.GetPartialTextExtents(wxText, extents));
            // The last extent is read below, which needs at least one entry.
            ASSERT_FALSE(extents.empty());
            // Without a line feed the last running extent is the full width. With one, the
            // expected width comes from GetTextExtent instead. Just '\n' counts here, so the text
            // ending in U+2029 is compared as one line.
            const bool oneLine = wxText.Find('\n') == wxNOT_FOUND;
            EXPECT_EQ(width, oneLine ? extents.back() : toolkitWidth) << fromWx(wxText).size();
            EXPECT_EQ(height, toolkitHeight);
            // One prefix extent per code point; the second unit of a pair
            // is 0 wide.
            ASSERT_EQ(widths.size(), units.size());
            // Extents are running totals, so an advance is the difference between two neighbours:
            // extents of 7, 15 and 20 mean advances of 7, 8 and 5.
            s32 previous = 0;
            size_t character = 0;
            for (kem::u32 i = 0; i < units.size(); ++i)
            {
                // Matches a low surrogate that directly follows a high one. The check of i comes
                // first so that units[i - 1] is never read before the start.
                if (i > 0 && units[i] >= 0xDC00 && units[i] <= 0xDFFF && units[i - 1] >= 0xD800 &&
                    units[i - 1] <= 0xDBFF)
                {
                    EXPECT_EQ(widths[i], 0);
                    // Neither previous nor character moves on for the second half. In the text
                    // with the emoji, units 0, 1 and 3 thus use extents 0, 1 and 2.
                    continue;
                }
                EXPECT_EQ(widths[i], extents[character] - previous) << "unit " << i;
                previous = extents[character++];
            }
        }
    EXPECT_TRUE(renderer->measuredInOneLayout());
}

// Measuring selects the style's font on the target, measured anew or kept,
// and leaves nothing else there: a caller drawing on its own context next
// draws in that font.
TEST_P(RendererText, MeasuringLeavesTheStylesFontOnTheTarget)
{
    TextStyle bold = dejaVu(13);
    bold.flags = TextStyle::Bold;
    TextStyle serif = dejaVu(9);
    serif.fontFamily = u"Liberation Serif";
    // The last two repeat the first two, so their texts have already been measured on this target.
    // The font must be selected even when no new measuring is needed.
    const TextStyle styles[] = {dejaVu(12), bold, serif, dejaVu(12), bold};
    Canvas canvas(10, 10);
    wxMemoryDC& dc = *canvas.context();
    ScopedRenderTarget target(renderer.get(), &dc, 1.0f, 1.0f, 10, 10);
    // At 30 points it differs in size from the styles above, so a call that fails to select its
    // font is noticed.
    const wxFont callersFont(wxFontInfo(30).FaceName("DejaVu Serif"));
    const auto expectStylesFont = [&dc](const TextStyle& style, const char* call)
    {
        const wxFont& selected = dc.GetFont();
        // The sizes can be compared directly because the target's zoom is 1.
        EXPECT_EQ(selected.GetPointSize(), style.size) << call;
        EXPECT_EQ(selected.GetFaceName(), kem::render::toWx(style.fontFamily)) << call;
        EXPECT_EQ(selected.GetWeight(), style.flags & TextStyle::Bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL)
            << call;
    };
    for (const TextStyle& style : styles)
    {
        SCOPED_TRACE(testing::Message() << style.size);
        s32 w = 0, h = 0;
        array<s32> widths;
        // The caller's font is put back before each call, so that no call passes thanks to the
        // font an earlier one selected.
        dc.SetFont(callersFont);
        renderer->getTextSize(stringw(u"Hello"), style, w, h);
        expectStylesFont(style, "size");
        dc.SetFont(callersFont);
        renderer->getCharWidths(stringw(u"Hello"), style, widths);
        expectStylesFont(style, "advances");
        dc.SetFont(callersFont);
        // Unlike "Hello", this text is never passed to getTextSize, so its advances are asked for
        // with no size measured before.
        renderer->getCharWidths(stringw(u"World"), style, widths);
        expectStylesFont(style, "advances first");
    }
}

TEST_P(RendererText, MeasurementsKeptAreBounded)
{
    Canvas canvas(10, 10);
    ScopedRenderTarget target(renderer.get(), canvas.context(), 1.0f, 1.0f, 10, 10);
    const kem::u32 capacity = kem::render::TextMeasurementCache::Capacity;
    // Each number makes a different text, so ten more texts than the capacity are measured. The
    // limit is checked after every one and not just at the end.
    for (kem::u32 i = 0; i < capacity + 10; ++i)
    {
        s32 w = 0, h = 0;
        renderer->getTextSize(stringw(i), dejaVu(12), w, h);
        ASSERT_LE(renderer->getCachedMeasurementCount(), capacity);
    }
    // An empty cache would meet the limit too; this shows that measurements are in fact kept, even
    // after the capacity was passed.
    EXPECT_GT(renderer->getCachedMeasurementCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, RendererText, ::testing::Values(Kind::DeviceContext, Kind::GraphicsContext),
                         kindName);

TEST(RendererFontFamily, FallsBackOverTheInstalledFaces)
{
    // Comes before any font is made, as wx fonts need an initialised toolkit.
    ASSERT_TRUE(wxtest::ensureGui());
    WebRendererWxWidgets renderer;
    array<stringw> installed;
    installed.push_back(stringw(u"DejaVu Sans"));
    installed.push_back(stringw(u"Liberation Serif"));
    // Replaces the list of installed faces, so the expected results don't depend on the fonts of
    // the machine.
    renderer.setInstalledFaceNames(installed);

    struct Case
    {
        const char16_t* list;
        // The expected face keeps the spelling of the style's list, not that of the installed
        // face: "dejavu sans" stays in lower case. Arial is the last resort and is given although
        // it is not in the installed list.
        const char16_t* face;
    };
    const Case cases[] = {
        {u"", u"Arial"},
        {u"Nowhere Sans", u"Nowhere Sans"},                      // one name: taken unchecked
        {u"Nowhere, DejaVu Sans, Other", u"DejaVu Sans"},        // second installed, blank trimmed
        {u"Nowhere,  Other  ", u"Other"},                        // two names: second trimmed, unchecked
        {u" DejaVu Sans,Liberation Serif", u"Liberation Serif"}, // a leading blank is never installed
        {u"dejavu sans, Other", u"dejavu sans"},                 // installed, case-insensitive
        {u"Nowhere, Other, Third", u"Arial"},                    // none installed
        {u"Nowhere, Other, Liberation Serif, x", u"Liberation Serif"},
        {u"Nowhere,,Other", u"Arial"},  // empty second name
        {u"Nowhere, ,Other", u""},      // blank second name
        {u"Nowhere, Other,", u"Arial"}, // empty third name
        {u"Nowhere, Other, ,x", u""},   // blank third name
    };
    for (const Case& c : cases)
    {
        TextStyle style;
        style.fontFamily = c.list;
        EXPECT_EQ(fromWx(renderer.resolveFontFamily(style)), stringw(c.face))
            << kem::core::stringc(stringw(c.list)).c_str();
    }
}

// Texts keep their measurements under the renderer's measuring serial: each
// renderer has its own, and another list of faces to fall back on makes a
// new one, as the same text may then be measured in another face.
TEST(RendererFontFamily, AnotherFaceListRenewsTheMeasuringSerial)
{
    ASSERT_TRUE(wxtest::ensureGui());
    WebRendererWxWidgets first;
    WebRendererWxWidgets second;
    // The serial is already non-zero before a face list has been set.
    EXPECT_NE(first.getMeasuringSerial(), 0u);
    EXPECT_NE(first.getMeasuringSerial(), second.getMeasuringSerial());
    const kem::u64 before = first.getMeasuringSerial();
    array<stringw> installed;
    installed.push_back(stringw(u"DejaVu Sans"));
    first.setInstalledFaceNames(installed);
    EXPECT_NE(first.getMeasuringSerial(), before);
    // The new serial must also differ from those of other renderers. With a counter per renderer,
    // serials 1 and 2 would collide as soon as the first was raised by one.
    EXPECT_NE(first.getMeasuringSerial(), second.getMeasuringSerial());
}

TEST(RendererFontFamily, FontIsMadeOncePerStyleAndZoom)
{
    ASSERT_TRUE(wxtest::ensureGui());
    WebRendererWxWidgets renderer;
    Canvas canvas(40, 40);
    TextStyle style = dejaVu(10);
    s32 w = 0, h = 0;
    array<s32> widths;
    // Every text operation asks for the font; one style at one zoom makes it once.
    const auto useText = [&]
    {
        // The style is captured by reference, so the changes made to it between the calls below
        // take effect here.
        renderer.getTextSize(stringw(u"abc"), style, w, h);
        renderer.getCharWidths(stringw(u"abc"), style, widths);
        renderer.getFontHeight(style);
        renderer.drawText(0, 0, style, stringw(u"abc"));
    };
    {
        ScopedRenderTarget target(&renderer, canvas.context(), 1.0f, 1.0f, 40, 40);
        const wxFont first = renderer.makeFont(style);
        EXPECT_EQ(first.GetPointSize(), 10);
        EXPECT_EQ(first.GetFaceName(), wxString("DejaVu Sans"));
        useText();
        useText();
        // The count covers the direct makeFont call as well as the eight text operations after it.
        EXPECT_EQ(renderer.getFontsMade(), 1);
        style.color = 0xff00ff00; // not part of the font
        style.lineHeight = 2.0f;
        useText();
        EXPECT_EQ(renderer.getFontsMade(), 1);
    }
    {
        // Ending the first target and opening one at another zoom does not reset the count, so the
        // checks below continue from 1.
        ScopedRenderTarget target(&renderer, canvas.context(), 1.5f, 1.0f, 40, 40);
        useText();
        EXPECT_EQ(renderer.getFontsMade(), 2) << "another zoom";
        // Size 10 at zoom 1.5 gives 15 points. The font was made in useText, so this call adds
        // none.
        EXPECT_EQ(renderer.makeFont(style).GetPointSize(), 15);
        style.flags = TextStyle::Italic | TextStyle::Underline;
        useText();
        EXPECT_EQ(renderer.getFontsMade(), 3) << "other flags";
        const wxFont italic = renderer.makeFont(style);
        EXPECT_EQ(italic.GetStyle(), wxFONTSTYLE_ITALIC);
        EXPECT_TRUE(italic.GetUnderlined());
        EXPECT_EQ(italic.GetWeight(), wxFONTWEIGHT_NORMAL);
        // Two fonts are added before the next check, one for the new size and one for the new
        // family, which takes the count from 3 to 5.
        style.size = 11;
        useText();
        style.fontFamily = u"Liberation Serif";
        useText();
        EXPECT_EQ(renderer.getFontsMade(), 5) << "another size, another family";
    }
}

// The point size is size times zoom, rounded half up and held between 1 and 4096. Zero and
// negative sizes therefore end at 1.
TEST(RendererFontFamily, PointSizeIsZoomedRoundedAndClamped)
{
    ASSERT_TRUE(wxtest::ensureGui());
    WebRendererWxWidgets renderer;
    struct Case
    {
        s32 size;
        float zoom;
        int points;
    };
    // Converting a float outside the range of int is undefined in C++, so the limits must be
    // applied before the conversion. Even at zoom 1 the largest s32 is affected, as it becomes
    // 2147483648 when rounded to a float.
    const s32 most = std::numeric_limits<s32>::max();
    const s32 least = std::numeric_limits<s32>::min();
    const Case cases[] = {
        {12, 2.0f, 24},
        {9, 1.5f, 14}, // floor(13.5 + 0.5)
        {0, 1.0f, 1},
        {-5, 2.0f, 1},
        {5000, 1.0f, 4096},
        // Sizes from a damaged file whose zoomed value leaves int.
        {most, 1.5f, 4096},
        {most, 1.0f, 4096},
        {least, 1.5f, 1},
    };
    for (const Case& c : cases)
    {
        // The zoom is set directly, as making a font needs no render target.
        renderer.setZoom(c.zoom);
        EXPECT_EQ(renderer.makeFont(dejaVu(c.size)).GetPointSize(), c.points) << c.size << " at " << c.zoom;
    }
}
