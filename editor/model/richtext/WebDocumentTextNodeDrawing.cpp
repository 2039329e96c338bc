/*
 * Paints a rich text element from its laid out Blocks, whose coordinates are relative to
 * LayoutPos. The order makes the layers: background, text shadows, selection, text, bullets, then
 * the children, the tint over selected ones and the caret. The clip covers the text steps and is
 * lifted before the children. Blurred shadows are rendered once into an image that the renderer
 * finds again by its key. The visibility test uses a rectangle widened by the reach of the
 * shadows, so that reach has to follow the same arithmetic as the shadow drawing.
 */
#include "model/richtext/WebDocumentTextNode.h"

#include "core/PixelRounding.h"
#include "model/element/SDrawOptions.h"
#include "model/richtext/WebTextSpan.h"
#include "render/BlurImage.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <cmath>

using kem::f32;
using kem::f64;
using kem::s32;
using kem::u32;
using kem::core::array;
using kem::core::position2di;
using kem::core::recti;
using kem::core::roundToInt;
using kem::core::stringw;
using kem::render::TextStyle;
using kem::render::WebImage;
using kem::render::WebRenderer;

using Block = WebDocumentTextNode::SUnbreakableTextBlock;

namespace
{
constexpr u32 selectionColor = 0xff6e6e6e;
// The same grey with a lower alpha, for laying over selected elements once they are painted.
constexpr u32 selectedElementOverlay = 0x646e6e6e;

// The block's text as drawn: a closing line feed or item end has no glyph.
stringw drawnText(const Block& block)
{
    const std::u16string_view text = block.text();
    // Just the drawn copy gets shorter. The block's own length still counts these units, which
    // selection and whitespace marks need.
    u32 length = static_cast<u32>(text.size());
    while (length > 0 && (text[length - 1] == u'\n' || text[length - 1] == 0x2029))
        --length;
    return stringw(text.data(), length);
}

recti blockRect(const Block& block, const position2di& p)
{
    return recti(p.X + block.x, p.Y + block.y, p.X + block.x + block.width, p.Y + block.y + block.height);
}

bool shadowEnabled(const TextStyle& style)
{
    // The lowest byte switches the shadow on; the three above it hold the horizontal offset, the
    // vertical offset and the blur.
    return (style.shadowData & 0xff) != 0;
}

s32 signedByte(s32 data, s32 shift)
{
    // The cast to a signed byte lets offsets point left or up: 0xfe becomes -2.
    return static_cast<s32>(static_cast<kem::s8>((data >> shift) & 0xff));
}

void appendNumber(stringw& text, s32 value)
{
    text += stringw(value);
}
} // namespace

