/*
 * Computes the pixel boxes of a tree of page elements. The walk goes top down: an element is sized
 * and placed from its parent's inner area, then its children are laid out, and an element with an
 * automatic side is measured again from the bounds of its flow children. Parent and children share
 * FreeArea, which fill-side children shrink one after another, so a parent must have its own box
 * before its children are visited. Breakpoint data can replace size, position and minimum height
 * for the current view width; a null context switches that off throughout.
 */
#include "model/element/WebDocumentNode.h"

#include "core/platform/kemLongWorkStop.h"
#include "model/element/BoxBounds.h"
#include "model/element/SLayoutOptions.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "model/page/IWebPage.h"
#include "render/WebRenderer.h"

#include <algorithm>

using kem::f32;
using kem::s32;
using kem::core::dimension2di;
using kem::core::position2di;
using kem::core::recti;
using kem::render::WebRenderer;

namespace
{
// The breakpoint context of a pass: the renderer, whose target width is the
// view width, unless the pass ignores breakpoints.
WebRenderer* breakPointContext(WebRenderer* renderer, const SLayoutOptions& options)
{
    // Null also reaches the parent's automatic-size tests, so one pass never mixes breakpoint
    // sizes with plain ones.
    return options.ignoreBreakpoints ? nullptr : renderer;
}

s32 viewWidthOf(const WebRenderer& context)
{
    s32 width = 0;
    s32 height = 0;
    context.getTargetSize(width, height);
    return width;
}

// The element's breakpoint data when there is a context to look it up with.
const WebBreakPointDataContainer* breakPointsFor(const WebDocumentNode& node, const WebRenderer* context)
{
    // A null context gives a null result, so a caller that got breakpoint data may dereference the
    // context without testing it again.
    if (!context)
        return nullptr;
    return static_cast<const WebBreakPointDataContainer*>(node.getBreakPointData());
}

// trunc(value / 100 x whole) in single precision, as the layout has always
// measured percentages. A share of a share of ... stays in the range of
// every box: percentages nested deep would otherwise grow past 32 bits.
s32 percentOf(s32 value, s32 whole)
{
    const f32 share = static_cast<f32>(value) / 100.0f * static_cast<f32>(whole);
    constexpr f32 limit = static_cast<f32>(boxbounds::maxBoxLength);
    // Clamped while still a float, because converting an out-of-range float to an integer is
    // undefined. The cast drops the fraction: 50 percent of 301 is 150.5 and gives 150.
    return static_cast<s32>(std::clamp(share, -limit, limit));
}

// Positions are a share of the parent in whole pixels, exactly as the browser
// places a percentage offset: trunc(value x whole / 100), in 64 bits so that
// large coordinates from a file cannot overflow.
s32 percentPositionOf(s32 value, s32 whole)
{
    // One operand is widened before the multiplication, so the product is formed in 64 bits. The
    // division truncates towards zero: -5 percent of 150 gives -7, not -8.
    return static_cast<s32>(std::clamp<kem::s64>(static_cast<kem::s64>(value) * whole / 100, -boxbounds::maxBoxLength,
                                                 boxbounds::maxBoxLength));
}

bool isFillSide(s32 type)
{
    // Relies on the side values lying next to each other in the enum, with left first and bottom
    // last.
    return type >= WebDocumentNode::EPT_FILL_LEFT && type <= WebDocumentNode::EPT_FILL_BOTTOM;
}
} // namespace

void WebDocumentNode::layout(WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent)
{
    // In the final pass the element keeps the box it has; only the visit to its children remains.
    if (!options.finalPass)
        layoutSelf(renderer, options, parent);
    // Tested after layoutSelf, which may just have cleared Shown for a breakpoint.
    if (isVisible())
        layoutChildren(renderer, options);
    else
        invalidateChildrenLayout();
    // Comes after the children because an automatic size is taken from their finished boxes.
    if (!options.finalPass)
        relayoutAutoSize(renderer, options, parent);
}

