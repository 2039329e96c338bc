/*
 * Draws two lines of text as one block centred in a rectangle. Both are measured before either is
 * drawn, as the top of the block depends on their joint height.
 */
#include "elements/gallery/PlaceholderTexts.h"

#include "render/TextStyle.h"
#include "render/WebRenderer.h"

using kem::s32;
using kem::core::stringw;
using kem::render::TextStyle;

void drawPlaceholderTexts(kem::render::WebRenderer& renderer, const kem::core::recti& rect, const stringw& title,
                          const stringw& hint, bool shadowed)
{
    TextStyle titleStyle;
    titleStyle.size = 12;
    TextStyle hintStyle = titleStyle;
    hintStyle.size = titleStyle.size - 2;
    s32 titleWidth = 0;
    s32 titleHeight = 0;
    s32 hintWidth = 0;
    s32 hintHeight = 0;
    renderer.getTextSize(title, titleStyle, titleWidth, titleHeight);
    renderer.getTextSize(hint, hintStyle, hintWidth, hintHeight);
    // With a rect 100 high at y 0, a title 16 high and a hint 12 high, the block starts at (100 -
    // 28) / 2 = 36 and the hint at 52.
    const s32 top = rect.y1 + (rect.getHeight() - titleHeight - hintHeight) / 2;
    const auto draw = [&renderer, shadowed](s32 x, s32 y, TextStyle style, const stringw& text)
    {
        if (shadowed)
        {
            // style is the lambda's own copy, so the colours set here do not reach the caller's
            // styles. The black copy is drawn first so that the light text covers it.
            style.color = 0xff000000;
            renderer.drawText(x - 1, y - 1, style, text);
            style.color = 0xffe6e6e6;
        }
        renderer.drawText(x, y, style, text);
    };
    draw(rect.x1 + (rect.getWidth() - titleWidth) / 2, top, titleStyle, title);
    draw(rect.x1 + (rect.getWidth() - hintWidth) / 2, top + titleHeight, hintStyle, hint);
}