void WebDocumentTextNode::draw(WebRenderer* renderer, SDrawOptions& options)
{
    if (!renderer)
        return;
    // Children may belong to the layer being painted even when this element does not, so they get
    // their turn.
    if (!options.paintsLayer(getDrawLayer()))
    {
        drawChildren(renderer, options);
        return;
    }
    const bool isPage = isOfType(ElementType::Page);
    // A page is painted without asking whether it is in view.
    if (!isPage && !isLayoutRectVisible(renderer))
    {
        if (excludedFromPageBounds())
            drawChildren(renderer, options);
        return;
    }
    if (!isVisible())
        return;
    drawBackgroundAndBorder(renderer);
    drawOverBackground(renderer);
    const bool editing = renderer->getEditedElement() == this;

    bool clipped = false;
    WebHierarchicalElement* parent = getParent();
    if (excludedFromPageBounds() && parent && parent->isOfType(ElementType::DocumentNode))
    {
        renderer->setClipRect(static_cast<WebDocumentNode*>(parent)->getInnerRect());
        clipped = true;
    }
    else if (!isPage && !editing && clipsTextToInnerRect())
    {
        // Text being edited is left unclipped, so the part that runs over its box can be seen
        // while typing.
        renderer->setClipRect(getTextClipRect());
        clipped = true;
    }

    const position2di p = LayoutPos;
    // Shadows get a pass of their own before any text, otherwise the shadow of one block could
    // fall on the letters of the block before it.
    for (const Block& block : Blocks)
    {
        if (!block.span || !renderer->isRectVisible(blockRect(block, p)))
            continue;
        if (const TextStyle& style = block.span->getTextStyle(block.hasHyperlink); shadowEnabled(style))
            drawTextShadow(block, style, renderer);
    }

    array<recti> selectedElements;
    if (editing && hasSelection())
    {
        const s32 low = std::min(SelectionStart, SelectionEnd);
        const s32 high = std::max(SelectionStart, SelectionEnd);
        for (const Block& block : Blocks)
        {
            // The selection includes low and excludes high, so a block that starts at high or ends
            // at low has no selected unit.
            if (block.startIndex >= high || block.startIndex + block.length() <= low)
                continue;
            if (block.element)
            {
                renderer->fillRect(blockRect(block, p), selectionColor, 0, 0, false, false);
                // The fill lies behind the element, whose own painting may hide it. The rectangle
                // is kept to be tinted after the children are drawn.
                if (renderer->supportsTransparency())
                    selectedElements.push_back(blockRect(block, p));
                continue;
            }
            // The selected characters of a block are one run of cells.
            const s32 left = p.X + block.x;
            s32 from = -1;
            s32 to = -1;
            f32 offset = 0.0f;
            const std::span<const f32> advances = block.advances();
            for (u32 i = 0; i < advances.size(); ++i)
            {
                const s32 index = block.startIndex + static_cast<s32>(i);
                if (index >= low && index < high)
                {
                    if (from < 0)
                        from = left + roundToInt(offset);
                    // Advances are summed unrounded and just the edges are rounded, so errors do
                    // not add up. With advances of 4.4, the second and third unit span 4 to 13.
                    to = left + roundToInt(offset + advances[i]);
                }
                offset += advances[i];
            }
            if (from >= 0)
                renderer->fillRect(recti(from, p.Y + block.y, to, p.Y + block.y + block.height), selectionColor, 0, 0,
                                   false, false);
        }
    }

    for (const Block& block : Blocks)
    {
        if (!block.span || !renderer->isRectVisible(blockRect(block, p)))
            continue;
        // Copied (a family name allocated) only where the size differs.
        const TextStyle& spanStyle = block.span->getTextStyle(block.hasHyperlink);
        // Declared outside the condition, because style below may refer to it until the end of the
        // round.
        TextStyle resized;
        if (laidOutFontSizeOverride() != -1)
        {
            resized = spanStyle;
            resized.size = laidOutFontSizeOverride();
        }
        // Both choices are existing objects, so the reference binds to one of them without a copy.
        const TextStyle& style = laidOutFontSizeOverride() != -1 ? resized : spanStyle;
        const stringw text = drawnText(block);
        if (!text.empty())
            renderer->drawText(p.X + block.x, p.Y + block.textTop(), style, text);
        // Outside the test for empty text: a block that holds just a line feed draws no letters
        // but still gets its mark.
        if (options.showWhitespaceMarks)
            drawWhitespaceMarks(renderer, block, style);
    }

    for (const SListBullet& bullet : getBullets())
    {
        // Bullets name their block by index, so they have to come from the same layout as Blocks.
        const Block& block = Blocks[bullet.block];
        if (bullet.text.empty() || !block.span)
            continue;
        // The block's rectangle moved left by the bullet's width, as the bullet stands in front of
        // the text.
        const recti area(p.X + block.x - bullet.width, p.Y + block.y, p.X + block.x - bullet.width + block.width,
                         p.Y + block.y + block.height);
        if (!renderer->isRectVisible(area))
            continue;
        // The run's own style, not the one for hyperlinks, so a bullet before a link does not take
        // on the link's look.
        TextStyle style = block.span->getOwnTextStyle();
        style.fontFamily = WebDocumentTextNode::BrowserStandardFamily;
        if (laidOutFontSizeOverride() != -1)
            style.size = laidOutFontSizeOverride();
        s32 y = p.Y + block.textTop();
        // The two circles sit differently in the font: brought to the
        // height of the text.
        if (bullet.text[0] == WebDocumentTextNode::LargeBullet && bullet.text.size() == 1)
        {
            // Size 20 becomes 16. The shift is worked out from the new size: 16 * 0.2 * 1.3333 *
            // 0.5 is 2.1, so the bullet moves down by 2.
            style.size = static_cast<s32>(static_cast<f64>(style.size) * 0.8);
            y += static_cast<s32>(static_cast<f64>(style.size) * 0.2 * 1.3333 * 0.5);
        }
        else if (bullet.text[0] == WebDocumentTextNode::WhiteBullet && bullet.text.size() == 1)
        {
            // Size 20 becomes 32, and 32 * 0.4 * 1.3333 * 0.5 is 8.5, so the bullet moves up by 8.
            style.size = static_cast<s32>(static_cast<f64>(style.size) * 1.6);
            y -= static_cast<s32>(static_cast<f64>(style.size) * 0.4 * 1.3333 * 0.5);
        }
        renderer->drawText(p.X + block.x - bullet.width, y, style, bullet.text);
    }

    // Lifted here, or the children, the tint and the caret would be cut to the text's rectangle
    // too.
    if (clipped)
        renderer->resetClip();
    drawChildren(renderer, options);
    for (const recti& rect : selectedElements)
        renderer->fillRect(rect, selectedElementOverlay, 0, 0, false, false);

    // The editor restarts the blinking as editing begins; a text drawn as
    // edited before anything restarted it starts at its first paint. Texts
    // do not read the clock when made: a project's load makes thousands.
    if (editing && !CaretBlinkStarted)
        restartCaretBlink();
    // A cycle lasts 1000 ms and shows the caret in its first half, so it is visible at once after
    // a restart: drawn at 499, gone at 500.
    if (editing && (now() - CaretBlinkTime) % 1000 < 500)
        renderer->drawLine(CaretRect.x1 + p.X, CaretRect.y1 + p.Y, CaretRect.x2 + p.X, CaretRect.y2 + p.Y, CaretColor,
                           1, false, false);
}

