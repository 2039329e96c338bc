#include "render/wx/platform/BackgroundTextShaper.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

namespace aheadshapertest
{
using kem::render::BackgroundTextShaper;

namespace
{
// A font run to shape in, from a font map of the test's own.
class FontRun
{
public:
    explicit FontRun(const char* font)
    {
        Fonts = pango_cairo_font_map_new();
        Context = pango_font_map_create_context(Fonts);
        PangoFontDescription* description = pango_font_description_from_string(font);
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_font_desc_new(description));
        Items = pango_itemize(Context, "Ab", 0, 2, attributes, nullptr);
        pango_attr_list_unref(attributes);
        pango_font_description_free(description);
        // Made before any thread shapes in the font, as the measuring does.
        pango_font_get_hb_font(analysis().font);
    }
    ~FontRun()
    {
        g_list_free_full(Items, [](gpointer item) { pango_item_free(static_cast<PangoItem*>(item)); });
        g_object_unref(Context);
        g_object_unref(Fonts);
    }
    FontRun(const FontRun&) = delete;
    FontRun& operator=(const FontRun&) = delete;

    const PangoAnalysis& analysis() const { return static_cast<PangoItem*>(Items->data)->analysis; }

private:
    PangoFontMap* Fonts = nullptr;
    PangoContext* Context = nullptr;
    GList* Items = nullptr;
};

std::string text(int i)
{
    return "Text " + std::to_string(i) + " of the queue, AVAWA ffi " + std::string(static_cast<size_t>(i % 7), 'W');
}

// Made-up glyph boxes for every glyph id a font has.
const std::vector<std::pair<int, int>>& someBoxes()
{
    static const std::vector<std::pair<int, int>> boxes = []
    {
        std::vector<std::pair<int, int>> made;
        for (int glyph = 0; glyph < 0x10000; ++glyph)
            made.emplace_back(-1000 - glyph % 50 * 10, 1500 + glyph % 70 * 20);
        return made;
    }();
    return boxes;
}

std::u16string units(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// Queues text(i) as the measuring does: known by its units, its UTF-8 handed
// over (and left with the caller when it is not queued).
bool queueText(BackgroundTextShaper& shaper, const FontRun& run, int i,
               const std::vector<std::pair<int, int>>& boxes = someBoxes(),
               PangoShapeFlags flags = PANGO_SHAPE_ROUND_POSITIONS)
{
    std::string utf8 = text(i);
    const bool queued = shaper.queue(run.analysis(), units(text(i)), utf8, flags, boxes);
    if (!queued)
    {
        EXPECT_EQ(utf8, text(i)) << "not queued, not taken";
    }
    return queued;
}

// Takes text(i) by its units; what comes back with it is its UTF-8.
bool takeText(BackgroundTextShaper& shaper, const FontRun& run, int i, PangoGlyphString*& glyphs,
              kem::render::SShapedRunSums& sums, PangoShapeFlags flags = PANGO_SHAPE_ROUND_POSITIONS)
{
    const std::string untouched = "left as it was";
    std::string utf8 = untouched;
    const bool taken = shaper.take(run.analysis(), units(text(i)), flags, utf8, glyphs, sums);
    EXPECT_EQ(utf8, taken ? text(i) : untouched) << text(i);
    return taken;
}

// What shaping and summing on the calling thread gives, glyph by glyph.
void expectShapedHere(const PangoAnalysis& analysis, const std::string& utf8, const PangoGlyphString* glyphs,
                      const kem::render::SShapedRunSums& sums)
{
    PangoGlyphString* here = pango_glyph_string_new();
    const int length = static_cast<int>(utf8.size());
    pango_shape_with_flags(utf8.data(), length, utf8.data(), length, &analysis, here, PANGO_SHAPE_ROUND_POSITIONS);
    kem::render::SShapedRunSums summed;
    kem::render::addClusterExtents(*here, summed.total, summed.extents);
    summed.boxesKnown = kem::render::addKnownGlyphBoxes(*here, someBoxes(), summed.top, summed.bottom);
    EXPECT_EQ(sums.extents, summed.extents) << utf8;
    EXPECT_EQ(sums.total, summed.total) << utf8;
    EXPECT_TRUE(summed.boxesKnown) << utf8;
    EXPECT_EQ(sums.boxesKnown, summed.boxesKnown) << utf8;
    if (summed.boxesKnown)
    {
        EXPECT_EQ(sums.top, summed.top) << utf8;
        EXPECT_EQ(sums.bottom, summed.bottom) << utf8;
    }
    ASSERT_EQ(glyphs->num_glyphs, here->num_glyphs) << utf8;
    for (int g = 0; g < here->num_glyphs; ++g)
    {
        EXPECT_EQ(glyphs->glyphs[g].glyph, here->glyphs[g].glyph) << utf8;
        EXPECT_EQ(glyphs->glyphs[g].geometry.width, here->glyphs[g].geometry.width) << utf8;
        EXPECT_EQ(glyphs->glyphs[g].geometry.x_offset, here->glyphs[g].geometry.x_offset) << utf8;
        EXPECT_EQ(glyphs->glyphs[g].attr.is_cluster_start, here->glyphs[g].attr.is_cluster_start) << utf8;
        EXPECT_EQ(glyphs->log_clusters[g], here->log_clusters[g]) << utf8;
    }
    pango_glyph_string_free(here);
}
} // namespace

// Whatever state its text is in when it is taken (not yet handed to the
// threads, waiting for one, being shaped, done), the caller gets the glyphs
// its own shaping gives, or is told to shape itself.
TEST(AheadShaper, TakenGlyphsAreThoseShapedHere)
{
    const FontRun run("DejaVu Sans 13");
    BackgroundTextShaper shaper;
    constexpr int count = 300;
    int queued = 0;
    for (int i = 0; i < count; ++i)
        queued += queueText(shaper, run, i) ? 1 : 0;
    if (queued == 0)
        GTEST_SKIP() << "no thread to shape on";
    EXPECT_FALSE(queueText(shaper, run, 0)) << "already queued";

    PangoGlyphString* glyphs = pango_glyph_string_new();
    kem::render::SShapedRunSums sums;
    int taken = 0;
    // Last first: the latest are not handed out yet, the earliest may be done.
    for (int i = count - 1; i >= 0; --i)
    {
        if (takeText(shaper, run, i, glyphs, sums))
        {
            ++taken;
            expectShapedHere(run.analysis(), text(i), glyphs, sums);
        }
        EXPECT_FALSE(takeText(shaper, run, i, glyphs, sums)) << "taken once";
    }
    EXPECT_EQ(shaper.getTakenCount(), static_cast<unsigned>(taken));

    // Queued again after being taken, and shaped ahead for certain.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(queueText(shaper, run, i));
    EXPECT_FALSE(queueText(shaper, run, 9)) << "already queued again";
    shaper.finishQueued();
    for (int i = 0; i < 10; ++i)
    {
        ASSERT_TRUE(takeText(shaper, run, i, glyphs, sums));
        expectShapedHere(run.analysis(), text(i), glyphs, sums);
    }
    pango_glyph_string_free(glyphs);
}

// Without a glyph's box in the table, the sums say so; the widths are summed
// all the same.
TEST(AheadShaper, SumsTellWhenAGlyphsBoxIsNotKnown)
{
    const FontRun run("DejaVu Sans 12");
    BackgroundTextShaper shaper;
    const std::vector<std::pair<int, int>> none;
    if (!queueText(shaper, run, 3, none, PANGO_SHAPE_ROUND_POSITIONS))
        GTEST_SKIP() << "no thread to shape on";
    shaper.finishQueued();
    PangoGlyphString* glyphs = pango_glyph_string_new();
    kem::render::SShapedRunSums sums;
    ASSERT_TRUE(takeText(shaper, run, 3, glyphs, sums));
    EXPECT_FALSE(sums.boxesKnown);
    kem::render::SShapedRunSums summed;
    kem::render::addClusterExtents(*glyphs, summed.total, summed.extents);
    EXPECT_EQ(sums.extents, summed.extents);
    EXPECT_EQ(sums.total, summed.total);
    EXPECT_GT(sums.total, 0);
    pango_glyph_string_free(glyphs);
}

// A text queued in another font or with other flags is not given for this
// one, and stays for its own; forgetting every queued text leaves nothing to
// take, and the shaper takes new texts afterwards.
TEST(AheadShaper, GivesOnlyWhatWasAskedForAndForgets)
{
    const FontRun sans("DejaVu Sans 12");
    const FontRun serif("DejaVu Serif 12");
    BackgroundTextShaper shaper;
    if (!queueText(shaper, sans, 1))
        GTEST_SKIP() << "no thread to shape on";
    ASSERT_TRUE(queueText(shaper, sans, 2));
    shaper.finishQueued();
    PangoGlyphString* glyphs = pango_glyph_string_new();
    kem::render::SShapedRunSums sums;
    EXPECT_FALSE(takeText(shaper, serif, 1, glyphs, sums));
    EXPECT_FALSE(takeText(shaper, sans, 2, glyphs, sums, PANGO_SHAPE_NONE));
    EXPECT_FALSE(queueText(shaper, serif, 1)) << "queued for sans";
    for (int i : {1, 2})
    {
        ASSERT_TRUE(takeText(shaper, sans, i, glyphs, sums));
        expectShapedHere(sans.analysis(), text(i), glyphs, sums);
    }

    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(queueText(shaper, serif, i));
    shaper.forgetAll();
    for (int i = 0; i < 200; ++i)
        EXPECT_FALSE(takeText(shaper, serif, i, glyphs, sums));
    ASSERT_TRUE(queueText(shaper, serif, 7));
    shaper.finishQueued();
    ASSERT_TRUE(takeText(shaper, serif, 7, glyphs, sums));
    expectShapedHere(serif.analysis(), text(7), glyphs, sums);
    pango_glyph_string_free(glyphs);
}

// Texts told and never taken do not pile up: past a few thousand the table
// is forgotten and starts anew, so the first texts are gone and the latest
// are still there to take.
TEST(AheadShaper, TextsNeverTakenAreForgottenWhenTheTableIsFull)
{
    const FontRun run("DejaVu Sans 11");
    BackgroundTextShaper shaper;
    constexpr int count = 6000;
    for (int i = 0; i < count; ++i)
        if (!queueText(shaper, run, i))
        {
            ASSERT_EQ(i, 0) << "every text is new";
            GTEST_SKIP() << "no thread to shape on";
        }
    shaper.finishQueued();
    PangoGlyphString* glyphs = pango_glyph_string_new();
    kem::render::SShapedRunSums sums;
    EXPECT_FALSE(takeText(shaper, run, 0, glyphs, sums));
    ASSERT_TRUE(takeText(shaper, run, count - 1, glyphs, sums));
    expectShapedHere(run.analysis(), text(count - 1), glyphs, sums);
    pango_glyph_string_free(glyphs);
}

} // namespace aheadshapertest
