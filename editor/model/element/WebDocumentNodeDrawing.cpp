/*
 * Paints a document node and its subtree: shadow, then background, then border, then children, all
 * through the renderer handed to draw. The mode, corner and transparency fields decide between
 * plain rectangle calls and a polygon from buildRoundedOutline, which fills, strokes, clips and
 * shadow shapes share so that their edges agree. Costly pictures, namely enlarged background tiles
 * and blurred shadows, are generated once and then looked up in the renderer's cache by a name
 * that encodes what they were made from. A method that sets a clip also resets it before it
 * returns.
 */
#include "model/element/WebDocumentNode.h"

#include "core/platform/kemLongWorkStop.h"
#include "model/element/SDrawOptions.h"
#include "model/page/IWebPage.h"
#include "render/BlurImage.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

using kem::f32;
using kem::f64;
using kem::s32;
using kem::s64;
using kem::u32;
using kem::core::array;
using kem::core::position2df;
using kem::core::recti;
using kem::core::stringw;
using kem::render::WebImage;
using kem::render::WebRenderer;

namespace
{
constexpr u32 guideOutlineColor = 0xff7f7f7f;

// More drawImage calls than this for one tiled background per paint are
// replaced by a larger tile made once from the picture (a 1-pixel picture
// over a page would otherwise cost millions of calls on every paint).
constexpr s64 maxTileDraws = 1024;
// The side a pre-made larger tile grows to at least.
constexpr s32 largeTileSide = 256;

// Replaces the top byte, so an alpha already stored in the colour is lost: 0xff102030 with alpha
// 0x80 becomes 0x80102030.
u32 withAlpha(u32 color, kem::u8 alpha)
{
    return (color & 0x00ffffff) | (static_cast<u32>(alpha) << 24);
}

// Per-side style of a border line: dotted for mode 2, dashed for mode 3.
struct SLineStyle
{
    u32 color = 0;
    s32 width = 0;
    bool dotted = false;
    bool dashed = false;
};

SLineStyle styleOf(const WebDocumentNode::SSideBorder& side)
{
    return {side.color, side.width, side.mode == WebDocumentNode::EBRD_DOTTED,
            side.mode == WebDocumentNode::EBRD_DASHED};
}

// A corner between two sides: the side that is on, or both combined (the
// wider width, dotted or dashed only when both are, the first side's colour).
bool cornerStyle(const WebDocumentNode::SSideBorder& first, const WebDocumentNode::SSideBorder& second,
                 SLineStyle& style)
{
    const bool firstOn = first.mode != WebDocumentNode::EBRD_NONE;
    const bool secondOn = second.mode != WebDocumentNode::EBRD_NONE;
    // False tells the caller to skip this corner; style is left untouched in that case.
    if (!firstOn && !secondOn)
        return false;
    if (firstOn != secondOn)
    {
        style = styleOf(firstOn ? first : second);
        return true;
    }
    // A solid 2-pixel top meeting a dashed 6-pixel right side gives a solid 6-pixel corner in the
    // top's colour, because a pattern survives only when both sides share it.
    style.color = first.color;
    style.width = std::max(first.width, second.width);
    style.dotted = first.mode == WebDocumentNode::EBRD_DOTTED && second.mode == WebDocumentNode::EBRD_DOTTED;
    style.dashed = first.mode == WebDocumentNode::EBRD_DASHED && second.mode == WebDocumentNode::EBRD_DASHED;
    return true;
}

void drawPolylinePart(WebRenderer& renderer, const array<position2df>& polygon, s32 from, s32 to,
                      const SLineStyle& style)
{
    // Both indices are inclusive and must lie inside the polygon, hence the + 1 in the count
    // below. A range that does not fit draws nothing.
    if (from < 0 || to < from || static_cast<u32>(to) >= polygon.size())
        return;
    renderer.drawPolylineF(&polygon[static_cast<u32>(from)], static_cast<u32>(to - from + 1), style.color, style.width,
                           style.dotted, style.dashed);
}

// A picture made of kx x ky copies of `image`, cached by the renderer (and
// dropped by age like every generated image); null when it cannot be made.
WebImage* largerTile(WebRenderer& renderer, WebImage& image, s32 kx, s32 ky)
{
    // The factors are part of the name because one picture can need different enlargements, for
    // example 5x1 for a horizontal repeat and 5x5 for a full one.
    const std::string key = "#bgtile_" + std::to_string(kx) + "x" + std::to_string(ky) + "_";
    stringw name(kem::core::stringc(key.c_str()));
    name.append(image.fileName);
    if (WebImage* cached = renderer.getImage(name, false))
        return cached;
    const s32 w = image.getWidth() * kx;
    const s32 h = image.getHeight() * ky;
    // Checked before anything is allocated. Null is an ordinary result here: the caller goes on
    // with the small picture.
    if (!kem::render::isImageSizeAllowed(w, h))
        return nullptr;
    WebImage* tile = renderer.createImage(name, w, h, false, true, image.hasAlpha(), true);
    if (!tile)
        return nullptr;
    // Copies are placed at exact multiples of the picture's size, so the enlarged tile continues
    // the pattern without a seam when it is itself repeated.
    tile->beginPixelWrite();
    for (s32 j = 0; j < ky; ++j)
        for (s32 i = 0; i < kx; ++i)
            tile->blit(i * image.getWidth(), j * image.getHeight(), &image, nullptr);
    tile->endPixelWrite();
    // The renderer's cache holds it now; it lives until unused for a while.
    tile->drop();
    // The creation reference has been given up above, so the caller borrows this pointer for the
    // current paint and must not drop it.
    return tile;
}

// Draws `image` over `area` in rows (when `rows`) and columns (when
// `columns`) from the anchor outward, one more copy beyond each edge.
void tile(WebRenderer& renderer, WebImage* image, s32 anchorX, s32 anchorY, const recti& area, bool rows, bool columns)
{
    // Both sizes must be positive, or the stepping loops below would never end. drawBackgroundFill
    // checks this before it calls.
    const s32 iw = image->getWidth();
    const s32 ih = image->getHeight();
    const auto drawRow = [&renderer, image, anchorX, iw, &area, rows](s32 y)
    {
        renderer.drawImage(anchorX, y, image);
        if (!rows)
            return;
        // The edge test comes after the draw so that the copy crossing the left edge is included.
        // With the anchor at 50, a width of 20 and an area from 0 to 100, this loop draws at 30,
        // 10 and -10, and the next one at 70 and 90. An anchor already left of the area needs no
        // copies further left.
        if (anchorX >= area.x1)
            for (s32 x = anchorX - iw;; x -= iw)
            {
                renderer.drawImage(x, y, image);
                if (x < area.x1)
                    break;
            }
        for (s32 x = anchorX + iw; x <= area.x2; x += iw)
            renderer.drawImage(x, y, image);
    };
    drawRow(anchorY);
    if (!columns)
        return;
    // Same scheme as in drawRow, with a whole row as the unit: upward until a row starts above the
    // area, then downward to its lower edge.
    if (anchorY >= area.y1)
        for (s32 y = anchorY - ih;; y -= ih)
        {
            drawRow(y);
            if (y < area.y1)
                break;
        }
    for (s32 y = anchorY + ih; y <= area.y2; y += ih)
        drawRow(y);
}

// Offset of an image of `size` inside [low, high] for alignment 0, 1, 2.
s32 alignedOffset(s32 alignment, s32 low, s32 high, s32 size)
{
    // The result is relative to low, not a coordinate. For low 10, high 110 and size 40, centring
    // gives 30 and end alignment 60. An image larger than the range gives a negative offset: size
    // 140 centred yields -20, so it overhangs equally on both sides.
    if (alignment == 1)
        return (high - size - low) / 2;
    if (alignment == 2)
        return high - size - low;
    return 0;
}

void appendNumber(std::string& text, s32 value)
{
    text += std::to_string(value);
}
} // namespace

