#pragma once

#include "core/kemTypes.h"
#include "render/wx/platform/PangoLayoutCache.h"

#include <cairo.h>

#include <vector>

namespace kem::render
{
// The glyphs of plain lines (a table's cells) waiting to be shown together:
// one cairo_show_glyphs for many texts of one font and colour costs about
// what one text's costs.
//
// Each text reaches over a box: the pixels its glyphs may touch (its ink,
// and the pixels antialiasing reaches around it) and its clip rectangle.
// Texts are shown together only when each one's box lies right of those
// before it (a row of cells), clipped to the
// union of their clips (a text without a clip clipped to its ink's box):
// each pixel then takes the glyphs of one text alone, as clipped alone, and
// Cairo composites it as it did for that text shown alone. (Cairo
// composites through a mask once a glyph meets the box of the glyphs
// before it; a pixel only one text's glyphs cover gets the same value either
// way, and a text whose own glyphs meet goes through the mask both ways.)
// A cell's text running into the next cell waits with every other cell's:
// a few groups wait at once, shown in the order they began; a text joins a
// later group only where it touches no pixel a text of a group shown after
// it draws.
class GlyphRunBatch
{
public:
    GlyphRunBatch() = default;
    ~GlyphRunBatch();
    GlyphRunBatch(const GlyphRunBatch&) = delete;
    GlyphRunBatch& operator=(const GlyphRunBatch&) = delete;

    // Takes the runs of kept (a plain line) drawn from (originX, originY) in
    // the user space of target, in colour (red, green, blue, alpha from 0 to
    // 1), clipped to clip (x1, y1, x2, y2 in whole pixels) when given,
    // drawing those waiting first where these must not wait with them.
    // False, having taken nothing and drawn those waiting, when they cannot
    // wait (a context that scales or turns, a clip between pixels): the
    // caller draws them.
    bool add(cairo_t* target, const PangoLayoutCache::SLayout& kept, double originX, double originY,
             const double (&colour)[4], const double* clip);
    // Shows the glyphs waiting on the context they were given for.
    void flush();

    // How many times glyphs were shown together so far (for tests).
    u32 getShowCount() const { return showCount; }

private:
    struct SBox
    {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool meets(const SBox& other) const { return x1 < other.x2 && other.x1 < x2 && y1 < other.y2 && other.y1 < y2; }
        void take(const SBox& other);
    };
    // Texts of one font and colour shown together.
    struct SGroup
    {
        cairo_scaled_font_t* font = nullptr;
        double colour[4] = {};
        // The union of its texts' reaches.
        SBox reach;
        // Its texts' clips, and the boxes of the pixels they draw.
        std::vector<SBox> clips;
        std::vector<SBox> drawn;
        bool clipped = false;
        std::vector<cairo_glyph_t> glyphs;
    };
    // The group a run in font with that reach and drawn box joins; null
    // when none can.
    SGroup* groupFor(cairo_scaled_font_t* font, const double (&colour)[4], const SBox& reach, const SBox& drawn);
    void show(SGroup& group);
    // Shows the groups in the order they began; the context stays held
    // for the glyphs that come next.
    void showAll();

    // Starts fetching the target's pixels in box (in user space) into the
    // cache: the glyphs are shown on them once the row of texts is taken.
    void fetchPixelsAhead(const SBox& box) const;

    // Held (referenced) while glyphs wait; every group is on it, with its
    // user space and operator.
    cairo_t* target = nullptr;
    cairo_matrix_t matrix = {};
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    // The target's pixels where it draws on an image surface's (null
    // elsewhere), and where user space lies on them.
    const unsigned char* pixels = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    double pixelsX = 0.0;
    double pixelsY = 0.0;
    // The first open of them wait; the others keep their room.
    std::vector<SGroup> groups;
    size_t open = 0;
    size_t glyphCount = 0;
    u32 showCount = 0;
};
} // namespace kem::render