bool WebDocumentNode::isVisibleInLayout(const SLayoutOptions& options) const
{
    // Whether a breakpoint hid the element is known from the last layout,
    // which is the editor's; a layout ignoring breakpoints shows it anyway.
    return options.ignoreBreakpoints ? Visible : isVisible();
}

// Measures nothing itself; it only passes the call down through the elements that this layout
// would show.
void WebDocumentNode::measureTextsAhead(WebRenderer* renderer, const SLayoutOptions& options)
{
    // As layout: the children of a hidden element are not laid out.
    if (!isVisibleInLayout(options))
        return;
    for (WebHierarchicalElement* child : getChildren())
        if (child->isOfType(ElementType::DocumentNode))
            static_cast<WebDocumentNode*>(child)->measureTextsAhead(renderer, options);
}

// Walks the child list once per pass, and each child matches exactly one pass. In a free area 400
// wide, a fill-left child of width 100 gets its strip first and a fill-parent child gets the other
// 300, even if it is listed earlier. Within a pass, list order decides.
void WebDocumentNode::layoutChildren(WebRenderer* renderer, SLayoutOptions& options)
{
    // Fill sides take their strips first, then fill-parent children get what
    // is left, whatever their order in the child list.
    enum EPass
    {
        FillSides,
        FillParent,
        Others
    };
    for (EPass pass : {FillSides, FillParent, Others})
        for (WebHierarchicalElement* child : getChildren())
        {
            // A stop request leaves the remaining children, in this pass and the later ones, with
            // the boxes they already had.
            if (kem::platform::isLongWorkStopRequested())
                return;
            if (!child->isOfType(ElementType::DocumentNode))
                continue;
            auto* node = static_cast<WebDocumentNode*>(child);
            const s32 type = node->PositionType;
            const EPass passOfChild = isFillSide(type) ? FillSides : type == EPT_FILL ? FillParent : Others;
            if (passOfChild == pass)
                node->layout(renderer, options, this);
        }
}

// Sizes an automatic element a second time, now that its children have boxes. For example, a left
// strip with flow content may first take all of 0..400; once its children measure 120, the
// parent's area is put back to 0..400 and the strip takes 0..120, leaving 120..400 for its
// siblings.
void WebDocumentNode::relayoutAutoSize(WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent)
{
    WebRenderer* context = breakPointContext(renderer, options);
    // With both sides fixed, the children cannot change the size, so the first result stands.
    if (!isVisible() || !(isWidthAuto(context) || isHeightAuto(context)))
        return;
    // Must precede layoutSelf, which reads FlowChildrenBounds for the automatic sides.
    computeFlowChildrenBounds();
    // A fill-side element took its strip of the parent's free area in the
    // first layoutSelf; it takes it again from the same area, not from
    // what is left after its own first share.
    if (parent && isFillSide(PositionType))
        parent->FreeArea = ParentFreeAreaBefore;
    // Only this element is computed again; its children keep the boxes they got from the first
    // size.
    layoutSelf(renderer, options, parent);
}