void WebDocumentNode::draw(WebRenderer* renderer, SDrawOptions& options)
{
    // Hidden by a breakpoint or under a hidden element: nothing of the
    // subtree is painted.
    if (!renderer || !isVisible())
        return;
    // The layer test covers only this node's own painting. The children are visited regardless,
    // since each of them compares its own layer with the options.
    if (options.paintsLayer(getDrawLayer()) && supportsBackground())
        drawBackgroundAndBorder(renderer);
    drawChildren(renderer, options);
}

void WebDocumentNode::drawChildren(WebRenderer* renderer, SDrawOptions& options)
{
    for (WebHierarchicalElement* child : getChildren())
    {
        // Tested before each child at every depth, so a stop request unwinds the whole recursion
        // quickly and leaves the paint incomplete.
        if (kem::platform::isLongWorkStopRequested())
            return;
        // The type test is what makes the cast valid. Children of other kinds are skipped together
        // with whatever they contain.
        if (child->isOfType(ElementType::DocumentNode))
            static_cast<WebDocumentNode*>(child)->draw(renderer, options);
    }
}

// The order is the stacking order: the shadow lies beneath the fill, and the border goes last
// because its stroke overlaps the edge of the fill.
void WebDocumentNode::drawBackgroundAndBorder(WebRenderer* renderer)
{
    if (canHaveBoxShadow())
        drawBoxShadow(BoxShadow, renderer, nullptr, false);
    drawBackground(renderer, nullptr, false);
    drawBorder(renderer, nullptr);
}

