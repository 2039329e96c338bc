#include "render/wx/TextMeasurementCache.h"

#include "render/TextStyle.h"

#include <bit>
#include <string_view>

namespace kem::render
{
namespace
{
// The flags the toolkit font is made from; the others (alignment, line
// through) do not change a measurement.
constexpr s32 FontFlags = TextStyle::Italic | TextStyle::Bold | TextStyle::Underline;

std::u16string_view unitsOf(const kem::core::stringw& text)
{
    return std::u16string_view(text.c_str(), text.size());
}

size_t combine(size_t seed, size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}
} // namespace

bool TextMeasurementCache::SKeyView::operator==(const SKeyView& other) const
{
    // Zoom and scale compare by their bits: a measurement is only reused
    // for exactly the same values.
    return size == other.size && fontFlags == other.fontFlags &&
           std::bit_cast<u32>(zoom) == std::bit_cast<u32>(other.zoom) &&
           std::bit_cast<u32>(deviceScale) == std::bit_cast<u32>(other.deviceScale) && text == other.text &&
           fontFamily == other.fontFamily;
}

TextMeasurementCache::SKeyView TextMeasurementCache::viewOf(const SKey& key)
{
    return {unitsOf(key.text), unitsOf(key.fontFamily), key.size, key.fontFlags, key.zoom, key.deviceScale};
}

TextMeasurementCache::SKeyView TextMeasurementCache::keyOf(const kem::core::stringw& text, const TextStyle& style,
                                                           f32 zoom, f32 deviceScale)
{
    return {unitsOf(text), unitsOf(style.fontFamily), style.size, style.flags & FontFlags, zoom, deviceScale};
}

size_t TextMeasurementCache::SKeyHash::operator()(const SKeyView& key) const
{
    size_t hash = std::hash<std::u16string_view>()(key.text);
    hash = combine(hash, std::hash<std::u16string_view>()(key.fontFamily));
    hash = combine(hash, static_cast<size_t>(static_cast<u32>(key.size)));
    hash = combine(hash, static_cast<size_t>(static_cast<u32>(key.fontFlags)));
    hash = combine(hash, std::bit_cast<u32>(key.zoom));
    return combine(hash, std::bit_cast<u32>(key.deviceScale));
}

const TextMeasurementCache::SEntry*
TextMeasurementCache::findKept(const kem::core::stringw& text, const TextStyle& style, f32 zoom, f32 deviceScale) const
{
    // Layouts measure through measureText, which keeps only short texts
    // here: a cache still empty is not searched (hashing is the cost).
    if (entries.empty())
        return nullptr;
    const auto found = entries.find(keyOf(text, style, zoom, deviceScale));
    return found == entries.end() ? nullptr : &found->second;
}

TextMeasurementCache::SEntry& TextMeasurementCache::find(const kem::core::stringw& text, const TextStyle& style,
                                                         f32 zoom, f32 deviceScale)
{
    // The strings are copied only for a text not kept yet.
    if (auto found = entries.find(keyOf(text, style, zoom, deviceScale)); found != entries.end())
        return found->second;
    // Clearing when full keeps the memory bounded at no bookkeeping per hit;
    // a layout's texts are measured again soon after, if at all.
    if (entries.size() >= Capacity)
        entries.clear();
    SKey key{text, style.fontFamily, style.size, style.flags & FontFlags, zoom, deviceScale};
    return entries.emplace(std::move(key), SEntry()).first->second;
}

const STextReach* TextMeasurementCache::findFontReach(const TextStyle& style, f32 zoom, f32 deviceScale) const
{
    const SKeyView font{{}, unitsOf(style.fontFamily), style.size, style.flags & FontFlags, zoom, deviceScale};
    if (!fontReach.known || !(viewOf(fontReach.font) == font))
        return nullptr;
    return &fontReach.reach;
}

void TextMeasurementCache::keepFontReach(const TextStyle& style, f32 zoom, f32 deviceScale, const STextReach& reach)
{
    fontReach.font.fontFamily = style.fontFamily;
    fontReach.font.size = style.size;
    fontReach.font.fontFlags = style.flags & FontFlags;
    fontReach.font.zoom = zoom;
    fontReach.font.deviceScale = deviceScale;
    fontReach.reach = reach;
    fontReach.known = true;
}
} // namespace kem::render