// Sets the element's position, size, unclipped rectangle and free area. The order matters:
// breakpoint values, automatic or percentage size, aspect ratio, limits, border, and last the
// placement, which may cut the box to the parent. It reads the parent's LayoutPos, LayoutSize and
// FreeArea, so those must be current, and for a fill side it writes the parent's FreeArea back.
void WebDocumentNode::layoutSelf(WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent)
{
    LayoutSpacing = getLayoutSpacing();

    WebRenderer* context = breakPointContext(renderer, options);
    const WebBreakPointDataContainer* breakPoints = breakPointsFor(*this, context);
    const s32 viewWidth = breakPoints ? viewWidthOf(*context) : 0;
    // Leaves before the parent's FreeArea is touched, so a hidden fill side takes no strip from
    // its siblings. Shown is not set to true again here; resetLayout does that.
    if (breakPoints && breakPoints->isHiddenFor(viewWidth))
    {
        Shown = false;
        LayoutSize = dimension2di(0, 0);
        UnclippedLayoutRect = getLayoutRect();
        return;
    }

    // A page grows with its content: it counts as automatic both ways.
    const bool parentIsPage = parent && parent->isOfType(ElementType::Page);
    // These flags switch off most of the cuts at the parent's right and bottom edges below, since
    // an automatic parent takes its size from its children.
    const bool parentWidthAuto = parentIsPage || (parent && parent->isWidthAuto(context));
    const bool parentHeightAuto = parentIsPage || (parent && parent->isHeightAuto(context));

    s32 pw = 0;
    s32 ph = 0;
    s32 px = 0;
    s32 py = 0;
    recti free;
    if (parent)
    {
        const dimension2di inner = parent->getInnerSize();
        const position2di topLeft = parent->getInnerTopLeft();
        pw = inner.Width;
        ph = inner.Height;
        px = topLeft.X;
        py = topLeft.Y;
        free = parent->FreeArea;
        // Kept from before this element takes its own strip, so that relayoutAutoSize can give the
        // strip back.
        ParentFreeAreaBefore = free;
    }
    else
    {
        // Without a parent the area is the render target, or 0 x 0 without a renderer, raised to
        // the page's minimum: a target 800 wide with a minimum of 960 gives 960.
        if (renderer)
            renderer->getTargetSize(pw, ph);
        if (const IWebPage* page = const_cast<WebDocumentNode*>(this)->asWebPage())
        {
            s32 minWidth = 0;
            s32 minHeight = 0;
            page->getMinimumPageSize(minWidth, minHeight);
            pw = std::max(pw, minWidth);
            ph = std::max(ph, minHeight);
        }
        free = recti(0, 0, pw, ph);
    }
    const s32 right = px + pw;
    const s32 bottom = py + ph;

    // A side of -1 is automatic; other values are pixels or, with the matching flag, percent of
    // the parent's inner size. Breakpoint data may replace both the values and the flags.
    s32 sizeWidth = Size.Width;
    s32 sizeHeight = Size.Height;
    bool widthPercent = SizeAbsoluteXIsInPercent;
    bool heightPercent = SizeAbsoluteYIsInPercent;
    if (breakPoints)
        breakPoints->getSizeFor(viewWidth, sizeWidth, sizeHeight, widthPercent, heightPercent);

    s32 w = sizeWidth;
    s32 h = sizeHeight;
    if (sizeWidth == -1)
    {
        // Automatic width falls back in steps: the default size, the measured flow children, then
        // the parent's full inner width. Flow content whose bounds are still empty thus starts at
        // full width, and relayoutAutoSize can narrow it afterwards.
        const s32 flowWidth = FlowChildrenBounds.getWidth();
        w = hasDefaultWidth() ? getDefaultSize().Width : flowWidth > 0 ? flowWidth : pw;
    }
    else if (widthPercent)
        w = percentOf(sizeWidth, pw);
    if (sizeHeight == -1)
        h = hasDefaultHeight() ? getDefaultSize().Height : FlowChildrenBounds.getHeight();
    else if (heightPercent)
        h = percentOf(sizeHeight, ph);

    // applyAspectRatio reads and changes LayoutSize, so the provisional size is stored first and
    // read back afterwards.
    LayoutSize = dimension2di(w, h);
    applyAspectRatio(sizeWidth, sizeHeight, pw, ph);
    w = LayoutSize.Width;
    h = LayoutSize.Height;

    // The element's own minimum decides whether there is a limit at all; the breakpoint can then
    // change its value.
    if (getMinHeight(nullptr) > 0)
        h = std::max(h, getMinHeight(context));
    w = limitWidth(w, pw);

    // In this mode the size excludes the border, so the box grows by the insets: width 100 with 2
    // on the left and 2 on the right becomes 104. The limits were applied before, so they exclude
    // the border too.
    if (BorderMode != EBRD_NONE && boxSizingMode() == 0)
    {
        s32 insets[4];
        getBorderInsets(insets);
        w += insets[0] + insets[2];
        h += insets[1] + insets[3];
    }

    // The element's own size and, for the placements that keep it, where
    // it starts, before the parent cuts it to its inner area.
    const s32 ownWidth = w;
    const s32 ownHeight = h;
    bool keepsOwnSize = true;
    // Elements in text flow match no placement case below and so keep the position they already
    // have.
    s32 x = LayoutPos.X;
    s32 y = LayoutPos.Y;
    s32 ownX = x;
    s32 ownY = y;
    switch (PositionType)
    {
    case EPT_FREE:
    {
        position2di pos = Position;
        bool xPercent = PositionXIsInPercent;
        bool yPercent = PositionYIsInPercent;
        if (breakPoints)
            breakPoints->getPositionFor(viewWidth, pos.X, pos.Y, xPercent, yPercent);
        x = px + (xPercent ? percentPositionOf(pos.X, pw) : pos.X);
        y = py + (yPercent ? percentPositionOf(pos.Y, ph) : pos.Y);
        ownX = x;
        ownY = y;
        // Inside a parent of fixed size running from 0 to 400, an element at x 450 with width 100
        // ends up at x 400 with width 0, while its unclipped rectangle stays 450..550. Only the
        // right and bottom edges cut.
        if (!parentIsPage)
        {
            x = std::min(x, right);
            y = std::min(y, bottom);
            if (!parentWidthAuto && x + w > right)
                w = right - x;
            if (!parentHeightAuto && y + h > bottom)
                h = bottom - y;
        }
        break;
    }
    case EPT_CENTER_HORIZONTALLY:
        // Narrowed before centring; a box 500 wide in a parent 400 wide would otherwise start 50
        // pixels left of it. Under an automatic parent that offset is accepted.
        if (!parentWidthAuto)
            w = std::min(w, pw);
        x = px + (pw - w) / 2;
        y = py + Position.Y;
        ownX = x;
        ownY = y;
        if (!parentHeightAuto && y + h > bottom)
            h = bottom - y;
        break;
    case EPT_CENTER_VERTICALLY:
        if (!parentHeightAuto)
            h = std::min(h, ph);
        y = py + (ph - h) / 2;
        x = px + Position.X;
        ownX = x;
        ownY = y;
        if (!parentWidthAuto && x + w > right)
            w = right - x;
        break;
    case EPT_CENTER:
        if (!parentWidthAuto)
            w = std::min(w, pw);
        if (!parentHeightAuto)
            h = std::min(h, ph);
        x = px + (pw - w) / 2;
        y = py + (ph - h) / 2;
        ownX = x;
        ownY = y;
        if (!parentIsPage)
        {
            if (y + h > bottom)
                h = bottom - y;
            if (x + w > right)
                w = right - x;
        }
        break;
    case EPT_FILL:
        // Takes what is left without reducing it, so several fill-parent siblings get the same
        // rectangle.
        x = free.x1;
        y = free.y1;
        w = free.x2 - free.x1;
        h = free.y2 - free.y1;
        break;
    case EPT_FILL_LEFT:
        // Works on the local copy of the free area, which is stored in the parent after the
        // switch. From 0..400, a width of 100 takes 0..100 and leaves 100..400.
        x = free.x1;
        y = free.y1;
        h = free.y2 - free.y1;
        if (x + w > free.x2)
            w = free.x2 - x;
        free.x1 = x + w;
        break;
    case EPT_FILL_RIGHT:
        x = free.x2 - w;
        y = free.y1;
        h = free.y2 - free.y1;
        // A strip wider than the rest shrinks to it: with 0..80 free and width 100, x starts at
        // -20, so the width becomes 80 and x becomes 0.
        if (x < free.x1)
        {
            w -= free.x1 - x;
            x = free.x1;
        }
        free.x2 -= w;
        break;
    case EPT_FILL_TOP:
        // Spans only the width that earlier side strips have left, so child order decides which
        // strip gets a corner.
        x = free.x1;
        y = free.y1;
        w = free.x2 - free.x1;
        if (y + h > free.y2)
            h = free.y2 - y;
        free.y1 = y + h;
        break;
    case EPT_FILL_BOTTOM:
        y = free.y2 - h;
        x = free.x1;
        w = free.x2 - free.x1;
        if (y < free.y1)
        {
            h -= free.y1 - y;
            y = free.y1;
        }
        free.y2 -= h;
        break;
    default:
        // In text flow: the parent's text layout places the element.
        keepsOwnSize = false;
        break;
    }
    // Fill placements take their extent from the free area, so their unclipped rectangle is simply
    // the final one.
    if (PositionType >= EPT_FILL && PositionType <= EPT_FILL_BOTTOM)
        keepsOwnSize = false;
    if (parent && isFillSide(PositionType))
        parent->FreeArea = free;

    // getInnerRect below derives the free area from these two members, so they must be assigned
    // first.
    LayoutPos = position2di(x, y);
    LayoutSize = dimension2di(w, h);
    UnclippedLayoutRect = keepsOwnSize ? recti(ownX, ownY, ownX + ownWidth, ownY + ownHeight) : getLayoutRect();
    // Children that fill share the inner rectangle, inside the border, as
    // the other children do and as a browser places them: absolutely placed
    // boxes are measured from their container's padding box.
    FreeArea = getInnerRect();
}