// Paints the shadow alone, for a rectangle chosen by the caller. A null rect means the layout
// rectangle, as in drawBoxShadow.
void WebDocumentNode::drawBoxShadowIfEnabled(WebRenderer* renderer, const recti* rect, bool noClip)
{
    if (canHaveBoxShadow())
        drawBoxShadow(BoxShadow, renderer, rect, noClip);
}

void WebDocumentNode::getStyledButtonShades(u32 color, u32 (&shades)[3]) const
{
    // DarkeningFactor acts as a percentage: 0 gives factors of about 0.95, 0.85 and 0.75, while
    // 100 gives about 0.45, 0.35 and 0.25. The shades therefore run from lightest to darkest, an
    // order drawBackground relies on.
    const f32 g = 1.0f - static_cast<f32>(DarkeningFactor) / 100.0f;
    const f32 factors[3] = {(g + 0.9f) * 0.5f, (g + 0.7f) * 0.5f, (g + 0.5f) * 0.5f};
    for (s32 i = 0; i < 3; ++i)
    {
        // Alpha is carried over unchanged; only the three colour channels are scaled. With
        // DarkeningFactor 0, a channel of 200 becomes 150 in the third shade.
        u32 shade = color & 0xff000000;
        for (s32 shift : {16, 8, 0})
        {
            const f32 channel = static_cast<f32>((color >> shift) & 0xff) * factors[i];
            // A DarkeningFactor outside 0 to 100 can push a channel below 0 or above 255. Without
            // the clamp the surplus bits would spill into the neighbouring channels.
            shade |= static_cast<u32>(std::clamp(static_cast<s32>(channel), 0, 255)) << shift;
        }
        shades[i] = shade;
    }
}

void WebDocumentNode::drawBackground(WebRenderer* renderer, const recti* rect, bool noClip)
{
    if (!renderer)
        return;
    const recti area = rect ? *rect : getLayoutRect();
    // A page's background covers everything on it, not only its own box.
    const IWebPage* page = const_cast<WebDocumentNode*>(this)->asWebPage();
    const recti fillArea = page ? page->getContentBounds() : area;
    const kem::u8 alpha = getAlpha();
    array<position2df> outline;

    switch (BackgroundMode)
    {
    case EBM_COLOR:
    {
        const u32 color = withAlpha(BackgroundColor, alpha);
        if (Corners != EC_ANGULAR)
        {
            // The inset outline runs along the middle of the border stroke, so the fill ends
            // beneath the border and does not show outside it.
            buildRoundedOutline(area, outline, nullptr, true, 0);
            renderer->drawPolygon(outline, true, color, 0, 0, false, false, 0, 0, nullptr, false);
        }
        else
            renderer->fillRect(area, color, 0, 0, false, false, Transparency != 0);
        break;
    }
    case EBM_IMAGE:
        drawBackgroundFill(renderer, noClip);
        break;
    case EBM_GRADIENT:
    {
        const u32 begin = withAlpha(GradientBegin, alpha);
        const u32 end = withAlpha(BackgroundColor, alpha);
        const bool vertical = GradientDirection == 0;
        // The plain gradient rectangle serves only square, fully opaque boxes. Rounding or
        // transparency takes the polygon route, where the start colour is passed by pointer as an
        // extra to the fill colour.
        if (Corners != EC_ANGULAR || Transparency != 0)
        {
            buildRoundedOutline(fillArea, outline, nullptr, true, 0);
            renderer->drawPolygon(outline, true, end, 0, 0, false, false, 0, 0, &begin, vertical);
        }
        else
            renderer->drawGradientRect(fillArea, begin, end, vertical);
        break;
    }
    case EBM_STYLED_BUTTON:
    {
        // The two gradient rectangles below know nothing of rounded corners, so the clip has to
        // shape them. With noClip the current clip is neither replaced nor reset, which keeps one
        // set by the caller in force.
        const bool clip = !noClip && Corners != EC_ANGULAR;
        if (clip)
        {
            buildRoundedOutline(fillArea, outline, nullptr, true, 0);
            renderer->setClipPolygon(outline);
        }
        u32 shades[3];
        getStyledButtonShades(BackgroundColor, shades);
        // Both halves use the same middle line, so an odd height leaves no gap: a height of 31
        // splits into 15 and 16.
        const s32 mid = fillArea.y1 + (fillArea.y2 - fillArea.y1) / 2;
        renderer->drawGradientRect(recti(fillArea.x1, fillArea.y1, fillArea.x2, mid), BackgroundColor, shades[0], true);
        // The lower half starts at the darkest shade and ends at the middle one, while the upper
        // half ends at the lightest. That produces the hard step across the middle of the button.
        renderer->drawGradientRect(recti(fillArea.x1, mid, fillArea.x2, fillArea.y2), shades[2], shades[1], true);
        if (clip)
            renderer->resetClip();
        break;
    }
    default:
        break;
    }
}

