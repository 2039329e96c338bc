#include "render/wx/WebRendererWxWidgets.h"

#include "render/RendererTestSupport.h"
#include "core/text/kemUtf.h"
#include "render/ScopedRenderTarget.h"
#include "render/TextReach.h"
#include "render/wx/WxText.h"

#include <gtest/gtest.h>
#include <wx/font.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace webrenderertexttest
{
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

// What texts are measured in again and again: two sizes, one of them bold
// too, at two zooms.
std::array<TextStyle, 3> remeasuredStyles()
{
    TextStyle bold = dejaVu(13);
    bold.flags = TextStyle::Bold;
    return {dejaVu(13), bold, dejaVu(9)};
}
constexpr float remeasuredZooms[] = {1.0f, 1.5f};
} // namespace

TEST_P(RendererText, CharWidthsAddUpToTheTextWidthAtEveryZoom)
{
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
            ASSERT_EQ(widths.size(), stringw(text).size());
            EXPECT_EQ(sum(widths), w) << "zoom " << zoom;
            EXPECT_GT(w, 0);
        }
    }
}

TEST_P(RendererText, WidthsArePerUtf16UnitWithZeroForTheSecondHalfOfAPair)
{
    Canvas canvas(10, 10);
    ScopedRenderTarget target(renderer.get(), canvas.context(), 1.0f, 1.0f, 10, 10);
    const stringw text(u"a\U0001F600b");
    ASSERT_EQ(text.size(), 4u);
    array<s32> widths;
    renderer->getCharWidths(text, dejaVu(12), widths);
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_GT(widths[0], 0);
    EXPECT_GT(widths[1], 0);
    EXPECT_EQ(widths[2], 0);
    EXPECT_GT(widths[3], 0);
    s32 w = 0, h = 0;
    renderer->getTextSize(text, dejaVu(12), w, h);
    EXPECT_EQ(sum(widths), w);
}

// Every space takes a space's room wherever it stands: at the start, in a
// run between words, at the end, alone.
TEST_P(RendererText, EverySpaceTakesTheRoomOfASpace)
{
    Canvas canvas(10, 10);
    ScopedRenderTarget target(renderer.get(), canvas.context(), 1.0f, 1.0f, 10, 10);
    float space = 0.0f;
    s32 height = 0;
    array<float> advances;
    renderer->measureText(stringw(u" "), dejaVu(16), space, height, advances);
    ASSERT_GT(space, 3.0f);
    const std::pair<const char16_t*, const char16_t*> spacedAndPlain[] = {
        {u"   Leading", u"Leading"},          {u" Leading", u"Leading"},   {u"Trailing   ", u"Trailing"},
        {u"Home   |   Services", u"Home | Services"}, {u"  ", u""}, {u"Left  ", u"Left"}, {u"  right", u"right"}};
    for (const auto& [spaced, plain] : spacedAndPlain)
    {
        SCOPED_TRACE(kem::core::wideToUtf8(stringw(spaced)).c_str());
        float spacedWidth = 0.0f, plainWidth = 0.0f;
        renderer->measureText(stringw(spaced), dejaVu(16), spacedWidth, height, advances);
        const stringw text(spaced);
        for (kem::u32 i = 0; i < text.size(); ++i)
        {
            if (text[i] == u' ')
            {
                EXPECT_NEAR(advances[i], space, 0.01f) << "space at " << i;
            }
        }
        if (*plain)
            renderer->measureText(stringw(plain), dejaVu(16), plainWidth, height, advances);
        const float spaces = static_cast<float>(text.size() - stringw(plain).size());
        EXPECT_NEAR(spacedWidth - plainWidth, spaces * space, 0.05f);
    }
}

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
    EXPECT_GT(atOne, 15);
    EXPECT_NEAR(atTwo, atOne, 1);
    EXPECT_EQ(atTwo, textHeightAtTwo);
}

