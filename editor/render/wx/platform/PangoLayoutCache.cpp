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
} // namespace

struct PangoLayoutCache::SEntry
{
    ~SEntry()
    {
        if (layout)
            g_object_unref(layout);
        if (description)
            pango_font_description_free(description);
    }

    PangoFontDescription* description = nullptr;
    bool underline = false;
    bool strikethrough = false;
    PangoLayout* layout = nullptr;
    u64 lastUse = 0;
};

PangoLayoutCache::PangoLayoutCache(void (*prepare)(PangoContext*))
    : prepare(prepare), updatedFrom(std::make_unique<CairoContextInputs>()),
      current(std::make_unique<CairoContextInputs>())
{
}

PangoLayoutCache::~PangoLayoutCache()
{
    entries.clear();
    if (context)
        g_object_unref(context);
}

PangoLayout* PangoLayoutCache::layoutFor(cairo_t* cr, std::string_view utf8, const PangoFontDescription* description,
                                         bool underline, bool strikethrough)
{
    if (!cr || !description)
        return nullptr;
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
    }
    ++uses;
    std::vector<std::unique_ptr<SEntry>>& sameText = entries[std::string(utf8)];
    for (const std::unique_ptr<SEntry>& entry : sameText)
        if (entry->underline == underline && entry->strikethrough == strikethrough &&
            pango_font_description_equal(entry->description, description))
        {
            entry->lastUse = uses;
            return entry->layout;
        }
    auto entry = std::make_unique<SEntry>();
    entry->layout = pango_layout_new(context);
    if (!entry->layout)
        return nullptr;
    entry->description = pango_font_description_copy(description);
    entry->underline = underline;
    entry->strikethrough = strikethrough;
    entry->lastUse = uses;
    pango_layout_set_font_description(entry->layout, description);
    pango_layout_set_text(entry->layout, utf8.data(), static_cast<int>(utf8.size()));
    if (underline || strikethrough)
    {
        PangoAttrList* lines = pango_attr_list_new();
        if (underline)
            pango_attr_list_insert(lines, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (strikethrough)
            pango_attr_list_insert(lines, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(entry->layout, lines);
        pango_attr_list_unref(lines);
    }
    ++layoutsMade;
    PangoLayout* layout = entry->layout;
    sameText.push_back(std::move(entry));
    if (++entryCount > MaxEntries)
        dropOldest();
    return layout;
}

void PangoLayoutCache::dropOldest()
{
    // The older half goes at once, so that this is seldom done.
    std::vector<u64> ages;
    ages.reserve(entryCount);
    for (const auto& [text, sameText] : entries)
        for (const std::unique_ptr<SEntry>& entry : sameText)
            ages.push_back(entry->lastUse);
    std::nth_element(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(ages.size() / 2), ages.end());
    const u64 oldest = ages[ages.size() / 2];
    for (auto it = entries.begin(); it != entries.end();)
    {
        std::vector<std::unique_ptr<SEntry>>& sameText = it->second;
        const auto old = std::remove_if(sameText.begin(), sameText.end(),
                                        [oldest](const std::unique_ptr<SEntry>& entry) { return entry->lastUse < oldest; });
        entryCount -= static_cast<size_t>(sameText.end() - old);
        sameText.erase(old, sameText.end());
        it = sameText.empty() ? entries.erase(it) : std::next(it);
    }
}
} // namespace kem::render