void WebDocumentNode::drawBackgroundFill(WebRenderer* renderer, bool noClip)
{
    if (!renderer)
        return;
    const recti inner = getInnerRect();
    const IWebPage* page = const_cast<WebDocumentNode*>(this)->asWebPage();
    const recti area = page ? page->getContentBounds() : inner;

    if (!noClip)
    {
        if (Corners != EC_ANGULAR)
        {
            array<position2df> outline;
            buildRoundedOutline(inner, outline, nullptr, false, 0);
            renderer->setClipPolygon(outline);
        }
        else
            renderer->setClipRect(area);
    }
    // Painted before the picture so that the colour shows wherever the picture is transparent or
    // does not reach.
    renderer->fillRect(inner, BackgroundColor, 0, 0, false, false, false);

    WebImage* image = CachedBackgroundImage;
    // Positive sizes are required below: they serve as divisors and as step widths of the tiling
    // loops. Without a usable picture only the colour remains.
    if (image && image->getWidth() > 0 && image->getHeight() > 0)
    {
        s32 iw = image->getWidth();
        s32 ih = image->getHeight();
        recti target = area;
        if (BackgroundRepeat == EBR_COVER)
        {
            // Cover: scaled to fill the area on its tighter axis.
            target = page && isOfType(ElementType::ResponsivePage) ? page->getContentBounds() : inner;
            const s32 a = target.getWidth();
            const s32 b = target.getHeight();
            if (a > 0 && b > 0)
            {
                // Tries the full width first. A 200x100 picture over 300x300 would become 150
                // high, which is too short, so the height decides and the result is 600x300. Over
                // 300x100 the width is enough and the result is 300x150. The surplus hangs over
                // the edge and is cut off by the clip, if one is set.
                const s32 scaledHeight =
                    static_cast<s32>(static_cast<f32>(ih) * (static_cast<f32>(a) / static_cast<f32>(iw)));
                if (scaledHeight < b)
                {
                    iw = static_cast<s32>(static_cast<f32>(iw) * (static_cast<f32>(b) / static_cast<f32>(ih)));
                    ih = b;
                }
                else
                {
                    iw = a;
                    ih = scaledHeight;
                }
            }
        }
        // For a cover picture wider than its target this offset is negative when centred: 600 over
        // 300 starts 150 to the left, which crops both sides equally.
        const s32 anchorX = inner.x1 + alignedOffset(BackgroundHAlignment, target.x1, target.x2, iw);
        const s32 anchorY = inner.y1 + alignedOffset(BackgroundVAlignment, target.y1, target.y2, ih);

        switch (BackgroundRepeat)
        {
        case EBR_BOTH:
        case EBR_HORIZONTALLY:
        case EBR_VERTICALLY:
        {
            const bool rows = BackgroundRepeat != EBR_VERTICALLY;
            const bool columns = BackgroundRepeat != EBR_HORIZONTALLY;
            // The + 3 allows for the partly visible copies and the extra ones that tile draws
            // beyond the edges. A 1x1 picture over 1000x800 counts 1003 * 803 draws, far above the
            // limit, and the product is formed in 64 bits so that it cannot overflow.
            const s64 across = rows ? area.getWidth() / iw + 3 : 1;
            const s64 down = columns ? area.getHeight() / ih + 3 : 1;
            WebImage* drawn = image;
            if (across * down > maxTileDraws)
            {
                // The same lattice from the same anchor, in fewer, larger tiles.
                const s32 kx = rows ? std::max(1, largeTileSide / iw + 1) : 1;
                const s32 ky = columns ? std::max(1, largeTileSide / ih + 1) : 1;
                // On failure drawn still points to the original picture, so the background looks
                // the same and merely costs more calls.
                if (WebImage* larger = largerTile(*renderer, *image, kx, ky))
                    drawn = larger;
            }
            tile(*renderer, drawn, anchorX, anchorY, area, rows, columns);
            break;
        }
        case EBR_NONE:
            renderer->drawImage(anchorX, anchorY, image);
            break;
        case EBR_COVER:
            renderer->drawImageScaled(recti(anchorX, anchorY, anchorX + iw, anchorY + ih), image);
            // Cover scaling makes the picture at least as high as a non-empty target, so further
            // copies appear only if its lower edge still ends above the target's. The test
            // guarantees that y advances.
            if (ih >= 1)
                for (s32 y = anchorY + ih; y < target.y2; y += ih)
                    renderer->drawImageScaled(recti(anchorX, y, anchorX + iw, y + ih), image);
            break;
        default:
            break;
        }
    }
    if (!noClip)
        renderer->resetClip();
}

