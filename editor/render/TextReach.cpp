/*
 * Widens the default reach above and below by each stretch a text range overlaps.
 */
#include "render/TextReach.h"

#include <algorithm>

namespace kem::render
{
void STextReach::reachOf(u32 start, u32 end, s32& pieceAbove, s32& pieceBelow) const
{
    pieceAbove = above;
    pieceBelow = below;
    for (const SStretch& stretch : stretches)
    {
        // Ends are exclusive: range 5 to 8 skips a stretch 2 to 5.
        if (stretch.start >= end || stretch.end <= start)
            continue;
        pieceAbove = std::max(pieceAbove, stretch.above);
        pieceBelow = std::max(pieceBelow, stretch.below);
    }
}

void STextReach::addStretchesOf(const STextReach& piece, u32 offset)
{
    for (SStretch stretch : piece.stretches)
    {
        // Shifts a copy, so `piece` keeps its own positions.
        stretch.start += offset;
        stretch.end += offset;
        stretches.push_back(stretch);
    }
}
} // namespace kem::render
