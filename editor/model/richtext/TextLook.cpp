/*
 * Takes a picture of what a laid-out text shows and compares two such pictures to find the
 * rectangle whose pixels may differ. The constructor copies each block in page coordinates, so one
 * picture is taken before an edit and another after it. The comparison passes over the equal
 * blocks at both ends, then unites the blocks between them from both pictures, the selected blocks
 * if the selection changed, and both carets.
 */
#include "model/richtext/TextLook.h"

#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextSpan.h"

#include <algorithm>

using kem::s32;
using kem::core::recti;

namespace
{
void addTo(recti& area, bool& found, const recti& rect)
{
    // The first rectangle replaces the area: joined to an empty one at the origin it would stretch
    // the result to the page's corner.
    if (found)
        area.addInternalRect(rect);
    else
        area = rect;
    found = true;
}
} // namespace

bool TextLook::SBlockLook::sameLook(const SBlockLook& other) const
{
    // The start index is left out on purpose: an insertion shifts it for later blocks that may not
    // move a pixel.
    return rect == other.rect && textTop == other.textTop && text == other.text && style == other.style;
}

TextLook::TextLook(const WebDocumentTextNode& text)
    : layoutRect(text.getLayoutRect()), selectionLow(std::min(text.getSelectionStart(), text.getSelectionEnd())),
      selectionHigh(std::max(text.getSelectionStart(), text.getSelectionEnd())), reach(text.getShadowReach())
{
    const kem::core::position2di p = text.getLayoutPos();
    const auto& textBlocks = text.getBlocks();
    blocks.reserve(textBlocks.size());
    for (const WebDocumentTextNode::SUnbreakableTextBlock& block : textBlocks)
    {
        SBlockLook look;
        look.rect = recti(p.X + block.x, p.Y + block.y, p.X + block.x + block.width, p.Y + block.y + block.height);
        look.textTop = p.Y + block.textTop();
        look.text = std::u16string(block.text());
        if (block.span)
            look.style = block.span->getTextStyle(block.hasHyperlink);
        look.startIndex = block.startIndex;
        look.length = block.length();
        blocks.push_back(std::move(look));
    }
    for (const WebDocumentTextNode::SListBullet& bullet : text.getBullets())
        if (bullet.block < textBlocks.size())
            bullets.push_back({blocks[bullet.block].rect, bullet.text});
    text.getCaretRect(caret);
}

void TextLook::addSelected(s32 low, s32 high, recti& area, bool& found) const
{
    if (low < 0 || high <= low)
        return;
    // Half open on both sides: a block at 5 of length 3 overlaps [7, 9) but not [8, 9).
    for (const SBlockLook& block : blocks)
        if (block.startIndex < high && block.startIndex + block.length > low)
            addTo(area, found, block.rect);
}

bool TextLook::findChangedArea(const TextLook& now, recti& area) const
{
    if (layoutRect != now.layoutRect || bullets != now.bullets)
        return false;
    bool found = false;
    // The blocks before the first and after the last that differ look as
    // they did: an edit changes the blocks of a stretch of the text.
    size_t same = 0;
    while (same < blocks.size() && same < now.blocks.size() && blocks[same].sameLook(now.blocks[same]))
        ++same;
    size_t sameAtEnd = 0;
    // The bounds keep a block from counting at both ends. With 3 blocks before, 4 now and the
    // first 3 equal, nothing is left to compare here, and just the fourth is added.
    while (sameAtEnd < blocks.size() - same && sameAtEnd < now.blocks.size() - same &&
           blocks[blocks.size() - 1 - sameAtEnd].sameLook(now.blocks[now.blocks.size() - 1 - sameAtEnd]))
        ++sameAtEnd;
    const s32 grow = std::max(reach, now.reach);
    const auto addChanged = [&](const std::vector<SBlockLook>& from, size_t count)
    {
        for (size_t i = same; i < from.size() - count; ++i)
        {
            // A glyph may reach beyond its block (an italic's slant, an
            // accent): by up to the line's height across, half of it down.
            const recti& r = from[i].rect;
            // For a block 20 high and a reach of 3, 23 to each side and 13 up and down.
            const s32 across = r.getHeight() + grow;
            const s32 down = r.getHeight() / 2 + grow;
            addTo(area, found, recti(r.x1 - across, r.y1 - down, r.x2 + across, r.y2 + down));
        }
    };
    addChanged(blocks, sameAtEnd);
    addChanged(now.blocks, sameAtEnd);
    if (selectionLow != now.selectionLow || selectionHigh != now.selectionHigh)
    {
        addSelected(selectionLow, selectionHigh, area, found);
        now.addSelected(now.selectionLow, now.selectionHigh, area, found);
    }
    // The caret's line is drawn a pixel beyond its rectangle at most.
    for (const recti& r : {caret, now.caret})
        addTo(area, found, recti(r.x1 - 2, r.y1 - 2, r.x2 + 2, r.y2 + 2));
    return true;
}