void WebDocumentNode::drawBorder(WebRenderer* renderer, const recti* rect)
{
    if (!renderer || !supportsBorder())
        return;
    const recti area = rect ? *rect : getLayoutRect();

    // The widest visible side, with widths below 1 counted as 0. It selects the drawing method
    // below and decides whether a clip is needed.
    s32 thickest = 0;
    if (BorderMode == EBRD_PER_SIDE)
    {
        for (const SSideBorder& side : SideBorders)
            if (side.mode != EBRD_NONE)
                thickest = std::max(thickest, side.width < 1 ? 0 : side.width);
    }
    else if (BorderMode != EBRD_NONE)
        thickest = BorderWidth < 1 ? 0 : BorderWidth;

    // Rounded or thick borders are stroked along the outline. Square borders of at most one pixel
    // use the separate lines further down.
    if (BorderMode != EBRD_NONE && (Corners != EC_ANGULAR || thickest > 1))
    {
        array<position2df> outline;
        array<s32> corners;
        buildRoundedOutline(area, outline, &corners, true, 0);
        // A thick stroke along the inset outline would spill outside the element.
        const bool clip = thickest > 2;
        if (clip)
        {
            array<position2df> clipOutline;
            // Built without the inset, so this is the element's outer edge, whereas the stroke
            // follows the centre line.
            buildRoundedOutline(area, clipOutline, nullptr, false, 0);
            renderer->setClipPolygon(clipOutline);
        }
        if (BorderMode == EBRD_PER_SIDE)
        {
            const SSideBorder& top = SideBorders[ES_TOP];
            const SSideBorder& left = SideBorders[ES_LEFT];
            const SSideBorder& right = SideBorders[ES_RIGHT];
            const SSideBorder& bottom = SideBorders[ES_BOTTOM];
            // The outline ends by repeating its first point, which has no entry in corners. The
            // top-left arc therefore runs up to the last index.
            const s32 last = static_cast<s32>(outline.size()) - 1;
            // Edges and corners in outline order: top, top-right, right,
            // bottom-right, bottom, bottom-left, left, top-left.
            const struct
            {
                const SSideBorder* first;
                const SSideBorder* second;
                s32 from;
                s32 to;
            } parts[] = {
                {&top, nullptr, corners[0], corners[1]},    {&top, &right, corners[1], corners[2]},
                {&right, nullptr, corners[2], corners[3]},  {&right, &bottom, corners[3], corners[4]},
                {&bottom, nullptr, corners[4], corners[5]}, {&bottom, &left, corners[5], corners[6]},
                {&left, nullptr, corners[6], corners[7]},   {&left, &top, corners[7], last},
            };
            for (const auto& part : parts)
            {
                // Neighbouring parts share an end point, so the border stays connected where the
                // style changes. A part whose sides are off is left out and leaves a gap there.
                SLineStyle style;
                if (part.second)
                {
                    if (!cornerStyle(*part.first, *part.second, style))
                        continue;
                }
                else
                {
                    if (part.first->mode == EBRD_NONE)
                        continue;
                    style = styleOf(*part.first);
                }
                drawPolylinePart(*renderer, outline, part.from, part.to, style);
            }
        }
        else
            renderer->drawPolylineF(outline.const_pointer(), outline.size(), BorderColor, BorderWidth,
                                    BorderMode == EBRD_DOTTED, BorderMode == EBRD_DASHED);
        if (clip)
            renderer->resetClip();
    }
    else if (BorderMode != EBRD_NONE)
    {
        // Thin angular lines: each side moved inward by half its width, and
        // every coordinate beyond the centre pulled back one pixel, so the
        // right and bottom lines lie on the last pixel inside the rectangle.
        const s32 cx = (area.x1 + area.x2) / 2;
        const s32 cy = (area.y1 + area.y2) / 2;
        // With x1 at 10 and x2 at 110 the centre is 60: the right line moves from 110 to 109, and
        // the left one stays at 10.
        const auto pullX = [cx](s32 x) { return x > cx ? x - 1 : x; };
        const auto pullY = [cy](s32 y) { return y > cy ? y - 1 : y; };
        const struct
        {
            ESide side;
            s32 x1, y1, x2, y2;
            s32 dx, dy;
        } lines[] = {
            {ES_TOP, area.x1, area.y1, area.x2, area.y1, 0, 1},
            {ES_LEFT, area.x1, area.y2, area.x1, area.y1, 1, 0},
            {ES_RIGHT, area.x2, area.y1, area.x2, area.y2, -1, 0},
            {ES_BOTTOM, area.x2, area.y2, area.x1, area.y2, 0, -1},
        };
        bool drawn = false;
        for (const auto& line : lines)
        {
            // A uniform border is treated as four equal sides so that one loop serves both cases.
            SSideBorder side{BorderMode, BorderColor, BorderWidth};
            if (BorderMode == EBRD_PER_SIDE)
                side = SideBorders[line.side];
            if (side.mode == EBRD_NONE)
                continue;
            // Wider borders have taken the outline branch, so a width of 0 or 1 arrives here and
            // the shift comes to 0.
            const s32 shift = static_cast<s32>(std::floor(static_cast<f32>(side.width) * 0.5f));
            const SLineStyle style = styleOf(side);
            renderer->drawLine(pullX(line.x1 + line.dx * shift), pullY(line.y1 + line.dy * shift),
                               pullX(line.x2 + line.dx * shift), pullY(line.y2 + line.dy * shift), style.color,
                               style.width, style.dotted, style.dashed);
            drawn = true;
        }
        // A visible thin border makes the helper outline unnecessary. If every side was off,
        // control goes on to it.
        if (drawn)
            return;
    }

    // Drawn only when the renderer's mode shares a bit with the mask, so other modes never show
    // the guide.
    if ((editorHelperOutlineMask() & renderer->getMode()) != 0)
        renderer->drawRectOutline(area, guideOutlineColor, 1, true, false);
}

