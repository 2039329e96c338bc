#include "render/wx/platform/PangoLayoutCache.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace pangolayoutcachetest
{
using kem::u32;
using kem::render::PangoLayoutCache;

namespace
{
// A cache drawing on an image surface of its own, with two fonts numbered.
class LayoutCache : public ::testing::Test
{
protected:
    LayoutCache()
    {
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64);
        context = cairo_create(surface);
        PangoFontDescription* sans = pango_font_description_from_string("DejaVu Sans 12");
        PangoFontDescription* serif = pango_font_description_from_string("DejaVu Serif 12");
        sansFont = cache.fontNumber(sans);
        serifFont = cache.fontNumber(serif);
        pango_font_description_free(sans);
        pango_font_description_free(serif);
    }
    ~LayoutCache() override
    {
        cairo_destroy(context);
        cairo_surface_destroy(surface);
    }

    PangoLayoutCache cache{nullptr};
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;
    u32 sansFont = 0;
    u32 serifFont = 0;
};

bool underlined(const PangoLayoutCache::SLayout* kept)
{
    PangoAttrList* attributes = pango_layout_get_attributes(kept->layout);
    return attributes &&
           pango_attr_list_filter(
               attributes,
               [](PangoAttribute* a, gpointer) -> gboolean { return a->klass->type == PANGO_ATTR_UNDERLINE; },
               nullptr) != nullptr;
}
} // namespace

// A text is laid out once for each font and each set of lines, and found
// again as it was, without another layout.
TEST_F(LayoutCache, KeepsOneLayoutForEachTextFontAndLines)
{
    const struct
    {
        const char* text;
        bool serif;
        bool underline;
        bool strikethrough;
    } keys[] = {
        {"cell", false, false, false}, {"cell", true, false, false}, {"cell", false, true, false},
        {"cell", false, false, true},  {"cell", false, true, true},  {"cel", false, false, false},
        {"", false, false, false},
    };
    std::set<const PangoLayoutCache::SLayout*> seen;
    for (const auto& key : keys)
    {
        const PangoLayoutCache::SLayout* kept =
            cache.layoutFor(context, key.text, key.serif ? serifFont : sansFont, key.underline, key.strikethrough);
        ASSERT_NE(kept, nullptr) << key.text;
        EXPECT_STREQ(pango_layout_get_text(kept->layout), key.text);
        EXPECT_EQ(underlined(kept), key.underline) << key.text;
        EXPECT_TRUE(seen.insert(kept).second) << key.text << " took another key's layout";
    }
    EXPECT_EQ(cache.getLayoutsMade(), std::size(keys));
    for (const auto& key : keys)
    {
        const PangoLayoutCache::SLayout* kept =
            cache.layoutFor(context, key.text, key.serif ? serifFont : sansFont, key.underline, key.strikethrough);
        EXPECT_EQ(seen.count(kept), 1u) << key.text;
    }
    EXPECT_EQ(cache.getLayoutsMade(), std::size(keys));
}

// Texts asked for in the order of the paint before come from its order,
// the others from the table: each gets its own layout whatever the order,
// a text in another font or with a line under it included.
TEST_F(LayoutCache, FindsEachTextsLayoutInAnyOrder)
{
    struct SAsked
    {
        const char* text;
        bool serif;
        bool underline;
    };
    const std::vector<std::vector<SAsked>> paints = {
        {{"a", false, false}, {"b", false, false}, {"c", false, false}, {"d", false, false}},
        {{"a", false, false}, {"b", false, false}, {"c", false, false}, {"d", false, false}},
        {{"d", false, false}, {"c", false, false}, {"b", false, false}, {"a", false, false}},
        {{"a", false, false}, {"b", true, false}, {"c", false, false}, {"new", false, false}, {"d", false, false}},
        {{"a", false, false}, {"b", false, true}, {"c", false, false}, {"d", false, false}},
        {{"a", false, false}, {"b", false, false}, {"b", false, false}, {"d", false, false}},
    };
    std::map<std::tuple<std::string, bool, bool>, const PangoLayoutCache::SLayout*> first;
    for (size_t paint = 0; paint < paints.size(); ++paint)
        for (const SAsked& asked : paints[paint])
        {
            const PangoLayoutCache::SLayout* kept =
                cache.layoutFor(context, asked.text, asked.serif ? serifFont : sansFont, asked.underline, false);
            ASSERT_NE(kept, nullptr) << asked.text;
            EXPECT_STREQ(pango_layout_get_text(kept->layout), asked.text) << "paint " << paint;
            EXPECT_EQ(underlined(kept), asked.underline) << asked.text << " in paint " << paint;
            const auto known = first.try_emplace({asked.text, asked.serif, asked.underline}, kept).first;
            EXPECT_EQ(known->second, kept) << asked.text << " in paint " << paint;
        }
    EXPECT_EQ(cache.getLayoutsMade(), first.size());
}

// Beyond the texts of a few screens the layouts used longest ago go, the
// half of them at once; those used since stay.
TEST_F(LayoutCache, LetsTheLayoutsUsedLongestAgoGo)
{
    constexpr u32 kept = 8192;
    char text[16];
    for (u32 i = 0; i < kept; ++i)
    {
        const int length = std::snprintf(text, sizeof text, "t%u", i);
        ASSERT_NE(cache.layoutFor(context, std::string_view(text, static_cast<size_t>(length)), sansFont, false, false),
                  nullptr);
    }
    // The last of them used again, then one text more.
    ASSERT_NE(cache.layoutFor(context, "t0", sansFont, false, false), nullptr);
    ASSERT_NE(cache.layoutFor(context, "new", sansFont, false, false), nullptr);
    EXPECT_EQ(cache.getLayoutsMade(), kept + 1);
    const u32 made = cache.getLayoutsMade();
    for (const char* text : {"t0", "new", "t8191", "t4100"})
        cache.layoutFor(context, text, sansFont, false, false);
    EXPECT_EQ(cache.getLayoutsMade(), made) << "a layout used lately was let go";
    cache.layoutFor(context, "t1", sansFont, false, false);
    EXPECT_EQ(cache.getLayoutsMade(), made + 1) << "the oldest layout was kept";
}
} // namespace pangolayoutcachetest