bool WebDocumentTextNode::isLayoutRectVisible(WebRenderer* renderer) const
{
    // The box first: most texts fit theirs, and it is the cheaper test.
    return WebDocumentNode::isLayoutRectVisible(renderer) || (renderer && renderer->isRectVisible(getPaintedRect()));
}

recti WebDocumentTextNode::getPaintedRect() const
{
    // Text may run over the box, so both rectangles are joined before the reach is added on all
    // four sides.
    recti painted = getLayoutRect();
    painted.addInternalRect(getTextBoundingRect());
    const s32 reach = getShadowReach();
    return recti(painted.x1 - reach, painted.y1 - reach, painted.x2 + reach, painted.y2 + reach);
}

recti WebDocumentTextNode::getAreaDrawnFromText() const
{
    return recti();
}

// Gives the farthest distance at which anything is painted outside box and text. It takes the
// largest value over the box shadow and the shadows of all blocks that have a run.
s32 WebDocumentTextNode::getShadowReach() const
{
    // The caret is drawn a pixel beyond its rectangle at most.
    s32 reach = 2;
    if (canHaveBoxShadow())
        reach = std::max(reach, BoxShadow.reach());
    for (const Block& block : Blocks)
    {
        if (!block.span)
            continue;
        const TextStyle style = block.span->getTextStyle(block.hasHyperlink);
        if (!shadowEnabled(style))
            continue;
        const s32 blur = signedByte(style.shadowData, 24);
        // The same padding as in drawTextShadow. If one changes without the other, shadows near
        // the edge of the view may vanish while part of them should still show.
        const s32 pad = blur > 0 ? (kem::render::getBlurKernelSize(static_cast<f64>(blur) * 0.5) - 1) / 2 : 0;
        // Offsets are added up by size, whatever their direction. Offsets of -3 and 4 with a
        // kernel of 13 give 3 + 4 + 6 + 1 = 14.
        reach = std::max(reach, std::abs(signedByte(style.shadowData, 8)) + std::abs(signedByte(style.shadowData, 16)) +
                                    pad + 1);
    }
    return reach;
}