// Builds the cache key for a blurred shadow. Whatever changes the pixels has to be in it, or
// elements would receive each other's pictures. The shadow's offset is left out because it only
// moves the finished picture, so elements that differ in nothing else share one.
stringw WebDocumentNode::getBoxShadowImageName(const SBoxShadow& shadow, s32 imageWidth, s32 imageHeight) const
{
    s32 radii[4];
    getCornerRadiiClockwise(radii);
    s32 insets[4];
    getBorderInsets(insets);
    std::string name = "#boxshadow_";
    appendNumber(name, imageWidth);
    name += "x";
    appendNumber(name, imageHeight);
    name += "r:";
    appendNumber(name, shadow.blur);
    name += "c:";
    appendNumber(name, static_cast<s32>(shadow.color));
    name += "b:";
    appendNumber(name, shadow.blur);
    name += "s:";
    appendNumber(name, shadow.spread);
    name += "br:";
    for (s32 i = 0; i < 4; ++i)
    {
        if (i > 0)
            name += "_";
        appendNumber(name, radii[i]);
    }
    // The outline in the picture is inset by the border: two elements that
    // differ only in their border must not share one picture.
    name += "bi:";
    for (s32 i = 0; i < 4; ++i)
    {
        if (i > 0)
            name += "_";
        appendNumber(name, insets[i]);
    }
    return stringw(kem::core::stringc(name.c_str()));
}

