#include "render/wx/platform/PangoTextLayout.h"

#include "render/RendererTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <wx/font.h>
#include <wx/graphics.h>

#include <functional>
#include <string>
#include <vector>

namespace pangotextlayouttest
{
using kem::render::PangoTextLayout;
using rendertest::Canvas;

namespace
{
struct Measured
{
    int width = 0;
    int height = 0;
    std::vector<int> extents;
    bool operator==(const Measured&) const = default;
};

Measured measure(PangoTextLayout& layout, const wxFont& font, const std::u16string& text)
{
    PangoTextLayout::SResult result;
    EXPECT_TRUE(layout.measure(font, text.c_str(), static_cast<kem::u32>(text.size()), result));
    return {result.width, result.height, result.extents};
}

cairo_t* cairoOf(wxDC& dc)
{
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    return graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
}

void setHintMetrics(cairo_t* context, cairo_hint_metrics_t hint)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(context, options);
    cairo_font_options_set_hint_metrics(options, hint);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
}
} // namespace

// The context measured on may change its transformation or font options
// between two texts: a layout kept across the change, with texts told ahead
// before it, measures after it as one attached afterwards does.
TEST(PangoTextLayout, MeasuresAfterTheContextChangesAsAFreshOne)
{
    ASSERT_TRUE(wxtest::ensureGui());
    Canvas canvas(10, 10);
    wxMemoryDC& dc = *canvas.context();
    cairo_t* context = cairoOf(dc);
    ASSERT_NE(context, nullptr);
    PangoTextLayout kept;
    ASSERT_TRUE(kept.attach(dc));
    const wxFont font(wxFontInfo(11).FaceName("DejaVu Sans"));
    const std::u16string texts[] = {u"Wavy fjords, AVAWA 1234", u"To Ta Te Yo LT P. F, r. y,", u"office ffi"};

    struct Change
    {
        const char* name;
        std::function<void(cairo_t*)> apply;
    };
    const Change changes[] = {
        {"scaled", [](cairo_t* c) { cairo_scale(c, 1.37, 1.37); }},
        {"metrics not hinted", [](cairo_t* c) { setHintMetrics(c, CAIRO_HINT_METRICS_OFF); }},
        {"rotated", [](cairo_t* c) { cairo_rotate(c, 0.3); }},
        {"metrics hinted", [](cairo_t* c) { setHintMetrics(c, CAIRO_HINT_METRICS_ON); }},
        {"back to the start", [](cairo_t* c) { cairo_identity_matrix(c); }},
    };
    bool anyChanged = false;
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        std::vector<Measured> before;
        for (const std::u16string& text : texts)
            before.push_back(measure(kept, font, text));
        for (const std::u16string& text : texts)
            kept.measureAhead(font, text.c_str(), static_cast<kem::u32>(text.size()));
        change.apply(context);

        PangoTextLayout fresh;
        ASSERT_TRUE(fresh.attach(dc));
        for (size_t i = 0; i < std::size(texts); ++i)
        {
            const Measured expected = measure(fresh, font, texts[i]);
            EXPECT_EQ(measure(kept, font, texts[i]), expected) << i;
            anyChanged = anyChanged || !(expected == before[i]);
        }
    }
    EXPECT_TRUE(anyChanged) << "no change made a difference: the test shows nothing";
}

namespace
{
// How many pixels of two images of one size differ in colour.
int differingPixels(const wxImage& drawn, const wxImage& expected)
{
    int differing = 0;
    for (int y = 0; y < drawn.GetHeight(); ++y)
        for (int x = 0; x < drawn.GetWidth(); ++x)
            differing += rendertest::rgb(drawn, x, y) != rendertest::rgb(expected, x, y) ? 1 : 0;
    return differing;
}

// The text in font with its line's top at (x, y) as PangoTextLayout::draw
// puts it, drawn by Pango's renderer from a layout made as the one
// layout's own are (the browser's unhinted metrics).
wxImage drawnByPango(PangoTextLayout& measured, const wxFont& font, const std::u16string& text, double x, double y)
{
    Canvas canvas(420, 60);
    cairo_t* context = cairoOf(*canvas.context());
    PangoLayout* layout = rendertest::browserLayout(*canvas.context(), font);
    const wxString wide = kem::render::toWx(text.c_str());
    const wxScopedCharBuffer utf8 = wide.ToUTF8();
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
    // A face reaching higher than the font's lowers the layout's baseline;
    // the line keeps the font's.
    double lowered = 0.0;
    if (PangoTextLayout::SLineMetrics line; measured.lineMetrics(font, line))
        lowered = static_cast<double>(pango_layout_get_baseline(layout) - line.layoutAscent) / PANGO_SCALE;
    cairo_save(context);
    cairo_set_source_rgba(context, 0x1a / 255.0, 0x33 / 255.0, 0x4d / 255.0, 1.0);
    cairo_move_to(context, x, y - lowered);
    pango_cairo_show_layout(context, layout);
    cairo_restore(context);
    g_object_unref(layout);
    return canvas.finish();
}
} // namespace

