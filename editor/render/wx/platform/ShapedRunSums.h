#pragma once

#include <pango/pango.h>

#include <span>
#include <utility>
#include <vector>

namespace kem::render
{
// What measuring one line sums over a run's glyphs, as the layout's iterator
// walks them, from the start of the line.
struct SShapedRunSums
{
    // The running width at the end of each cluster, in Pango units.
    std::vector<int> extents;
    // The width, in Pango units.
    int total = 0;
    // The logical box from the baseline (which it holds): top up, bottom down.
    int top = 0;
    int bottom = 0;
    // Whether top and bottom hold every glyph's box.
    bool boxesKnown = false;
};

// Adds each cluster's width (the sum of its glyphs') to total and the running
// total to extents.
void addClusterExtents(const PangoGlyphString& glyphs, int& total, std::vector<int>& extents);

// Takes each glyph's logical box (top, height) from boxes, indexed by glyph
// (a height below 0 for a glyph not there), into top and bottom. False when
// a glyph's box is not there; top and bottom are then partly taken in.
bool addKnownGlyphBoxes(const PangoGlyphString& glyphs, std::span<const std::pair<int, int>> boxes, int& top,
                        int& bottom);
} // namespace kem::render