void WebDocumentNode::drawBoxShadow(const SBoxShadow& shadow, WebRenderer* renderer, const recti* rect, bool noClip)
{
    if (!renderer || !shadow.enabled)
        return;
    const recti area = rect ? *rect : getLayoutRect();
    const s32 s = shadow.spread;
    // The spread widens every side after the offset has moved the box: 10,10 to 110,60 with
    // offsets of 4 and a spread of 2 becomes 12,12 to 116,66. A negative spread shrinks it.
    const recti shadowRect(area.x1 + shadow.offsetX - s, area.y1 + shadow.offsetY - s, area.x2 + shadow.offsetX + s,
                           area.y2 + shadow.offsetY + s);

    // Under a translucent or missing background the shadow must not show
    // through the element itself.
    const bool opaqueFill =
        (BackgroundMode == EBM_COLOR || BackgroundMode == EBM_GRADIENT || BackgroundMode == EBM_STYLED_BUTTON) &&
        getAlpha() == 255;
    // An image background never counts as opaque here, so its shadow is cut out even at full
    // alpha.
    const bool clip = !noClip && !opaqueFill;
    if (clip)
    {
        array<position2df> outline;
        buildRoundedOutline(area, outline, nullptr, false, 0);
        renderer->setClipOutsidePolygon(outline);
    }

    if (shadow.blur > 0)
    {
        // Room for the blur to fade out beyond the shape. A blur of 5 gives a pad of 3, which
        // makes the picture 6 pixels larger in both directions.
        const s32 pad = static_cast<s32>(std::ceil(static_cast<f32>(shadow.blur) * 0.5f));
        const s32 w = shadowRect.getWidth() + 2 * pad;
        const s32 h = shadowRect.getHeight() + 2 * pad;
        // A strongly negative spread can leave no area at all, and then no shadow is drawn.
        if (w > 0 && h > 0)
        {
            const stringw name = getBoxShadowImageName(shadow, w, h);
            WebImage* image = renderer->getImage(name, false);
            if (!image)
            {
                image = renderer->createImage(name, w, h, false, true, true, true);
                if (image)
                {
                    // The picture begins as a mask, a black shape on white, which shadowFromMask
                    // then turns into the coloured shadow in place. The steps must keep this
                    // order: draw through the renderer, sync, and only then access the pixels
                    // directly.
                    renderer->clear(0xffffffff, image);
                    array<position2df> outline;
                    buildRoundedOutline(recti(pad, pad, pad + shadowRect.getWidth(), pad + shadowRect.getHeight()),
                                        outline, nullptr, true, s);
                    renderer->drawPolygon(outline, true, 0xff000000, 0, 0, false, false, 0, 0, nullptr, false, image);
                    image->syncImageFromBitmap();
                    image->beginPixelWrite();
                    kem::render::shadowFromMask(image, shadow.color, static_cast<f64>(shadow.blur) * 0.4);
                    image->endPixelWrite();
                    // The renderer's cache keeps it while it is drawn.
                    image->drop();
                }
            }
            // Subtracting the pad puts the shape inside the picture back onto shadowRect. If the
            // picture could not be created, the shadow is simply missing and painting continues.
            if (image)
                renderer->drawImage(shadowRect.x1 - pad, shadowRect.y1 - pad, image);
        }
    }
    else if (Corners != EC_ANGULAR)
    {
        array<position2df> outline;
        // A sharp shadow needs no cached picture. The outline is not inset, so it fills the whole
        // shadow rectangle, and the spread enlarges the rounded corners along with it.
        buildRoundedOutline(shadowRect, outline, nullptr, false, s);
        renderer->drawPolygon(outline, true, shadow.color, 0, 0, false, false, 0, 0, nullptr, false);
    }
    else
        renderer->fillRect(shadowRect, shadow.color, 0, 0, false, false, (shadow.color >> 24) != 255);

    if (clip)
        renderer->resetClip();
}

