#include "render/wx/platform/PangoLayoutCache.h"

#include "render/wx/platform/CairoContextInputs.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace kem::render
{
namespace
{
// More than the words of a few screens of text; beyond it the layouts used
// longest ago go.
constexpr size_t MaxEntries = 8192;
// Fonts numbered before all are forgotten (with their layouts): far more
// than a site's styles at the zooms a user tries.
constexpr size_t MaxFonts = 1024;
} // namespace

PangoLayoutCache::SEntry::~SEntry()
{
    if (kept.layout)
        g_object_unref(kept.layout);
}

size_t PangoLayoutCache::SKeyHash::operator()(const SKey& key) const
{
    const size_t lines = (key.underline ? 1u : 0u) | (key.strikethrough ? 2u : 0u);
    return std::hash<std::string_view>{}(key.text) ^
           ((static_cast<size_t>(key.font) << 2 | lines) * 0x9E3779B97F4A7C15ull);
}

namespace
{
// The runs of a layout of one plain line as Pango's renderer draws them (its
// line at the layout's baseline, each run after the widths of those before
// it); false, reading nothing, for any other layout.
bool readPlainLine(PangoLayout* layout, std::vector<PangoLayoutCache::SLayout::SRun>& runs)
{
    runs.clear();
    if (pango_layout_get_line_count(layout) != 1 || pango_layout_get_attributes(layout))
        return false;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const int baseline = pango_layout_iter_get_baseline(iter);
    pango_layout_iter_free(iter);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (!line)
        return false;
    int offset = 0;
    for (GSList* link = line->runs; link; link = link->next)
    {
        const auto* run = static_cast<const PangoGlyphItem*>(link->data);
        PangoFont* font = run->item->analysis.font;
        if ((run->item->analysis.flags & PANGO_ANALYSIS_FLAG_CENTERED_BASELINE) != 0 || run->y_offset != 0 ||
            run->start_x_offset != 0 || run->end_x_offset != 0 || !PANGO_IS_CAIRO_FONT(font))
        {
            runs.clear();
            return false;
        }
        // Pango draws boxes for a run whose font Cairo cannot draw in.
        cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
        if (!scaled || cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS)
        {
            runs.clear();
            return false;
        }
        PangoLayoutCache::SLayout::SRun& drawn = runs.emplace_back();
        drawn.font = font;
        drawn.x = logical.x + offset;
        drawn.y = baseline;
        int position = 0;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i)
        {
            const PangoGlyphInfo& glyph = run->glyphs->glyphs[i];
            if (glyph.glyph != PANGO_GLYPH_EMPTY)
            {
                // Pango draws a box in place of a glyph no face has.
                if ((glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0)
                {
                    runs.clear();
                    return false;
                }
                PangoRectangle ink;
                pango_font_get_glyph_extents(font, glyph.glyph, &ink, nullptr);
                drawn.glyphs.push_back({glyph.glyph, position + glyph.geometry.x_offset, glyph.geometry.y_offset, ink.x,
                                        ink.x + ink.width});
            }
            position += glyph.geometry.width;
        }
        offset += pango_glyph_string_get_width(run->glyphs);
    }
    return true;
}

// Reads the numbers drawing asks for once the layout was laid out anew.
void readNumbers(PangoLayoutCache::SLayout& kept)
{
    kept.baseline = pango_layout_get_baseline(kept.layout);
    PangoRectangle ink;
    pango_layout_get_extents(kept.layout, &ink, nullptr);
    kept.inkX = ink.x;
    kept.inkY = ink.y;
    kept.inkWidth = ink.width;
    kept.inkHeight = ink.height;
    kept.plainLine = readPlainLine(kept.layout, kept.runs);
}
} // namespace

PangoLayoutCache::PangoLayoutCache(void (*prepare)(PangoContext*))
    : prepare(prepare), updatedFrom(std::make_unique<CairoContextInputs>()),
      current(std::make_unique<CairoContextInputs>())
{
}

PangoLayoutCache::~PangoLayoutCache()
{
    entries.clear();
    for (PangoFontDescription* font : fonts)
        pango_font_description_free(font);
    if (context)
        g_object_unref(context);
}

u32 PangoLayoutCache::fontNumber(const PangoFontDescription* description)
{
    for (size_t i = 0; i < fonts.size(); ++i)
        if (pango_font_description_equal(fonts[i], description))
            return static_cast<u32>(i);
    if (fonts.size() >= MaxFonts)
    {
        lastFound = nullptr;
        entries.clear();
        for (PangoFontDescription* font : fonts)
            pango_font_description_free(font);
        fonts.clear();
        ++fontsForgotten;
    }
    fonts.push_back(pango_font_description_copy(description));
    return static_cast<u32>(fonts.size() - 1);
}

const PangoLayoutCache::SLayout* PangoLayoutCache::layoutFor(cairo_t* cr, std::string_view utf8, u32 font,
                                                             bool underline, bool strikethrough)
{
    if (!cr || font >= fonts.size())
        return nullptr;
    const PangoFontDescription* description = fonts[font];
    current->read(cr);
    if (!context)
    {
        context = pango_cairo_create_context(cr);
        if (!context)
            return nullptr;
        if (prepare)
            prepare(context);
        std::swap(current, updatedFrom);
    }
    else if (!(*current == *updatedFrom))
    {
        // The layouts are laid out anew when next asked for.
        pango_cairo_update_context(cr, context);
        std::swap(current, updatedFrom);
        ++contextUpdates;
    }
    ++uses;
    const SKey key{utf8, font, underline, strikethrough};
    if (SNode* found = find(key))
    {
        SEntry& entry = found->second;
        entry.lastUse = uses;
        if (entry.readAfter != contextUpdates)
        {
            readNumbers(entry.kept);
            entry.readAfter = contextUpdates;
        }
        return &entry.kept;
    }
    // The entry just made is the newest: room is made before it comes.
    if (entries.size() >= MaxEntries)
        dropOldest();
    const auto made = entries.try_emplace(SKeptKey{std::string(utf8), font, underline, strikethrough}).first;
    SEntry& entry = made->second;
    entry.kept.layout = pango_layout_new(context);
    if (!entry.kept.layout)
    {
        entries.erase(made);
        return nullptr;
    }
    if (lastFound)
        lastFound->second.next = &*made;
    lastFound = &*made;
    PangoLayout* layout = entry.kept.layout;
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    if (underline || strikethrough)
    {
        PangoAttrList* lines = pango_attr_list_new();
        if (underline)
            pango_attr_list_insert(lines, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (strikethrough)
            pango_attr_list_insert(lines, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, lines);
        pango_attr_list_unref(lines);
    }
    ++layoutsMade;
    entry.lastUse = uses;
    readNumbers(entry.kept);
    entry.readAfter = contextUpdates;
    return &entry.kept;
}

PangoLayoutCache::SNode* PangoLayoutCache::find(const SKey& key)
{
    SNode* found = lastFound ? lastFound->second.next : nullptr;
    if (!found || !SKeyEqual::same(key, found->first.view()))
    {
        const auto inTable = entries.find(key);
        found = inTable != entries.end() ? &*inTable : nullptr;
        if (found && lastFound)
            lastFound->second.next = found;
    }
    if (!found)
        return nullptr;
    lastFound = found;
    // The entry likely asked for next is fetched while this one is drawn.
    if (const SNode* next = found->second.next)
    {
        const char* bytes = reinterpret_cast<const char*>(next);
        for (size_t line = 0; line < sizeof(SNode); line += 64)
            __builtin_prefetch(bytes + line);
    }
    return found;
}

void PangoLayoutCache::forgetOrder()
{
    lastFound = nullptr;
    for (auto& [key, entry] : entries)
        entry.next = nullptr;
}

void PangoLayoutCache::showPlainLine(cairo_t* target, const SLayout& kept)
{
    // What Pango's renderer does for such a line, number for number: from
    // the current point as Cairo keeps it, each run in its own font, within
    // a saved state.
    double originX = 0.0;
    double originY = 0.0;
    cairo_get_current_point(target, &originX, &originY);
    for (const SLayout::SRun& run : kept.runs)
    {
        placedGlyphs.clear();
        placeGlyphs(run, originX, originY, placedGlyphs);
        cairo_save(target);
        cairo_set_scaled_font(target, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run.font)));
        cairo_show_glyphs(target, placedGlyphs.data(), static_cast<int>(placedGlyphs.size()));
        cairo_restore(target);
    }
}

