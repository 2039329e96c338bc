#pragma once

#include "core/kemTypes.h"

#include <vector>

namespace kem::render
{
// How far a text reaches above and below its baseline on a line the browser
// makes for it (line-height: normal), in document pixels: the font of its
// style with its half of the line gap above and the rest below, and the
// stretches of it that other faces draw (characters the font lacks) as far
// as those faces reach. Pieces of one text stand on lines of their own: each
// reaches as far as the font and the stretches it overlaps, not further.
struct STextReach
{
    // Units [start, end) of the text, drawn in faces reaching further above
    // or below than the font.
    struct SStretch
    {
        u32 start = 0;
        u32 end = 0;
        s32 above = 0;
        s32 below = 0;
        bool operator==(const SStretch&) const = default;
    };

    s32 above = 0;
    s32 below = 0;
    // How far the font's own box reaches above and below the baseline,
    // without its line gap: the box a line of a set line-height spreads its
    // leading around, other faces not counting.
    s32 ascent = 0;
    s32 descent = 0;
    // Apart from each other (a few at most: only those reaching further).
    std::vector<SStretch> stretches;

    bool operator==(const STextReach&) const = default;

    // How far units [start, end) of the text reach.
    void reachOf(u32 start, u32 end, s32& pieceAbove, s32& pieceBelow) const;
    // Takes in the stretches of a piece measured alone that begins at unit
    // offset of the text.
    void addStretchesOf(const STextReach& piece, u32 offset);
};
} // namespace kem::render