// Draws a sharp shadow directly as shifted text. A blurred one comes from an image, made on first
// use and then found by its key.
void WebDocumentTextNode::drawTextShadow(const Block& block, const TextStyle& style, WebRenderer* renderer)
{
    if (!renderer)
        return;
    TextStyle shadowStyle = style;
    shadowStyle.color = style.shadowColor;
    if (laidOutFontSizeOverride() != -1)
        shadowStyle.size = laidOutFontSizeOverride();
    const s32 dx = signedByte(style.shadowData, 8);
    const s32 dy = signedByte(style.shadowData, 16);
    const s32 blur = signedByte(style.shadowData, 24);
    const position2di p = LayoutPos;
    const stringw text = drawnText(block);
    if (text.empty())
        return;
    if (blur <= 0)
    {
        renderer->drawText(p.X + block.x + dx, p.Y + block.textTop() + dy, shadowStyle, text);
        return;
    }

    // The blur spreads the text this far on every side: the picture is
    // padded all round, so the shadow is not cut at its top and left.
    const f64 sigma = static_cast<f64>(blur) * 0.5;
    const s32 pad = (kem::render::getBlurKernelSize(sigma) - 1) / 2;
    // Padding counts on both sides: a block 100 wide with a pad of 6 needs 112.
    s32 w = block.width + 2 * pad;
    s32 h = block.height + 2 * pad;
    if (w < 1 || h < 1)
        return;
    const f32 scale = renderer->getDeviceScale();
    // A scale of about 1 or about 0 counts as unscaled. The latter also keeps a zero out of the
    // divisions at the end.
    const bool scaled = !((scale - 1.0f < 1e-6f && 1.0f - scale < 1e-6f) || (scale < 1e-6f && -scale < 1e-6f));
    if (scaled)
    {
        // The image is made in device pixels: 112 at a scale of 1.5 becomes 168.
        w = static_cast<s32>(static_cast<f32>(w) * scale);
        h = static_cast<s32>(static_cast<f32>(h) * scale);
    }

    // The key names what shapes the picture: its size, font, blur, colour and text. Anything else
    // that comes to affect the pixels must be added, or blocks would share a wrong image. The
    // shadow's offsets stay out, since they just move the picture.
    stringw key(u"#shadow_");
    appendNumber(key, w);
    key += u"x";
    appendNumber(key, h);
    key += u"f:";
    key += shadowStyle.fontFamily;
    key += u"z:";
    appendNumber(key, shadowStyle.size);
    key += u"d:";
    appendNumber(key, shadowStyle.flags);
    key += u"b:";
    appendNumber(key, blur);
    key += u"c:";
    key += stringw(static_cast<u32>(style.shadowColor));
    key += u"t:";
    key += text;

    // An image found here is borrowed and must not be dropped; the drop below is for one made in
    // this call.
    WebImage* image = renderer->getImage(key, false);
    if (!image)
    {
        image = renderer->createImage(key, w, h, false, true, true, true);
        if (!image)
            return;
        // Black text on white serves as the mask that shadowFromMask turns into the blurred shadow
        // in its colour.
        renderer->fillRect(recti(0, 0, w, h), 0xffffffff, 0, 0, false, false, false, image);
        TextStyle mask = shadowStyle;
        mask.color = 0xff000000;
        // The text starts inside the padding, which has to grow with the image when that is
        // scaled.
        const s32 offset = scaled ? static_cast<s32>(static_cast<f32>(pad) * scale) : pad;
        renderer->drawText(offset, offset, mask, text, 0, image);
        image->syncImageFromBitmap();
        image->beginPixelWrite();
        kem::render::shadowFromMask(image, style.shadowColor, sigma);
        image->endPixelWrite();
        // The renderer's cache keeps it while it is drawn.
        image->drop();
    }
    // Taking off the pad makes up for the margin in the image, so the text in it lands at the
    // shadow's offset from the real text.
    const s32 x = p.X + block.x + dx - pad;
    const s32 y = p.Y + block.textTop() + dy - pad;
    // Back from device pixels to layout units: an image 168 wide at a scale of 1.5 covers 112.
    if (scaled)
        renderer->drawImageScaled(recti(x, y, x + static_cast<s32>(static_cast<f32>(image->getWidth()) / scale),
                                        y + static_cast<s32>(static_cast<f32>(image->getHeight()) / scale)),
                                  image);
    else
        renderer->drawImage(x, y, image);
}

void WebDocumentTextNode::drawWhitespaceMarks(WebRenderer* renderer, const Block& block, const TextStyle& style)
{
    if (!renderer || !block.span)
        return;
    const position2di p = LayoutPos;
    f32 offset = 0.0f;
    const std::u16string_view units = block.text();
    const std::span<const f32> advances = block.advances();
    // Stops at the shorter of the two, so a unit without an advance is not looked up.
    for (u32 i = 0; i < units.size() && i < advances.size(); ++i)
    {
        const char16_t c = units[i];
        // Stays zero for units that get no mark; line feed, tab and space get a pilcrow, an arrow
        // and a middle dot.
        char16_t mark = 0;
        if (c == u'\n')
            mark = 0x00B6;
        else if (c == u'\t')
            mark = 0x2192;
        else if (c == u' ')
            mark = 0x00B7;
        // A line feed takes no room on its line, but still shows where its
        // paragraph ends.
        if (mark && (advances[i] > 0 || c == u'\n'))
        {
            stringw text;
            text += mark;
            renderer->drawText(p.X + block.x + roundToInt(offset), p.Y + block.textTop(), style, text);
        }
        // Added for units without a mark as well, since the place of the next mark depends on all
        // advances before it.
        offset += advances[i];
    }
}