void PangoLayoutCache::placeGlyphs(const SLayout::SRun& run, double originX, double originY,
                                   std::vector<cairo_glyph_t>& placed)
{
    const double baseX = originX + static_cast<double>(run.x) / PANGO_SCALE;
    const double baseY = originY + static_cast<double>(run.y) / PANGO_SCALE;
    for (const SLayout::SGlyph& glyph : run.glyphs)
        placed.push_back({glyph.index, baseX + static_cast<double>(glyph.x) / PANGO_SCALE,
                          glyph.y == 0 ? baseY : baseY + static_cast<double>(glyph.y) / PANGO_SCALE});
}

void PangoLayoutCache::placeGlyphsReaching(const SLayout::SRun& run, double originX, double originY, double clipX1,
                                           double clipX2, std::vector<cairo_glyph_t>& placed)
{
    // Cairo puts a glyph's image at the whole pixel nearest to its place;
    // antialiasing reaches into the pixels the ink touches.
    constexpr double Margin = 2.0;
    const double baseX = originX + static_cast<double>(run.x) / PANGO_SCALE;
    const double baseY = originY + static_cast<double>(run.y) / PANGO_SCALE;
    for (const SLayout::SGlyph& glyph : run.glyphs)
    {
        const double x = baseX + static_cast<double>(glyph.x) / PANGO_SCALE;
        if (x + static_cast<double>(glyph.inkRight) / PANGO_SCALE + Margin <= clipX1 ||
            x + static_cast<double>(glyph.inkLeft) / PANGO_SCALE - Margin >= clipX2)
            continue;
        placed.push_back({glyph.index, x, glyph.y == 0 ? baseY : baseY + static_cast<double>(glyph.y) / PANGO_SCALE});
    }
}

void PangoLayoutCache::dropOldest()
{
    // The older half goes at once, so that this is seldom done.
    std::vector<u64> ages;
    ages.reserve(entries.size());
    for (const auto& [key, entry] : entries)
        ages.push_back(entry.lastUse);
    std::nth_element(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(ages.size() / 2), ages.end());
    const u64 oldest = ages[ages.size() / 2];
    forgetOrder();
    std::erase_if(entries, [oldest](const auto& kept) { return kept.second.lastUse < oldest; });
}
} // namespace kem::render