bool WebDocumentNode::hasDefaultWidth() const
{
    return FlowChildrenBounds.getWidth() <= 0 && !hasFlowContent();
}

// Unlike the width test, this ignores hasFlowContent: flow content without any measured height
// still gets the default height.
bool WebDocumentNode::hasDefaultHeight() const
{
    return FlowChildrenBounds.getHeight() <= 0;
}

// A limit of 0 means none. The maximum is applied last and wins a conflict: minimum 300 with
// maximum 200 gives 200.
s32 WebDocumentNode::limitWidth(s32 width, s32 parentWidth) const
{
    if (MinWidth != 0)
        width = std::max(width, MinWidthIsInPercent ? percentOf(MinWidth, parentWidth) : MinWidth);
    if (MaxWidth != 0)
        width = std::min(width, MaxWidthIsInPercent ? percentOf(MaxWidth, parentWidth) : MaxWidth);
    return width;
}

// Derives one side of LayoutSize from the other. The height is computed from the width after its
// limits, because layoutSelf limits the width only later: a natural size of 400 x 200 with width
// 100 and maximum 80 gives height 40. With both sides automatic and a natural size known, nothing
// changes.
void WebDocumentNode::applyAspectRatio(s32 sizeWidth, s32 sizeHeight, s32 parentWidth, s32)
{
    f32 naturalWidth = 0;
    f32 naturalHeight = 0;
    if ((sizeWidth == -1 || sizeHeight == -1) && getNaturalSize(naturalWidth, naturalHeight))
    {
        // Guards the divisions below; a degenerate natural size leaves LayoutSize as it was.
        if (naturalWidth < 0.00001f || naturalHeight < 0.00001f)
            return;
        if (sizeHeight == -1 && sizeWidth > 0)
            LayoutSize.Height = static_cast<s32>(naturalHeight / naturalWidth *
                                                 static_cast<f32>(limitWidth(LayoutSize.Width, parentWidth)));
        else if (sizeWidth == -1 && sizeHeight > 0)
            LayoutSize.Width = static_cast<s32>(naturalWidth / naturalHeight * static_cast<f32>(LayoutSize.Height));
        return;
    }
    // Reached when no natural size applies. The ratio is height per width, so 0.5 at width 200
    // gives 100, and it replaces even an explicit height.
    f32 ratio = 0;
    if (getFixedAspectRatio(ratio) && ratio > 0.0001f && sizeWidth > 0)
        LayoutSize.Height = static_cast<s32>(static_cast<f32>(limitWidth(LayoutSize.Width, parentWidth)) * ratio);
}

