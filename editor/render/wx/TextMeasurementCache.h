#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"
#include "render/TextReach.h"

#include <string_view>
#include <unordered_map>

namespace kem::render
{
class TextStyle;

// What the toolkit measured for texts, so that a text measured again in the
// same font (a layout asks for its size and then for its advances, pages
// repeat their texts) is not shaped again. The key holds what the font is
// made from and the zoom and scale; the owner empties the cache whenever the
// metrics may change otherwise (another target context, other installed
// faces). It forgets everything when it holds Capacity texts.
class TextMeasurementCache
{
public:
    static constexpr u32 Capacity = 4096;

    struct SEntry
    {
        // getTextSize's result, when hasSize.
        s32 width = 0;
        s32 height = 0;
        bool hasSize = false;
        // getCharWidths's result, when hasAdvances.
        kem::core::array<s32> advances;
        bool hasAdvances = false;
        // measureText's width and advances at fractions of a pixel, when
        // exact (a text measured so has every number above too).
        f32 exactWidth = 0.0f;
        kem::core::array<f32> exactAdvances;
        // How far it reaches above and below the baseline, when exact.
        STextReach reach;
        bool exact = false;
    };

    // The entry of text in style at that zoom and device scale, added empty
    // when missing. Valid until the next call of find or clear.
    SEntry& find(const kem::core::stringw& text, const TextStyle& style, f32 zoom, f32 deviceScale);
    // The entry if there is one, without adding it.
    const SEntry* findKept(const kem::core::stringw& text, const TextStyle& style, f32 zoom, f32 deviceScale) const;
    // How far lines of style's font reach above and below the baseline at
    // that zoom and device scale, when kept; null otherwise. Valid until the
    // next call of keepFontReach or clear.
    const STextReach* findFontReach(const TextStyle& style, f32 zoom, f32 deviceScale) const;
    // Keeps reach as that of style's font; only the font asked for last is
    // kept (the paragraphs of a page ask for one font's, one after another).
    void keepFontReach(const TextStyle& style, f32 zoom, f32 deviceScale, const STextReach& reach);
    void clear()
    {
        entries.clear();
        fontReach.known = false;
    }
    u32 size() const { return static_cast<u32>(entries.size()); }

private:
    struct SKey
    {
        kem::core::stringw text;
        kem::core::stringw fontFamily;
        s32 size = 0;
        s32 fontFlags = 0;
        f32 zoom = 0.0f;
        f32 deviceScale = 0.0f;
    };
    // A key looked up without copying its strings.
    struct SKeyView
    {
        std::u16string_view text;
        std::u16string_view fontFamily;
        s32 size = 0;
        s32 fontFlags = 0;
        f32 zoom = 0.0f;
        f32 deviceScale = 0.0f;

        bool operator==(const SKeyView& other) const;
    };
    static SKeyView viewOf(const SKey& key);
    struct SKeyHash
    {
        using is_transparent = void;
        size_t operator()(const SKeyView& key) const;
        size_t operator()(const SKey& key) const { return (*this)(viewOf(key)); }
    };
    struct SKeyEqual
    {
        using is_transparent = void;
        bool operator()(const SKeyView& a, const SKeyView& b) const { return a == b; }
        bool operator()(const SKey& a, const SKeyView& b) const { return viewOf(a) == b; }
        bool operator()(const SKeyView& a, const SKey& b) const { return a == viewOf(b); }
        bool operator()(const SKey& a, const SKey& b) const { return viewOf(a) == viewOf(b); }
    };
    static SKeyView keyOf(const kem::core::stringw& text, const TextStyle& style, f32 zoom, f32 deviceScale);

    std::unordered_map<SKey, SEntry, SKeyHash, SKeyEqual> entries;
    struct SFontReach
    {
        SKey font;
        STextReach reach;
        bool known = false;
    };
    SFontReach fontReach;
};
} // namespace kem::render