// Writes a closed clockwise polygon into polygon, replacing its contents. If cornerIndices is
// given, it receives eight indices: the start and end of the top, right, bottom and left edges in
// turn. The arcs lie between one edge's end and the next one's start, which is how drawBorder cuts
// the outline into parts.
void WebDocumentNode::buildRoundedOutline(const recti& rect, array<position2df>& polygon, array<s32>* cornerIndices,
                                          bool inset, s32 grow) const
{
    s32 x1 = rect.x1;
    s32 y1 = rect.y1;
    s32 w = rect.getWidth();
    s32 h = rect.getHeight();
    s32 radii[4];
    getCornerRadiiClockwise(radii);
    // Only rounded corners grow: a radius of 10 with a grow of 4 becomes 14, while a square corner
    // stays square however far a shadow spreads.
    for (s32& r : radii)
        if (r != 0)
            r += grow;

    if (inset)
    {
        if (BorderMode == EBRD_PER_SIDE)
        {
            // Sides that are off contribute nothing, so the outline can be inset unevenly and need
            // not share its centre with the rectangle.
            const auto halfIfOn = [this](ESide side)
            { return SideBorders[side].mode != EBRD_NONE ? SideBorders[side].width / 2 : 0; };
            const s32 top = halfIfOn(ES_TOP);
            const s32 left = halfIfOn(ES_LEFT);
            y1 += top;
            h -= top;
            x1 += left;
            w -= left;
            w -= halfIfOn(ES_RIGHT);
            h -= halfIfOn(ES_BOTTOM);
        }
        else if (BorderMode != EBRD_NONE)
        {
            // Half the width on each side puts the outline on the stroke's centre line: 0 to 100
            // with a width of 4 becomes 2 to 98.
            x1 += BorderWidth / 2;
            y1 += BorderWidth / 2;
            w -= BorderWidth;
            h -= BorderWidth;
        }
    }

    const f32 fx = static_cast<f32>(x1);
    const f32 fy = static_cast<f32>(y1);
    const f32 fw = static_cast<f32>(w);
    const f32 fh = static_cast<f32>(h);
    // Clockwise from the top left; an angular corner still cuts one pixel.
    f32 rx[4];
    f32 ry[4];
    s32 segments[4];
    for (s32 i = 0; i < 4; ++i)
    {
        const f32 r = static_cast<f32>(std::max(radii[i], 1));
        // Limiting each radius to half the box keeps neighbouring arcs from crossing. A radius of
        // 50 in a 60x40 box becomes an elliptical corner of 30 by 20.
        rx[i] = std::min(r, fw / 2);
        ry[i] = std::min(r, fh / 2);
        // Larger corners get more segments within fixed bounds, always an odd number: radius 8
        // gives 7, radius 40 gives 11 and radius 400 gives 41. A square corner gets 0, so arc adds
        // nothing and a straight cut joins its two end points.
        s32 n = std::clamp(radii[i] / 4, 6, 40);
        if (n % 2 == 0)
            ++n;
        segments[i] = radii[i] == 0 ? 0 : n;
    }
    enum
    {
        TL,
        TR,
        BR,
        BL
    };

    polygon.clear();
    if (cornerIndices)
        cornerIndices->clear();
    const auto add = [&polygon](f32 x, f32 y) { polygon.push_back(position2df(x, y)); };
    // Records the index of the point added last, so it has to follow its add call directly.
    const auto mark = [&polygon, cornerIndices]()
    {
        if (cornerIndices)
            cornerIndices->push_back(static_cast<s32>(polygon.size()) - 1);
    };
    // Emits only the points strictly between the ends of an arc, since the add calls around it
    // supply the ends. Sine rises from 0 to 1 while cosine falls from 1 to 0, and each corner
    // assigns them to x and y so that the path keeps running clockwise.
    const auto arc = [&](s32 corner, auto&& point)
    {
        const s32 n = segments[corner];
        for (s32 k = 1; k < n; ++k)
        {
            const f32 theta = static_cast<f32>(k) / static_cast<f32>(n) * std::numbers::pi_v<f32> / 2.0f;
            point(std::sin(theta), std::cos(theta));
        }
    };

    add(fx + rx[TL], fy);
    mark();
    add(fx + fw - rx[TR], fy);
    mark();
    arc(TR, [&](f32 sine, f32 cosine) { add(fx + fw - rx[TR] + sine * rx[TR], fy + ry[TR] - cosine * ry[TR]); });
    add(fx + fw, fy + ry[TR]);
    mark();
    add(fx + fw, fy + fh - ry[BR]);
    mark();
    arc(BR, [&](f32 sine, f32 cosine) { add(fx + fw - rx[BR] + cosine * rx[BR], fy + fh - ry[BR] + sine * ry[BR]); });
    add(fx + fw - rx[BR], fy + fh);
    mark();
    add(fx + rx[BL], fy + fh);
    mark();
    arc(BL, [&](f32 sine, f32 cosine) { add(fx + rx[BL] - sine * rx[BL], fy + fh - ry[BL] + cosine * ry[BL]); });
    add(fx, fy + fh - ry[BL]);
    mark();
    add(fx, fy + ry[TL]);
    mark();
    arc(TL, [&](f32 sine, f32 cosine) { add(fx + rx[TL] - cosine * rx[TL], fy + ry[TL] - sine * ry[TL]); });
    // Repeats the first point to close the shape for polyline drawing. It is left unmarked, so
    // cornerIndices stays at eight entries.
    add(fx + rx[TL], fy);
}