void WebDocumentNode::computeFlowChildrenBounds()
{
    // Starts as an empty rectangle at the element's own corner, so a gap before the first child
    // counts: with the element at x 10 and a child at 30..130, the width is 120. Without visible
    // flow children both extents stay 0.
    recti bounds(LayoutPos.X, LayoutPos.Y, LayoutPos.X, LayoutPos.Y);
    for (WebHierarchicalElement* child : getChildren())
    {
        if (!child->isOfType(ElementType::DocumentNode))
            continue;
        const auto* node = static_cast<const WebDocumentNode*>(child);
        if (node->isInTextFlow() && node->isVisible())
            bounds.addInternalRect(node->getLayoutRect());
    }
    FlowChildrenBounds = bounds;
}

// Marks the whole subtree as not shown, since the children of a hidden element are not visited;
// their old boxes stay in place.
void WebDocumentNode::invalidateChildrenLayout()
{
    for (WebHierarchicalElement* child : getChildren())
        if (child->isOfType(ElementType::DocumentNode))
        {
            auto* node = static_cast<WebDocumentNode*>(child);
            node->Shown = false;
            node->invalidateChildrenLayout();
        }
}

// Prepares the subtree for a fresh layout. Clearing FlowChildrenBounds matters for automatic
// sizes, which would otherwise start from the previous content bounds.
void WebDocumentNode::resetLayout()
{
    LayoutSize = dimension2di();
    LayoutSpacing = dimension2di();
    LayoutPos = position2di();
    UnclippedLayoutRect = recti();
    FreeArea = recti();
    FlowChildrenBounds = recti();
    Shown = true;
    resetChildrenLayout();
}

