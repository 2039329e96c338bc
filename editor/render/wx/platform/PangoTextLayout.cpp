#include "render/wx/platform/PangoTextLayout.h"

#include <pango/pangocairo.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <algorithm>

namespace kem::render
{
namespace
{
// A text the layout lays out as one line with nothing placed by it: no
// control character (tab, line and paragraph ends among them) and no line or
// paragraph separator.
bool isPlainLine(const wxString& text)
{
    for (const wxUniChar c : text)
    {
        const wxUniChar::value_type v = c.GetValue();
        if (v < 0x20 || (v >= 0x7F && v <= 0x9F) || v == 0x2028 || v == 0x2029)
            return false;
    }
    return true;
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

bool PangoTextLayout::measure(const wxFont& font, const wxString& text, s32& width, s32& height, wxArrayInt& extents)
{
    extents.clear();
    if (!Layout || text.empty() || !font.IsOk())
        return false;
    const wxCharBuffer utf8 = text.utf8_str();
    if (!utf8 || utf8.length() == 0)
        return false;
    if (isPlainLine(text) && measureShaped(font, utf8.data(), static_cast<int>(utf8.length()), width, height, extents))
    {
        ++ShapedCount;
        // A copy: the array may move while it grows.
        const int whole = extents.back();
        while (extents.size() < text.length())
            extents.push_back(whole);
        return true;
    }

    // The toolkit makes a new layout for each call, which takes the context's
    // transformation and font options as they are then; the kept one is
    // brought up to date instead (nothing happens when they did not change).
    pango_cairo_update_layout(Context, Layout);
    pango_layout_set_font_description(Layout, font.GetNativeFontInfo()->description);
    pango_layout_set_text(Layout, utf8.data(), static_cast<int>(utf8.length()));

    int pixelWidth = 0;
    int pixelHeight = 0;
    pango_layout_get_pixel_size(Layout, &pixelWidth, &pixelHeight);
    width = pixelWidth;
    height = pixelHeight;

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
    while (extents.size() < text.length())
        extents.push_back(PANGO_PIXELS(total));
    return true;
}

bool PangoTextLayout::measureShaped(const wxFont& font, const char* utf8, int length, s32& width, s32& height,
                                    wxArrayInt& extents)
{
    // What the layout does for one line without a width: runs as itemized in
    // its font (given as an attribute, as the layout gives it), each shaped
    // with the whole text as context and positions rounded to pixels, placed
    // one after the other from 0.
    pango_cairo_update_context(Context, ShapingContext);
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_desc_new(font.GetNativeFontInfo()->description));
    GList* items =
        pango_itemize_with_base_dir(ShapingContext, PANGO_DIRECTION_LTR, utf8, 0, length, attributes, nullptr);
    pango_attr_list_unref(attributes);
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
    width = PANGO_PIXELS_CEIL(std::max(total, 0)) - PANGO_PIXELS_FLOOR(std::min(total, 0));
    height = PANGO_PIXELS_CEIL(bottom - top);
    return true;
}
} // namespace kem::render
