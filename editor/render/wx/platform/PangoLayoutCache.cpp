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
        if (kept.layout)
            g_object_unref(kept.layout);
        if (description)
            pango_font_description_free(description);
    }

    PangoFontDescription* description = nullptr;
    bool underline = false;
    bool strikethrough = false;
    SLayout kept;
    // The context update the numbers in kept were read after; none yet.
    u64 readAfter = ~u64(0);
    u64 lastUse = 0;
};

namespace
{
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
    if (context)
        g_object_unref(context);
}

const PangoLayoutCache::SLayout* PangoLayoutCache::layoutFor(cairo_t* cr, std::string_view utf8,
                                                             const PangoFontDescription* description, bool underline,
                                                             bool strikethrough)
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
        ++contextUpdates;
    }
    ++uses;
    auto found = entries.find(utf8);
    if (found == entries.end())
        found = entries.emplace(std::string(utf8), std::vector<std::unique_ptr<SEntry>>()).first;
    std::vector<std::unique_ptr<SEntry>>& sameText = found->second;
    for (const std::unique_ptr<SEntry>& entry : sameText)
        if (entry->underline == underline && entry->strikethrough == strikethrough &&
            pango_font_description_equal(entry->description, description))
        {
            entry->lastUse = uses;
            if (entry->readAfter != contextUpdates)
            {
                readNumbers(entry->kept);
                entry->readAfter = contextUpdates;
            }
            return &entry->kept;
        }
    auto entry = std::make_unique<SEntry>();
    entry->kept.layout = pango_layout_new(context);
    if (!entry->kept.layout)
        return nullptr;
    entry->description = pango_font_description_copy(description);
    entry->underline = underline;
    entry->strikethrough = strikethrough;
    entry->lastUse = uses;
    pango_layout_set_font_description(entry->kept.layout, description);
    pango_layout_set_text(entry->kept.layout, utf8.data(), static_cast<int>(utf8.size()));
    if (underline || strikethrough)
    {
        PangoAttrList* lines = pango_attr_list_new();
        if (underline)
            pango_attr_list_insert(lines, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (strikethrough)
            pango_attr_list_insert(lines, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(entry->kept.layout, lines);
        pango_attr_list_unref(lines);
    }
    ++layoutsMade;
    readNumbers(entry->kept);
    entry->readAfter = contextUpdates;
    const SLayout* kept = &entry->kept;
    sameText.push_back(std::move(entry));
    // The entry just made is the newest: it stays.
    if (++entryCount > MaxEntries)
        dropOldest();
    return kept;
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
        const auto old =
            std::remove_if(sameText.begin(), sameText.end(),
                           [oldest](const std::unique_ptr<SEntry>& entry) { return entry->lastUse < oldest; });
        entryCount -= static_cast<size_t>(sameText.end() - old);
        sameText.erase(old, sameText.end());
        it = sameText.empty() ? entries.erase(it) : std::next(it);
    }
}
} // namespace kem::render
