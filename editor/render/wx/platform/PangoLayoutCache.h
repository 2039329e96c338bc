#pragma once

#include "core/kemTypes.h"

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct _PangoContext;
struct _PangoFont;
struct _PangoFontDescription;
struct _PangoLayout;

namespace kem::render
{
class CairoContextInputs;

// The layouts of the texts drawn lately, kept from one paint to the next: a
// layout shapes its text once, where one made or filled anew for every draw
// shapes it again at every paint (most of a page's repaint). All share one
// Pango context, brought up to date from the Cairo context of each draw; a
// change there lays them out anew when next drawn.
class PangoLayoutCache
{
public:
    // prepare sets up the shared context once made.
    explicit PangoLayoutCache(void (*prepare)(_PangoContext*));
    ~PangoLayoutCache();
    PangoLayoutCache(const PangoLayoutCache&) = delete;
    PangoLayoutCache& operator=(const PangoLayoutCache&) = delete;

    // A kept layout with what drawing it asks of it at every paint, found
    // again only when the layout is laid out anew: asking the layout walks
    // its lines each time.
    struct SLayout
    {
        _PangoLayout* layout = nullptr;
        // The first line's baseline below the layout's top, in Pango units.
        int baseline = 0;
        // The box the glyphs' ink fills, from the layout's top left corner,
        // in Pango units.
        int inkX = 0;
        int inkY = 0;
        int inkWidth = 0;
        int inkHeight = 0;
        // A layout of one plain line (nothing under or through it, no glyph
        // that no face has, nothing moved off its run's baseline) by its
        // runs: drawn without Pango's renderer, which walks the layout
        // anew at every draw, the glyphs placed where it places them.
        struct SGlyph
        {
            unsigned index = 0;
            // From the run's start and baseline, in Pango units.
            int x = 0;
            int y = 0;
            // Where its ink starts and ends from x, in Pango units.
            int inkLeft = 0;
            int inkRight = 0;
        };
        struct SRun
        {
            // Owned by the layout.
            _PangoFont* font = nullptr;
            // The run's start and baseline from the layout's top left corner.
            int x = 0;
            int y = 0;
            std::vector<SGlyph> glyphs;
        };
        bool plainLine = false;
        std::vector<SRun> runs;
    };

    // A number for the font described, the same for every equal description
    // until fontsForgotten: the layouts are found by it, without comparing
    // descriptions at every draw.
    u32 fontNumber(const _PangoFontDescription* description);
    // Counts the times the font numbers were all forgotten (to make room).
    u64 getFontsForgotten() const { return fontsForgotten; }

    // The layout of the UTF-8 text in the font numbered (by fontNumber, since
    // the numbers were last forgotten), with the lines the font draws under
    // or through it, up to date for drawing on cr. Owned by the cache; valid
    // until the next call. Null when Pango makes none.
    const SLayout* layoutFor(_cairo* cr, std::string_view utf8, u32 font, bool underline, bool strikethrough);

    // Draws a layout whose plainLine is set as pango_cairo_show_layout
    // draws it at cr's current point, the same pixels without walking it.
    void showPlainLine(_cairo* cr, const SLayout& kept);
    // Appends the glyphs of run (of a layout whose plainLine is set) placed
    // as showPlainLine places them for a layout drawn from (originX,
    // originY), Cairo's current point there.
    static void placeGlyphs(const SLayout::SRun& run, double originX, double originY,
                            std::vector<cairo_glyph_t>& placed);
    // The same, leaving out the glyphs whose ink lies more than a pixel or
    // two wholly left of clipX1 or right of clipX2 (in the same space):
    // a clip to those would keep none of their pixels.
    static void placeGlyphsReaching(const SLayout::SRun& run, double originX, double originY, double clipX1,
                                    double clipX2, std::vector<cairo_glyph_t>& placed);

    // How many layouts were made so far (for tests).
    u32 getLayoutsMade() const { return layoutsMade; }

private:
    // A layout is found by its text, font and lines: each entry is stored
    // in the table's own node, one memory read from the lookup, and is
    // found by a view of the text, without copying it.
    struct SKey
    {
        std::string_view text;
        u32 font = 0;
        bool underline = false;
        bool strikethrough = false;
    };
    struct SKeptKey
    {
        std::string text;
        u32 font = 0;
        bool underline = false;
        bool strikethrough = false;
        SKey view() const { return {text, font, underline, strikethrough}; }
    };
    struct SKeyHash
    {
        using is_transparent = void;
        size_t operator()(const SKey& key) const;
        size_t operator()(const SKeptKey& key) const { return (*this)(key.view()); }
    };
    struct SKeyEqual
    {
        using is_transparent = void;
        static bool same(const SKey& a, const SKey& b)
        {
            return a.font == b.font && a.underline == b.underline && a.strikethrough == b.strikethrough &&
                   a.text == b.text;
        }
        bool operator()(const SKeptKey& a, const SKeptKey& b) const { return same(a.view(), b.view()); }
        bool operator()(const SKey& a, const SKeptKey& b) const { return same(a, b.view()); }
        bool operator()(const SKeptKey& a, const SKey& b) const { return same(a.view(), b); }
    };
    struct SEntry;
    using SNode = std::pair<const SKeptKey, SEntry>;
    struct SEntry
    {
        SEntry() = default;
        ~SEntry();
        SEntry(const SEntry&) = delete;
        SEntry& operator=(const SEntry&) = delete;

        SLayout kept;
        // The context update the numbers in kept were read after; none yet.
        u64 readAfter = ~u64(0);
        u64 lastUse = 0;
        // The entry asked for right after this one last time; null when
        // none was, or it went.
        SNode* next = nullptr;
    };

    void dropOldest();
    // The entry of key; null when there is none.
    SNode* find(const SKey& key);
    // Before entries go: no entry is then known to come after another.
    void forgetOrder();

    void (*prepare)(_PangoContext*);
    _PangoContext* context = nullptr;
    // What the context was last brought up to date from, and this draw's.
    std::unique_ptr<CairoContextInputs> updatedFrom;
    std::unique_ptr<CairoContextInputs> current;
    // The fonts numbered, by number.
    std::vector<_PangoFontDescription*> fonts;
    u64 fontsForgotten = 0;
    std::unordered_map<SKeptKey, SEntry, SKeyHash, SKeyEqual> entries;
    // The entry asked for last. A page's texts are asked for in the same
    // order at every paint: the one that followed it last time is compared
    // first, and fetched into the cache while the caller draws this one,
    // where a lookup by hash waits on memory for the table, its bucket
    // and its node at every text.
    SNode* lastFound = nullptr;
    // Counts the updates of the context: a layout's numbers are read again
    // once it changed.
    u64 contextUpdates = 0;
    u64 uses = 0;
    u32 layoutsMade = 0;
    // Reused by every line drawn.
    std::vector<cairo_glyph_t> placedGlyphs;
};
} // namespace kem::render