TEST_P(RendererText, BoldTextIsWider)
{
    Canvas canvas(10, 10);
    ScopedRenderTarget target(renderer.get(), canvas.context(), 1.0f, 1.0f, 10, 10);
    TextStyle bold = dejaVu(16);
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
    const std::array<TextStyle, 3> styles = remeasuredStyles();
    Canvas canvas(10, 10);
    for (float zoom : remeasuredZooms)
        for (const TextStyle& style : styles)
            for (const char16_t* text : texts)
            {
                Measured fresh;
                {
                    ScopedRenderTarget target(renderer.get(), canvas.context(), zoom, 1.0f, 10, 10);
                    renderer->getTextSize(stringw(text), style, fresh.width, fresh.height);
                }
                {
                    ScopedRenderTarget target(renderer.get(), canvas.context(), zoom, 1.0f, 10, 10);
                    renderer->getCharWidths(stringw(text), style, fresh.widths);
                }
                ScopedRenderTarget target(renderer.get(), canvas.context(), zoom, 1.0f, 10, 10);
                for (int round = 0; round < 2; ++round)
                    for (const TextStyle& other : styles)
                    {
                        Measured again;
                        if (round == 0)
                            renderer->getCharWidths(stringw(text), other, again.widths);
                        renderer->getTextSize(stringw(text), other, again.width, again.height);
                        renderer->getCharWidths(stringw(text), other, again.widths);
                        if (&other != &style)
                            continue;
                        EXPECT_EQ(again.width, fresh.width) << "zoom " << zoom;
                        EXPECT_EQ(again.height, fresh.height) << "zoom " << zoom;
                        ASSERT_EQ(again.widths.size(), fresh.widths.size());
                        for (kem::u32 i = 0; i < fresh.widths.size(); ++i)
                            EXPECT_EQ(again.widths[i], fresh.widths[i]) << "zoom " << zoom << " unit " << i;
                    }
            }
}

// Width and advances are those of a layout that places glyphs as the browser
// does (unhinted advances at fractions of a pixel; the whole-pixel numbers
// their running sums rounded), for texts that shape, fall back, run right to
// left, combine and break into lines; each line as high as the browser makes
// it.
TEST_P(RendererText, WidthsAreTheBrowsersAndLinesAsHighAsTheBrowsers)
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
    ScopedRenderTarget target(renderer.get(), canvas.context(), 1.0f, 1.0f, 10, 10);
    for (const TextStyle& style : styles)
        for (const char16_t* text : texts)
        {
            const stringw units(text);
            s32 width = 0, height = 0;
            renderer->getTextSize(units, style, width, height);
            array<s32> widths;
            renderer->getCharWidths(units, style, widths);
            float exactWidth = 0;
            s32 exactHeight = 0;
            array<float> advances;
            renderer->measureText(units, style, exactWidth, exactHeight, advances);
            const TextMeasurement want =
                measureAsTheBrowserPlacesText(*canvas.context(), renderer->makeFont(style), units, 1.0);
            EXPECT_TRUE(wholeAsWanted(width, height, widths, want))
                << kem::core::wideToUtf8(units).c_str() << ": " << width << "x" << height << " for " << want.width
                << "x" << want.height;
            EXPECT_TRUE(measuredAsWanted(exactWidth, exactHeight, advances, want))
                << kem::core::wideToUtf8(units).c_str() << ": " << exactWidth << " for " << want.exactWidth;
            // The whole pixels are the fractions' running sums rounded, so
            // they add up to the width.
            float sum = 0;
            s32 wholeSum = 0;
            for (kem::u32 i = 0; i < widths.size() && i < advances.size(); ++i)
            {
                sum += advances[i];
                wholeSum += widths[i];
                EXPECT_EQ(wholeSum, static_cast<s32>(std::floor(sum + 0.5f)));
            }
        }
    EXPECT_TRUE(renderer->measuredInOneLayout());
}

// A text of the corpus; plain texts (one line, no tab, left to right
// throughout) are measured from their runs, the others in a layout.
struct CorpusText
{
    const char16_t* text;
    bool plain;
};

