#include "render/wx/platform/PangoTextLayout.h"

#include "core/kemUtf16.h"

#include <pango/pangocairo.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cstring>

namespace kem::render
{
namespace
{
// A character the layout places itself: a control character (tab, line and
// paragraph ends among them) or a line or paragraph separator.
constexpr bool isPlacedByLayout(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

void freeItems(GList* items)
{
    g_list_free_full(items, [](gpointer item) { pango_item_free(static_cast<PangoItem*>(item)); });
}
} // namespace

PangoTextLayout::~PangoTextLayout()
{
    detach();
    if (Glyphs)
        pango_glyph_string_free(Glyphs);
    if (Attributes)
        pango_attr_list_unref(Attributes);
    if (AttributesFont)
        pango_font_description_free(AttributesFont);
}

bool PangoTextLayout::attach(wxDC& dc)
{
    detach();
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    if (!graphics || graphics->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return false;
    auto* context = static_cast<cairo_t*>(graphics->GetNativeContext());
    if (!context)
        return false;
    Context = cairo_reference(context);
    Layout = pango_cairo_create_layout(Context);
    ShapingContext = pango_cairo_create_context(Context);
    return true;
}

void PangoTextLayout::detach()
{
    if (Layout)
        g_object_unref(Layout);
    if (ShapingContext)
        g_object_unref(ShapingContext);
    if (Context)
        cairo_destroy(Context);
    Layout = nullptr;
    ShapingContext = nullptr;
    Context = nullptr;
}

u32 PangoTextLayout::convert(const char16_t* text, u32 length, bool& plainLine, bool& hasLineFeed)
{
    // The toolkit's string ends at the first NUL; a surrogate pair is cut
    // there like anywhere else.
    const u32 size = static_cast<u32>(std::find(text, text + length, u'\0') - text);
    // A pair takes 4 bytes for its 2 units, never more than 3 per unit.
    Utf8.resize(static_cast<size_t>(size) * 3);
    char* out = Utf8.data();
    plainLine = true;
    hasLineFeed = false;
    u32 characters = 0;
    for (u32 i = 0; i < size; ++characters)
    {
        const kem::core::CodePointAt character = kem::core::codePointAt(text, size, i);
        i += character.units;
        const char32_t c = character.codePoint;
        plainLine = plainLine && !isPlacedByLayout(c);
        hasLineFeed = hasLineFeed || c == U'\n';
        out = kem::core::writeUtf8(c, out);
    }
    Utf8.resize(static_cast<size_t>(out - Utf8.data()));
    return characters;
}

bool PangoTextLayout::measure(const wxFont& font, const char16_t* text, u32 length, SResult& result)
{
    result.extents.clear();
    if (!Layout || !text || !font.IsOk())
        return false;
    bool plainLine = true;
    const u32 characters = convert(text, length, plainLine, result.hasLineFeed);
    if (characters == 0)
        return false;
    std::vector<int>& extents = result.extents;
    if (plainLine && measureShaped(font, result))
    {
        ++ShapedCount;
        // A copy: the array may move while it grows.
        const int whole = extents.back();
        extents.resize(std::max<size_t>(extents.size(), characters), whole);
        return true;
    }

    // The toolkit makes a new layout for each call, which takes the context's
    // transformation and font options as they are then; the kept one is
    // brought up to date instead (nothing happens when they did not change).
    pango_cairo_update_layout(Context, Layout);
    pango_layout_set_font_description(Layout, font.GetNativeFontInfo()->description);
    pango_layout_set_text(Layout, Utf8.data(), static_cast<int>(Utf8.size()));

    int pixelWidth = 0;
    int pixelHeight = 0;
    pango_layout_get_pixel_size(Layout, &pixelWidth, &pixelHeight);
    result.width = pixelWidth;
    result.height = pixelHeight;

    // The toolkit's sums: each cluster's logical width added in Pango units,
    // the running total rounded to pixels; missing entries repeat the total.
    int total = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(Layout);
    do
    {
        PangoRectangle logical;
        pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
        total += logical.width;
        extents.push_back(PANGO_PIXELS(total));
    } while (pango_layout_iter_next_cluster(iter));
    pango_layout_iter_free(iter);
    extents.resize(std::max<size_t>(extents.size(), characters), PANGO_PIXELS(total));
    return true;
}

PangoAttrList* PangoTextLayout::fontAttributes(const wxFont& font)
{
    const PangoFontDescription* description = font.GetNativeFontInfo()->description;
    // Equal descriptions may still differ in what they set, or in the case
    // of the family name; either could change what the attribute does.
    const auto same = [description](const PangoFontDescription* kept)
    {
        if (!kept || !pango_font_description_equal(kept, description) ||
            pango_font_description_get_set_fields(kept) != pango_font_description_get_set_fields(description))
            return false;
        const char* keptFamily = pango_font_description_get_family(kept);
        const char* family = pango_font_description_get_family(description);
        return keptFamily == family || (keptFamily && family && std::strcmp(keptFamily, family) == 0);
    };
    if (Attributes && same(AttributesFont))
        return Attributes;
    if (Attributes)
        pango_attr_list_unref(Attributes);
    if (AttributesFont)
        pango_font_description_free(AttributesFont);
    AttributesFont = pango_font_description_copy(description);
    Attributes = pango_attr_list_new();
    pango_attr_list_insert(Attributes, pango_attr_font_desc_new(description));
    return Attributes;
}

bool PangoTextLayout::measureShaped(const wxFont& font, SResult& result)
{
    const char* utf8 = Utf8.data();
    const int length = static_cast<int>(Utf8.size());
    std::vector<int>& extents = result.extents;
    // What the layout does for one line without a width: runs as itemized in
    // its font (given as an attribute, as the layout gives it), each shaped
    // with the whole text as context and positions rounded to pixels, placed
    // one after the other from 0.
    pango_cairo_update_context(Context, ShapingContext);
    GList* items = pango_itemize_with_base_dir(ShapingContext, PANGO_DIRECTION_LTR, utf8, 0, length,
                                               fontAttributes(font), nullptr);
    // Left to right throughout is level 0 everywhere; the layout would find
    // the same base direction then (no strong right-to-left character).
    for (GList* link = items; link; link = link->next)
        if (static_cast<PangoItem*>(link->data)->analysis.level != 0)
        {
            freeItems(items);
            return false;
        }
    if (!Glyphs)
        Glyphs = pango_glyph_string_new();
    const PangoShapeFlags rounding =
        pango_context_get_round_glyph_positions(ShapingContext) ? PANGO_SHAPE_ROUND_POSITIONS : PANGO_SHAPE_NONE;

    // The line's logical box starts empty at the baseline and takes in each
    // run's; a cluster's extent is the sum of its glyphs' widths, clusters in
    // order, as the layout's iterator walks them.
    int top = 0;
    int bottom = 0;
    int total = 0;
    for (GList* link = items; link; link = link->next)
    {
        auto* item = static_cast<PangoItem*>(link->data);
        pango_shape_with_flags(utf8 + item->offset, item->length, utf8, length, &item->analysis, Glyphs, rounding);
        PangoRectangle logical;
        pango_glyph_string_extents(Glyphs, item->analysis.font, nullptr, &logical);
        const int runBottom = logical.y + logical.height;
        bottom = std::max(bottom, runBottom);
        top = std::min(top, logical.y);
        const PangoGlyphInfo* glyphs = Glyphs->glyphs;
        const int count = Glyphs->num_glyphs;
        for (int g = 0; g < count;)
        {
            int clusterWidth = glyphs[g].geometry.width;
            int next = g + 1;
            for (; next < count && !glyphs[next].attr.is_cluster_start; ++next)
                clusterWidth += glyphs[next].geometry.width;
            total += clusterWidth;
            extents.push_back(PANGO_PIXELS(total));
            g = next;
        }
    }
    freeItems(items);
    if (extents.empty())
        return false;
    // As the layout's pixel size rounds its logical box: outwards.
    result.width = PANGO_PIXELS_CEIL(std::max(total, 0)) - PANGO_PIXELS_FLOOR(std::min(total, 0));
    result.height = PANGO_PIXELS_CEIL(bottom - top);
    return true;
}
} // namespace kem::render
