/*
 * Adds up the widths and vertical reach of a run's shaped glyphs. Both functions extend what the
 * caller passes in and reset nothing, so the runs of one line can be fed in one after another.
 */
#include "render/wx/platform/ShapedRunSums.h"

#include <algorithm>

namespace kem::render
{
void addClusterExtents(const PangoGlyphString& glyphs, int& total, std::vector<int>& extents)
{
    const PangoGlyphInfo* infos = glyphs.glyphs;
    const int count = glyphs.num_glyphs;
    for (int g = 0; g < count;)
    {
        int clusterWidth = infos[g].geometry.width;
        int next = g + 1;
        // Widths 5, 3, 4 with clusters starting at the first and third glyph push 8 and 12 when
        // total begins at 0.
        for (; next < count && !infos[next].attr.is_cluster_start; ++next)
            clusterWidth += infos[next].geometry.width;
        total += clusterWidth;
        extents.push_back(total);
        g = next;
    }
}

bool addKnownGlyphBoxes(const PangoGlyphString& glyphs, std::span<const std::pair<int, int>> boxes, int& top,
                        int& bottom)
{
    for (int g = 0; g < glyphs.num_glyphs; ++g)
    {
        const PangoGlyph glyph = glyphs.glyphs[g].glyph;
        // Pango's values for empty and unknown glyphs are huge, so the size test must come before
        // the table is indexed.
        if (glyph >= boxes.size() || boxes[glyph].second < 0)
            return false;
        top = std::min(top, boxes[glyph].first);
        bottom = std::max(bottom, boxes[glyph].first + boxes[glyph].second);
    }
    return true;
}
} // namespace kem::render