// Kept layouts of one plain line are drawn without Pango's renderer: every
// text, of one face or several, left to right or not, with marks placed on
// their letters or with a glyph no face has, at whole pixels or between
// them, gives the pixels the renderer gives.
TEST(PangoTextLayout, DrawsEveryTextAsPangosRendererDoes)
{
    ASSERT_TRUE(wxtest::ensureGui());
    const wxFont fonts[] = {wxFont(wxFontInfo(11).FaceName("DejaVu Sans")),
                            wxFont(wxFontInfo(13).FaceName("Liberation Serif").Italic()),
                            wxFont(wxFontInfo(9).FaceName("DejaVu Sans").Bold())};
    const std::u16string texts[] = {u"c1234",
                                    u"Wavy fjords, AVAWA 1234",
                                    u"office ffi",
                                    u"e\u0301 n\u0303 a\u0323\u0302",
                                    u"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u0438 \u043a\u0438\u0440",
                                    u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd",
                                    u"abc \u0645\u0631\u062d\u0628\u0627 def",
                                    u"\u2713 \u2605 \u2603 \u266b",
                                    u"box \ue000 here",
                                    u"tab\there"};
    const double places[][2] = {{5.0, 7.0}, {3.25, 9.5}};
    for (const wxFont& font : fonts)
        for (const std::u16string& text : texts)
            for (const auto& place : places)
            {
                SCOPED_TRACE(std::string(kem::render::toWx(text.c_str()).ToUTF8().data()) + " in " +
                             font.GetFaceName().ToStdString() + " at " + std::to_string(place[0]));
                Canvas canvas(420, 60);
                PangoTextLayout layout;
                ASSERT_TRUE(layout.attach(*canvas.context()));
                ASSERT_TRUE(layout.draw(nullptr, font, text.c_str(), static_cast<kem::u32>(text.size()), place[0],
                                        place[1], 0xff1a334d));
                const wxImage expected = drawnByPango(layout, font, text, place[0], place[1]);
                layout.detach();
                const wxImage drawn = canvas.finish();
                EXPECT_GT(rendertest::countInked(expected, 0, 0, 420, 60), 20);
                EXPECT_EQ(differingPixels(drawn, expected), 0);
            }
}

namespace
{
struct SPlacedText
{
    int font = 0;
    std::u16string text;
    double x = 0;
    double y = 0;
    kem::u32 argb = 0;
    // Clipped to a box narrower than the text, which starts this far right
    // of the text.
    bool clipped = false;
    double clipFrom = 0;
};

// The text with the number's digits after it.
std::u16string numbered(std::u16string text, int value)
{
    for (const char digit : std::to_string(value))
        text.push_back(static_cast<char16_t>(digit));
    return text;
}

// The texts drawn one after the other on a fresh canvas, their glyphs
// waiting to be shown together or each text shown alone; with the number
// of times glyphs were shown together.
wxImage drawTexts(const std::vector<SPlacedText>& texts, bool wait, kem::u32& shows)
{
    const wxFont fonts[] = {wxFont(wxFontInfo(11).FaceName("DejaVu Sans")),
                            wxFont(wxFontInfo(13).FaceName("Liberation Serif").Italic()),
                            wxFont(wxFontInfo(9).FaceName("DejaVu Sans").Bold())};
    Canvas canvas(640, 420);
    PangoTextLayout layout;
    EXPECT_TRUE(layout.attach(*canvas.context()));
    layout.letGlyphsWait(wait);
    for (const SPlacedText& placed : texts)
    {
        const double clip[4] = {placed.x + placed.clipFrom, placed.y, placed.x + placed.clipFrom + 14.0,
                                placed.y + 30.0};
        EXPECT_TRUE(layout.draw(nullptr, fonts[placed.font], placed.text.c_str(),
                                static_cast<kem::u32>(placed.text.size()), placed.x, placed.y, placed.argb,
                                placed.clipped ? clip : nullptr));
    }
    shows = layout.getGlyphShowCount();
    layout.detach();
    return canvas.finish();
}
} // namespace