void WebDocumentNode::resetChildrenLayout()
{
    for (WebHierarchicalElement* child : getChildren())
        if (child->isOfType(ElementType::DocumentNode))
            static_cast<WebDocumentNode*>(child)->resetLayout();
}

dimension2di WebDocumentNode::getInnerSize() const
{
    // The insets come in the order left, top, right, bottom.
    s32 insets[4];
    getBorderInsets(insets);
    return dimension2di(LayoutSize.Width - insets[0] - insets[2], LayoutSize.Height - insets[1] - insets[3]);
}

position2di WebDocumentNode::getInnerTopLeft() const
{
    s32 insets[4];
    getBorderInsets(insets);
    return position2di(LayoutPos.X + insets[0], LayoutPos.Y + insets[1]);
}

recti WebDocumentNode::getInnerRect() const
{
    const position2di topLeft = getInnerTopLeft();
    const dimension2di size = getInnerSize();
    return recti(topLeft.X, topLeft.Y, topLeft.X + size.Width, topLeft.Y + size.Height);
}

// A breakpoint can make a fixed size automatic for these tests, never the
// reverse.
bool WebDocumentNode::isWidthAuto(WebRenderer* context) const
{
    return Size.Width == -1 || breakPointSizeOf(context).Width == -1;
}

bool WebDocumentNode::isHeightAuto(WebRenderer* context) const
{
    return Size.Height == -1 || breakPointSizeOf(context).Height == -1;
}

dimension2di WebDocumentNode::breakPointSizeOf(WebRenderer* context) const
{
    dimension2di size = Size;
    if (const WebBreakPointDataContainer* breakPoints = breakPointsFor(*this, context))
    {
        // The call needs somewhere to put the percent flags; they are dropped because callers only
        // compare the sizes with -1.
        bool widthPercent = SizeAbsoluteXIsInPercent;
        bool heightPercent = SizeAbsoluteYIsInPercent;
        breakPoints->getSizeFor(viewWidthOf(*context), size.Width, size.Height, widthPercent, heightPercent);
    }
    return size;
}

s32 WebDocumentNode::getMinHeight(WebRenderer* context) const
{
    // Returning 0 makes layoutSelf skip the limit, whatever MinHeight holds.
    if (!supportsMinHeight())
        return 0;
    s32 minHeight = MinHeight;
    if (const WebBreakPointDataContainer* breakPoints = breakPointsFor(*this, context))
        breakPoints->getMinHeightFor(viewWidthOf(*context), minHeight);
    return minHeight;
}
