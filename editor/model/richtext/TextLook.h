#pragma once

#include "core/kemGeometry.h"
#include "core/text/kemString.h"
#include "render/TextStyle.h"

#include <string>
#include <vector>

class WebDocumentTextNode;

// What a text element showed when drawn (its box, each block's place, text
// and style, its bullets, caret and selection), so that after an edit the
// part whose pixels may differ can be found: a keystroke changes a line or
// two of a long text, not all of it.
class TextLook
{
public:
    explicit TextLook(const WebDocumentTextNode& text);

    // The area, in page coordinates, where the text as it looks now may be
    // drawn differently from how it looked here; empty when nowhere. False
    // when its box or its bullets changed: then the whole of it may
    // (getPaintedRect before and after).
    bool findChangedArea(const TextLook& now, kem::core::recti& area) const;

private:
    struct SBlockLook
    {
        kem::core::recti rect;
        // Where its text is drawn from (its line's baseline less the font's
        // reach above it).
        kem::s32 textTop = 0;
        std::u16string text;
        kem::render::TextStyle style;
        kem::s32 startIndex = 0;
        kem::s32 length = 0;
        bool sameLook(const SBlockLook& other) const;
    };
    struct SBulletLook
    {
        kem::core::recti rect;
        kem::core::stringw text;
        bool operator==(const SBulletLook& other) const { return rect == other.rect && text == other.text; }
    };
    // Adds the rectangle of every block the range [low, high) overlaps.
    void addSelected(kem::s32 low, kem::s32 high, kem::core::recti& area, bool& found) const;

    kem::core::recti layoutRect;
    std::vector<SBlockLook> blocks;
    std::vector<SBulletLook> bullets;
    kem::core::recti caret;
    kem::s32 selectionLow = -1;
    kem::s32 selectionHigh = -1;
    // How far beyond a block its shadows and its glyphs may be drawn.
    kem::s32 reach = 0;
};