// Texts whose glyphs wait to be shown together give the pixels they give
// shown one by one: a grid of cells (in rows, at whole pixels and between
// them, as close as their lines), texts drawn over others, texts in other
// fonts or colours or of several faces in between, and clipped ones.
TEST(PangoTextLayout, TextsShownTogetherLookAsShownOneByOne)
{
    ASSERT_TRUE(wxtest::ensureGui());
    struct SCase
    {
        const char* name;
        std::vector<SPlacedText> texts;
        // At most this many shows for the texts together; 0 for any.
        kem::u32 mostShows = 0;
    };
    std::vector<SCase> cases;
    {
        // Cells of a row wait together.
        SCase grid{"a grid of cells", {}, 40};
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < 10; ++column)
                grid.texts.push_back(
                    {0, numbered(u"c", row * 10 + column), 4.0 + column * 62.0, 3.0 + row * 19.0, 0xff1a334d, false});
        cases.push_back(grid);
    }
    {
        // Texts wider than their cells, cut on the right or on both sides
        // (at whole pixels, as cells are): the glyphs beyond the clip are
        // left out, the others look as shown alone.
        SCase cut{"cells narrower than their texts", {}, 40};
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < 12; ++column)
                cut.texts.push_back({row % 3, numbered(u"c", 1000 + row * 12 + column), 4.0 + column * 52.0,
                                     3.0 + row * 19.0, 0xff1a334d, true, row % 2 == 0 ? 0.0 : 9.0 + column % 3});
        cases.push_back(cut);
    }
    {
        SCase close{"cells as close as their lines, between pixels", {}, 0};
        for (int row = 0; row < 28; ++row)
            for (int column = 0; column < 9; ++column)
                close.texts.push_back({row % 3 == 2 ? 1 : 0, numbered(u"Wavy AV fjord", column), 2.5 + column * 69.25,
                                       1.75 + row * 14.5, 0xff000000, false});
        cases.push_back(close);
    }
    {
        SCase mixed{"overlapping, in other colours, faces and clips", {}, 0};
        for (int i = 0; i < 40; ++i)
        {
            const double x = 5.0 + (i % 8) * 75.0;
            const double y = 5.0 + (i / 8) * 70.0;
            mixed.texts.push_back({i % 3, u"office AVAWA", x, y, 0xff1a334d, false});
            // Over the text before it, in another colour.
            mixed.texts.push_back({0, u"office AVAWA", x + 3.0, y + 4.0, 0xffc03010, false});
            mixed.texts.push_back({0, u"\u2713 \u0438 \u05e9\u05dc abc", x, y + 22.0, 0x80204080, false});
            mixed.texts.push_back({2, u"clipped text", x, y + 40.0, 0xff000000, i % 2 == 0});
            mixed.texts.push_back({1, u"x", x + 1.0, y + 41.0, 0xff000000, false});
        }
        cases.push_back(mixed);
    }
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        kem::u32 showsTogether = 0;
        kem::u32 showsAlone = 0;
        const wxImage together = drawTexts(c.texts, true, showsTogether);
        const wxImage alone = drawTexts(c.texts, false, showsAlone);
        EXPECT_EQ(showsAlone, 0u);
        EXPECT_GT(rendertest::countInked(alone, 0, 0, 640, 420), 2000);
        EXPECT_EQ(differingPixels(together, alone), 0);
        EXPECT_GT(showsTogether, 0u);
        if (c.mostShows != 0)
        {
            EXPECT_LE(showsTogether, c.mostShows);
        }
    }
}

} // namespace pangotextlayouttest