const CorpusText corpus[] = {
    {u"Hello, world", true},
    {u"AVAWAY To Ta Te Yo LT P. F, r. y,", true},
    {u"fi fl ffi ffl ff office affluent \uFB01", true},
    {u"Wy, 0123456789 $1,234.50 12:30 \u00BD \u2153 \u2122 \u00A9", true},
    {u"e\u0301 a\u0308 o\u0302\u0323 x\u0301\u0302\u0303\u0304 combined", true},
    {u"\u0301leading mark", true},
    {u"\u4E2D\u6587 mixed \u65E5\u672C\u8A9E", true},
    {u"a\U0001F600b \U0001F44D\U0001F3FD \u2764\uFE0F \U0001F1E9\U0001F1EA", true},
    {u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC \u0420\u0443\u0441\u0441\u043A\u0438\u0439", true},
    {u"\u0915\u094D\u0937 \u0E01\u0E34\u0E19 scripts", true},
    {u"\U0001D518\U0001D52B\U0001D526\U0001D520\U0001D52C\U0001D521\U0001D522", true},
    {u"\u201Ccurly\u201D \u2018single\u2019 \u2014 dash \u2026 \u00A0nbsp\u00A0", true},
    {u"soft\u00ADhyphen zero\u200Bwidth\u200Djoin\u200Cnon", true},
    {u"\u200Emark \uFFFD", true},
    {u"lone \xD800 high \xDBFF", true},
    {u"\xDC00 low \xDFFF\xD800 reversed", true},
    {u"  spaced  ", true},
    {u"x", true},
    {u" ", true},
    {u"MMMMMMMMMMiiiiiiiiiiWWWWWWWWWW", true},
    {u"Element 7 of page 12: a short paragraph of ordinary words that wraps once or twice in its box.", true},
    {u" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", true},
    {u"  T.Y, AV  Wa  ", true},
    {u"1234 56.78", true},
    {u"#*0 ()", true},
    {u"\u05E9\u05DC\u05D5\u05DD", false},
    {u"abc \u05D0\u05D1 def", false},
    {u"\u0645\u0631\u062D\u0628\u0627 \u0661\u0662\u0663", false},
    {u"123 \u0661\u0662\u0663", false},
    {u"\u200Fmark", false},
    {u"\u2066isolate\u2069", false},
    {u"\u202Bembedded\u202C", false},
    {u"Tab\there", false},
    {u"two\nlines", false},
    {u"item\u2029", false},
    {u"line\u2028separator", false},
    {u"carriage\rreturn", false},
};

namespace
{
// One face in one style: a unit of the corpus test below, so that CTest
// spreads the faces and styles over the cores (tests/render/CMakeLists.txt).
struct CorpusFace
{
    const char16_t* face;
    s32 flags;
};

class RendererTextCorpusFace : public testing::TestWithParam<CorpusFace>
{
};
} // namespace

// The renderer measures a large, varied corpus as a layout placing glyphs as
// the browser does, its lines as high as the browser makes them: every installed family and one that falls back, every
// size from 1 to 200 points for texts that kern and form ligatures, the whole corpus at common sizes, four styles, and
// at other zooms and device scales the corpus at a few sizes. The graphics-context renderer measures through the same
// calls (WidthsAreTheBrowsersAndLinesAsHighAsTheBrowsers covers both).
TEST_P(RendererTextCorpusFace, WidthsAndLinesAreTheBrowsersOverSizesAndViews)
{
    ASSERT_TRUE(wxtest::ensureGui());
    const auto renderer = std::make_unique<WebRendererWxWidgets>();
    const s32 commonSizes[] = {1,  2,  3,  5,  7,  8,  9,  10, 11, 12, 13, 14,
                               15, 16, 18, 20, 24, 28, 32, 36, 48, 72, 96, 200};
    const s32 zoomedSizes[] = {7, 12, 13, 20};
    struct View
    {
        float zoom;
        float deviceScale;
    };
    const View views[] = {{1.0f, 1.0f}, {1.5f, 1.0f}, {0.75f, 1.0f}, {1.0f, 2.0f}, {1.25f, 1.5f}};

    Canvas canvas(10, 10);
    wxMemoryDC& dc = *canvas.context();
    const auto check = [&](const TextStyle& style, const CorpusText& text, const View& view)
    {
        const stringw units(text.text);
        // As a layout measures its texts: both at once, kept by the caller
        // (and by the renderer when short).
        float laidOutWidth = 0;
        s32 laidOutHeight = 0;
        array<float> laidOutWidths;
        const kem::u32 keptAtFirst = renderer->getCachedMeasurementCount();
        const kem::u32 fromRunsAtFirst = renderer->getTextsMeasuredFromRuns();
        renderer->measureText(units, style, laidOutWidth, laidOutHeight, laidOutWidths);
        if (renderer->getCachedMeasurementCount() != keptAtFirst)
        {
            EXPECT_EQ(renderer->getTextsMeasuredFromRuns() - fromRunsAtFirst, text.plain ? 1u : 0u)
                << kem::core::wideToUtf8(units).c_str();
        }
        const kem::u32 keptBefore = renderer->getCachedMeasurementCount();
        const kem::u32 fromRunsBefore = renderer->getTextsMeasuredFromRuns();
        s32 width = 0, height = 0;
        renderer->getTextSize(units, style, width, height);
        array<s32> widths;
        renderer->getCharWidths(units, style, widths);
        // A text not measured before takes the way its kind takes.
        if (renderer->getCachedMeasurementCount() != keptBefore)
        {
            EXPECT_EQ(renderer->getTextsMeasuredFromRuns() - fromRunsBefore, text.plain ? 1u : 0u)
                << kem::core::wideToUtf8(units).c_str();
        }
        const TextMeasurement expected =
            measureAsTheBrowserPlacesText(dc, renderer->makeFont(style), units, view.zoom * view.deviceScale);
        const bool same = wholeAsWanted(width, height, widths, expected) &&
                          measuredAsWanted(laidOutWidth, laidOutHeight, laidOutWidths, expected);
        EXPECT_TRUE(same) << kem::core::wideToUtf8(units).c_str() << " in "
                          << kem::core::wideToUtf8(style.fontFamily).c_str() << " size " << style.size << " flags "
                          << style.flags << " zoom " << view.zoom << " scale " << view.deviceScale << ": " << width
                          << "x" << height << " for " << expected.width << "x" << expected.height;
        return same;
    };

    for (const View& view : views)
    {
        ScopedRenderTarget target(renderer.get(), &dc, view.zoom, view.deviceScale, 10, 10);
        const bool everySize = view.zoom == 1.0f && view.deviceScale == 1.0f;
        TextStyle style = dejaVu(12);
        style.fontFamily = GetParam().face;
        style.flags = GetParam().flags;
        if (everySize)
            for (s32 size = 1; size <= 200; ++size)
            {
                style.size = size;
                for (int t = 1; t <= 4; ++t)
                    ASSERT_TRUE(check(style, corpus[t], view));
            }
        for (const s32 size : everySize ? std::span<const s32>(commonSizes) : std::span<const s32>(zoomedSizes))
        {
            style.size = size;
            // Told ahead, as a publishing run tells them: shaped on other
            // threads where they can be.
            for (const CorpusText& text : corpus)
                renderer->measureTextAhead(stringw(text.text), style);
            renderer->finishMeasuringAhead();
            for (const CorpusText& text : corpus)
                ASSERT_TRUE(check(style, text, view));
        }
        EXPECT_TRUE(renderer->measuredInOneLayout());
    }
    EXPECT_GT(renderer->getTextsShapedAhead(), 0u);
}

namespace
{
std::vector<CorpusFace> corpusFaces()
{
    const char16_t* faces[] = {u"DejaVu Sans",       u"DejaVu Serif",         u"DejaVu Sans Mono",
                               u"Liberation Sans",   u"Liberation Serif",     u"Liberation Mono",
                               u"DejaVu Sans Light", u"DejaVu Math TeX Gyre", u"Nowhere Sans"};
    const s32 styleFlags[] = {0, TextStyle::Bold, TextStyle::Italic, TextStyle::Bold | TextStyle::Italic};
    std::vector<CorpusFace> all;
    for (const char16_t* face : faces)
        for (const s32 flags : styleFlags)
            all.push_back({face, flags});
    return all;
}

// "DejaVuSansMono_BoldItalic".
std::string corpusFaceName(const testing::TestParamInfo<CorpusFace>& info)
{
    std::string name;
    for (const char16_t* c = info.param.face; *c; ++c)
        if (*c != u' ')
            name += static_cast<char>(*c);
    name += info.param.flags & TextStyle::Bold ? "_Bold" : "_";
    name += info.param.flags & TextStyle::Italic ? "Italic" : info.param.flags ? "" : "Regular";
    return name;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Faces, RendererTextCorpusFace, testing::ValuesIn(corpusFaces()), corpusFaceName);

// Texts told ahead and measured at once, as a layout right behind the
// telling measures them: taken while still queued, while being shaped or
// shaped already, some in another style than told, texts never told among
// them, and the target let go with texts still being shaped. Every width and
// line is the browser's. Four quarters of
// the rounds, each with its own texts, so that CTest spreads them over the
// cores.
namespace
{
class RendererTextsToldAhead : public testing::TestWithParam<int>
{
};
} // namespace

TEST_P(RendererTextsToldAhead, MeasuredAtOnceHaveTheBrowsersWidthsAndLines)
{
    ASSERT_TRUE(wxtest::ensureGui());
    const auto renderer = std::make_unique<WebRendererWxWidgets>();
    const char16_t* faces[] = {u"DejaVu Sans", u"Liberation Sans", u"DejaVu Serif"};
    std::mt19937 random(20261214 + static_cast<unsigned>(GetParam()));
    const auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    const auto randomText = [&]
    {
        std::u16string text(static_cast<size_t>(1 + pick(60)), u' ');
        for (char16_t& c : text)
            c = static_cast<char16_t>(0x20 + pick(0x5F));
        text[static_cast<size_t>(pick(static_cast<int>(text.size())))] = static_cast<char16_t>(u'a' + pick(26));
        return stringw(text.c_str());
    };
    const auto randomStyle = [&]
    {
        TextStyle style = dejaVu(static_cast<s32>(8 + pick(33)));
        style.fontFamily = faces[pick(3)];
        style.flags = pick(2) ? TextStyle::Bold : 0;
        return style;
    };

    Canvas canvas(10, 10);
    wxMemoryDC& dc = *canvas.context();
    kem::u32 measuredCount = 0;
    for (int round = 0; round < 10; ++round)
    {
        ScopedRenderTarget target(renderer.get(), &dc, 1.0f, 1.0f, 10, 10);
        std::vector<std::pair<stringw, TextStyle>> told;
        for (int i = 0; i < 150; ++i)
        {
            told.emplace_back(randomText(), randomStyle());
            renderer->measureTextAhead(told.back().first, told.back().second);
        }
        // The first round waits for the threads: some texts are certainly
        // shaped ahead.
        if (round == 0)
            renderer->finishMeasuringAhead();
        // Every third round lets the target go a third of the way through.
        const size_t measured = round % 3 == 2 ? told.size() / 3 : told.size();
        for (size_t i = 0; i < measured; ++i)
        {
            // Now and then a text never told comes between, plain or not.
            const bool untold = pick(10) == 0;
            const stringw units = untold ? stringw(corpus[pick(std::size(corpus))].text) : told[i].first;
            const TextStyle style = pick(5) == 0 ? randomStyle() : told[i].second;
            float width = 0;
            s32 height = 0;
            array<float> widths;
            renderer->measureText(units, style, width, height, widths);
            const TextMeasurement expected = measureAsTheBrowserPlacesText(dc, renderer->makeFont(style), units, 1.0);
            ASSERT_TRUE(measuredAsWanted(width, height, widths, expected))
                << kem::core::wideToUtf8(units).c_str() << " in " << kem::core::wideToUtf8(style.fontFamily).c_str()
                << " size " << style.size;
            ++measuredCount;
        }
    }
    EXPECT_GT(measuredCount, 0u);
    EXPECT_GT(renderer->getTextsShapedAhead(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Quarters, RendererTextsToldAhead, testing::Range(0, 4));

// Measuring selects the style's font on the target, measured anew or kept,
// and leaves nothing else there: a caller drawing on its own context next
// draws in that font.
TEST_P(RendererText, MeasuringLeavesTheStylesFontOnTheTarget)
{
    TextStyle bold = dejaVu(13);
    bold.flags = TextStyle::Bold;
    TextStyle serif = dejaVu(9);
    serif.fontFamily = u"Liberation Serif";
    const TextStyle styles[] = {dejaVu(12), bold, serif, dejaVu(12), bold};
    Canvas canvas(10, 10);
    wxMemoryDC& dc = *canvas.context();
    ScopedRenderTarget target(renderer.get(), &dc, 1.0f, 1.0f, 10, 10);
    const wxFont callersFont(wxFontInfo(30).FaceName("DejaVu Serif"));
    const auto expectStylesFont = [&dc](const TextStyle& style, const char* call)
    {
        const wxFont& selected = dc.GetFont();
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
        dc.SetFont(callersFont);
        renderer->getTextSize(stringw(u"Hello"), style, w, h);
        expectStylesFont(style, "size");
        dc.SetFont(callersFont);
        renderer->getCharWidths(stringw(u"Hello"), style, widths);
        expectStylesFont(style, "advances");
        dc.SetFont(callersFont);
        renderer->getCharWidths(stringw(u"World"), style, widths);
        expectStylesFont(style, "advances first");
    }
}

namespace
{
// The rows in which some pixel of columns [left, right) is inked.
std::vector<int> inkedRows(const wxImage& image, int left, int right)
{
    std::vector<int> rows;
    for (int y = 0; y < image.GetHeight(); ++y)
        if (countInked(image, left, y, right, y + 1) > 0)
            rows.push_back(y);
    return rows;
}
} // namespace

// A text mixing the font's characters with CJK ones, which a fallback face
// draws where one is installed (tests/fonts/with-cjk.conf): each piece of it
// reaches above and below the baseline as far as the faces drawing its own
// characters, the whole as far as its line is high. Drawn, the font's glyphs
// stand on the font's baseline, where they stand without the CJK ones.
TEST_P(RendererText, PiecesReachAsFarAsTheirOwnFacesAndShareTheFontsBaseline)
{
    const stringw mixed(u"Hxg \u4E2D\u6587 Hxg");
    const stringw latin(u"Hxg");
    TextStyle gap = dejaVu(15);
    gap.fontFamily = u"Liberation Sans";
    for (const TextStyle& style : {dejaVu(12), dejaVu(27), gap})
    {
        SCOPED_TRACE(kem::core::wideToUtf8(style.fontFamily).c_str() + std::string(" ") + std::to_string(style.size));
        s32 firstAdvance = 0;
        const wxImage drawn = paint(400, 120,
                                    [&](WebRendererWxWidgets& r)
                                    {
                                        float width = 0;
                                        s32 height = 0;
                                        array<float> advances;
                                        kem::render::STextReach reach;
                                        r.measureText(mixed, style, width, height, advances, &reach);
                                        kem::render::STextReach font;
                                        r.getFontReach(style, font);
                                        EXPECT_EQ(font.above + font.below, r.getFontHeight(style));
                                        s32 above = 0, below = 0;
                                        for (const auto& [start, end] : {std::pair{0u, 4u}, std::pair{7u, 10u}})
                                        {
                                            reach.reachOf(start, end, above, below);
                                            EXPECT_TRUE(above == font.above && below == font.below)
                                                << "units " << start << "-" << end;
                                        }
                                        s32 cjkWidth = 0, cjkHeight = 0;
                                        r.getTextSize(mixed.subString(4, 2), style, cjkWidth, cjkHeight);
                                        reach.reachOf(4, 6, above, below);
                                        EXPECT_EQ(above + below, cjkHeight);
                                        EXPECT_GE(above, font.above);
                                        reach.reachOf(0, mixed.size(), above, below);
                                        EXPECT_EQ(above + below, height);
                                        firstAdvance = static_cast<s32>(std::floor(advances[0]));
                                        r.drawText(10, 10, style, latin);
                                        r.drawText(200, 10, style, mixed);
                                    });
        ASSERT_GT(firstAdvance, 2);
        const std::vector<int> alone = inkedRows(drawn, 10, 10 + firstAdvance);
        ASSERT_FALSE(alone.empty());
        EXPECT_EQ(inkedRows(drawn, 200, 200 + firstAdvance), alone)
            << "the H alone is inked from row " << alone.front() << " to " << alone.back();
    }
}

// The short texts of a page (labels, node titles, menu entries) come back
// many times: a layout measuring one again gets what a fresh renderer
// measures, the font's reach too, without shaping it again.
TEST_P(RendererText, ShortTextsMeasuredAgainAreShapedOnceAndEqualFreshOnes)
{
    struct Measured
    {
        float width = 0;
        s32 height = 0;
        array<float> advances;
        kem::render::STextReach reach;
        kem::render::STextReach fontReach;
    };
    const auto measure = [](WebRendererWxWidgets& r, const stringw& text, const TextStyle& style)
    {
        Measured m;
        r.measureText(text, style, m.width, m.height, m.advances, &m.reach);
        r.getFontReach(style, m.fontReach);
        return m;
    };
    const auto expectSame = [](const Measured& a, const Measured& b, const std::string& what)
    {
        EXPECT_EQ(a.width, b.width) << what;
        EXPECT_EQ(a.height, b.height) << what;
        ASSERT_EQ(a.advances.size(), b.advances.size()) << what;
        for (kem::u32 i = 0; i < a.advances.size(); ++i)
            EXPECT_EQ(a.advances[i], b.advances[i]) << what << " unit " << i;
        EXPECT_EQ(a.reach.above, b.reach.above) << what;
        EXPECT_EQ(a.reach.below, b.reach.below) << what;
        EXPECT_EQ(a.reach.stretches.size(), b.reach.stretches.size()) << what;
        EXPECT_EQ(a.fontReach.above, b.fontReach.above) << what;
        EXPECT_EQ(a.fontReach.below, b.fontReach.below) << what;
    };
    // Each one line, so shaped from its runs (one of them in a fallback face).
    const char16_t* texts[] = {u"detail", u"Idea number a", u"fi fl AVAVA", u"a\U0001F600b"};
    const std::array<TextStyle, 3> styles = remeasuredStyles();
    Canvas canvas(10, 10);
    for (const float zoom : remeasuredZooms)
    {
        ScopedRenderTarget target(renderer.get(), canvas.context(), zoom, 1.0f, 10, 10);
        for (int round = 0; round < 2; ++round)
            for (const TextStyle& style : styles)
                for (const char16_t* text : texts)
                {
                    const std::string what = kem::core::wideToUtf8(stringw(text)).c_str() + std::string(" size ") +
                                             std::to_string(style.size) + " zoom " + std::to_string(zoom) + " round " +
                                             std::to_string(round);
                    const kem::u32 shapedBefore = renderer->getTextsMeasuredFromRuns();
                    const Measured again = measure(*renderer, stringw(text), style);
                    EXPECT_EQ(renderer->getTextsMeasuredFromRuns() - shapedBefore, round == 0 ? 1u : 0u) << what;
                    const auto fresh = makeRenderer(GetParam());
                    Canvas freshCanvas(10, 10);
                    ScopedRenderTarget freshTarget(fresh.get(), freshCanvas.context(), zoom, 1.0f, 10, 10);
                    expectSame(again, measure(*fresh, stringw(text), style), what);
                }
    }
}

TEST_P(RendererText, MeasurementsKeptAreBounded)
{
    Canvas canvas(10, 10);
    ScopedRenderTarget target(renderer.get(), canvas.context(), 1.0f, 1.0f, 10, 10);
    const kem::u32 capacity = kem::render::TextMeasurementCache::Capacity;
    for (kem::u32 i = 0; i < capacity + 10; ++i)
    {
        s32 w = 0, h = 0;
        renderer->getTextSize(stringw(i), dejaVu(12), w, h);
        ASSERT_LE(renderer->getCachedMeasurementCount(), capacity);
    }
    EXPECT_GT(renderer->getCachedMeasurementCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, RendererText, ::testing::Values(Kind::DeviceContext, Kind::GraphicsContext),
                         kindName);

TEST(RendererFontFamily, FallsBackOverTheInstalledFaces)
{
    ASSERT_TRUE(wxtest::ensureGui());
    WebRendererWxWidgets renderer;
    array<stringw> installed;
    installed.push_back(stringw(u"DejaVu Sans"));
    installed.push_back(stringw(u"Liberation Serif"));
    renderer.setInstalledFaceNames(installed);

    struct Case
    {
        const char16_t* list;
        const char16_t* face;
    };
    // As Chromium picks the face for the same list, with the pinned fonts:
    // a name counts when installed or offered by fontconfig as itself or a
    // face of its metrics; a generic family stands for the browser's face.
    const Case cases[] = {
        {u"", u"Arial"},
        {u"Nowhere Sans", u"Times New Roman"},                         // none counts: the browser's standard face
        {u"Nowhere, DejaVu Sans, Other", u"DejaVu Sans"},              // second installed, blank trimmed
        {u"Nowhere,  Other  ", u"Times New Roman"},                    // the last name is checked too
        {u" DejaVu Sans,Liberation Serif", u"DejaVu Sans"},            // blanks around a name do not count
        {u"dejavu sans, Other", u"dejavu sans"},                       // installed, case-insensitive
        {u"Nowhere, Other, Third", u"Times New Roman"},                // none installed
        {u"Nowhere, Other, Liberation Serif, x", u"Liberation Serif"}, // a fourth name is read as well
        {u"Nowhere,,Other", u"Times New Roman"},                       // empty names are passed over
        {u"Nowhere, Other, ,x", u"Times New Roman"},
        {u"Georgia, serif", u"Times New Roman"}, // the generic family's face in the browser
        {u"Nowhere, sans-serif", u"Arial"},
        {u"Nowhere, MONOSPACE", u"Monospace"},
        {u"Comic Sans MS, cursive", u"Times New Roman"}, // cursive's face missing: the standard face
        {u"Nowhere, Helvetica", u"Helvetica"},           // offered as a face of its metrics
        {u"'Courier New', monospace", u"Courier New"},   // quotes are not part of the name
        {u"\"DejaVu Serif\"", u"DejaVu Serif"},          // offered by fontconfig, not in the list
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
    EXPECT_NE(first.getMeasuringSerial(), 0u);
    EXPECT_NE(first.getMeasuringSerial(), second.getMeasuringSerial());
    const kem::u64 before = first.getMeasuringSerial();
    array<stringw> installed;
    installed.push_back(stringw(u"DejaVu Sans"));
    first.setInstalledFaceNames(installed);
    EXPECT_NE(first.getMeasuringSerial(), before);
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
        EXPECT_EQ(renderer.getFontsMade(), 1);
        style.color = 0xff00ff00; // not part of the font
        style.lineHeight = 2.0f;
        useText();
        EXPECT_EQ(renderer.getFontsMade(), 1);
    }
    {
        ScopedRenderTarget target(&renderer, canvas.context(), 1.5f, 1.0f, 40, 40);
        useText();
        EXPECT_EQ(renderer.getFontsMade(), 2) << "another zoom";
        EXPECT_EQ(renderer.makeFont(style).GetPointSize(), 15);
        style.flags = TextStyle::Italic | TextStyle::Underline;
        useText();
        EXPECT_EQ(renderer.getFontsMade(), 3) << "other flags";
        const wxFont italic = renderer.makeFont(style);
        EXPECT_EQ(italic.GetStyle(), wxFONTSTYLE_ITALIC);
        EXPECT_TRUE(italic.GetUnderlined());
        EXPECT_EQ(italic.GetWeight(), wxFONTWEIGHT_NORMAL);
        style.size = 11;
        useText();
        style.fontFamily = u"Liberation Serif";
        useText();
        EXPECT_EQ(renderer.getFontsMade(), 5) << "another size, another family";
    }
}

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
        renderer.setZoom(c.zoom);
        EXPECT_EQ(renderer.makeFont(dejaVu(c.size)).GetPointSize(), c.points) << c.size << " at " << c.zoom;
    }
}

} // namespace webrenderertexttest
