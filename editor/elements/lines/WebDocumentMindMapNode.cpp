/*
 * Measures, places and draws a node of a mind map together with the branch hanging from it. Before
 * the final pass layout() adds up the height and width of the branch from its child nodes;
 * layoutSubtree() uses these sums to place the branch from the parent outwards, and the final pass
 * computes the connecting curve from the settled positions. Parent and child nodes read
 * SubtreeHeight, StubEnd and SubtreeBounds from each other, so a child has to be measured before
 * its parent, and a parent's stub set before its children are placed.
 */
#include "elements/lines/WebDocumentMindMapNode.h"

#include "elements/lines/WebDocumentMindMapRoot.h"
#include "model/element/ElementAttributes.h"
#include "model/element/SDrawOptions.h"
#include "model/element/SLayoutOptions.h"
#include "model/projectfile/WebSerializer.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <algorithm>

using kem::f32;
using kem::s32;
using kem::core::dimension2di;
using kem::core::position2df;
using kem::core::position2di;
using kem::core::recti;
using kem::core::stringw;
using kem::io::IAttributes;
using kem::render::WebImage;
using kem::render::WebRenderer;
using namespace elementattributes;

namespace
{
bool isNode(const WebHierarchicalElement* element)
{
    return element && element->getType() == ElementType::MindMapNode;
}

s32 centreX(const recti& r)
{
    return (r.x1 + r.x2) / 2;
}
} // namespace

WebDocumentMindMapNode::WebDocumentMindMapNode(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo, ElementType::Shape)
{
    DefaultTextStyle.color = 0xff4f4f4f;
    DefaultTextStyle.size = 12;
    MinimumEmptyWidth = 5;
    // A clone is built without a parent and so does not get this radius here, whatever its
    // original was.
    if (parent && parent->getType() != ElementType::MindMapRoot)
        BorderRadius = 12;
}

WebDocumentMindMapNode::~WebDocumentMindMapNode() = default;

bool WebDocumentMindMapNode::isTopLevel() const
{
    const WebHierarchicalElement* parent = getParent();
    return parent && parent->getType() == ElementType::MindMapRoot;
}

WebDocumentMindMapRoot* WebDocumentMindMapNode::findRoot() const
{
    WebHierarchicalElement* at = getParent();
    // Climbs past the enclosing nodes; a chain that ends in anything but a root, or in nothing,
    // gives null.
    while (isNode(at))
        at = at->getParent();
    return at && at->getType() == ElementType::MindMapRoot ? static_cast<WebDocumentMindMapRoot*>(at) : nullptr;
}

// --- attributes and copies ---

void WebDocumentMindMapNode::serializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    IAttributes& out = *attributes;
    out.addBool("Expanded", Expanded);
    out.addBool("UseOverrideLineStyle", UseOverrideLineStyle);
    if (UseOverrideLineStyle)
    {
        out.addColor("OverriddenConnectionLineColor", OverriddenConnectionLineColor);
        out.addInt("OverriddenConnectionLineWidth", OverriddenConnectionLineWidth);
    }
    out.addStringW("Image", Image.c_str());
    WebDocumentShapeNode::serializeAttributes(attributes, options);
}

void WebDocumentMindMapNode::deserializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    IAttributes& in = *attributes;
    readBool(in, "Expanded", Expanded);
    readBool(in, "UseOverrideLineStyle", UseOverrideLineStyle);
    // Tests the flag just read, so the order matters. If the attribute is absent, the flag the
    // node already had decides.
    if (UseOverrideLineStyle)
    {
        readColor(in, "OverriddenConnectionLineColor", OverriddenConnectionLineColor);
        readInt(in, "OverriddenConnectionLineWidth", OverriddenConnectionLineWidth);
    }
    if (const s32 at = in.indexOf("Image"); at >= 0)
    {
        const stringw name = in.getStringW(at);
        // An unchanged name skips the lookup of the picture.
        if (name != Image)
        {
            Image = name;
            if (WebRenderer* renderer = kem::render::getGlobalRenderer())
            {
                WebImage* picture = renderer->getImage(name, true, false);
                if (picture != Picture.get())
                {
                    // When a picture is found, its own fileName replaces the name that was read.
                    // When none is found, the name read stays, so it is written out again on
                    // saving.
                    Picture = kem::RefPtr<WebImage>::share(picture);
                    if (picture)
                        Image = picture->fileName;
                }
            }
        }
    }
    WebDocumentShapeNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentMindMapNode::clone()
{
    auto* copy = new WebDocumentMindMapNode(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

void WebDocumentMindMapNode::collectEmbeddedFiles(WebSerializer& serializer, s32 optionFlags)
{
    if (Picture)
        serializer.addEmbeddedImage(Picture.get());
    WebDocumentShapeNode::collectEmbeddedFiles(serializer, optionFlags);
}

// --- layout ---

void WebDocumentMindMapNode::layoutSelf(WebRenderer*, SLayoutOptions&, WebDocumentNode* parent)
{
    LayoutSpacing = getLayoutSpacing();
    const position2di origin = parent ? parent->getLayoutPos() : position2di();
    // Provisional for a nested node, which layoutSubtree() moves next to its parent's stub. A
    // top-level node stays here.
    setLayoutPos(position2di(origin.X + Position.X, origin.Y + Position.Y));
    // A text layout that is kept does not size the node again: it keeps the
    // size its text gave it.
    setLayoutSize(isTopLevel() || TextSize.Width <= 0 ? Size : TextSize);
}

void WebDocumentMindMapNode::onTextLaidOut()
{
    // A top-level node keeps its own Size; only nested ones take their size from the text.
    if (isTopLevel())
        return;
    const recti text = getTextBoundingRect();
    // A text of 80 by 16 gives a node of 104 by 26. TextSize is remembered because layoutSelf()
    // needs it on passes that do not measure the text again.
    TextSize = dimension2di(text.getWidth() + 24, text.getHeight() + 10);
    setLayoutSize(TextSize);
}

void WebDocumentMindMapNode::layout(WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent)
{
    // A hidden node keeps its last measurements, and its parent goes on counting them, so a
    // collapsed branch keeps its room.
    if (!isVisible())
        return;
    // Has to run first: the sums below read LayoutSize and the totals of the child nodes, which
    // must be current by then.
    WebDocumentShapeNode::layout(renderer, options, parent);
    if (options.finalPass)
    {
        computeConnection();
        computeLineStyle();
        return;
    }
    ChildrenHeight = 0;
    ChildCount = 0;
    SubtreeWidth = LayoutSize.Width;
    for (WebHierarchicalElement* child : getChildren())
        if (isNode(child))
        {
            const auto* node = static_cast<const WebDocumentMindMapNode*>(child);
            // SubtreeHeight already contains a gap, and another is added here. With a gap of g, a
            // leaf 26 high counts 26 + g, and a parent of two such leaves gets a ChildrenHeight of
            // 52 + 4g.
            ChildrenHeight += node->SubtreeHeight + SiblingGap;
            // Adds up the widths of all child nodes and does not take the widest.
            SubtreeWidth += node->SubtreeWidth;
            ++ChildCount;
        }
    SubtreeHeight = std::max(ChildrenHeight, LayoutSize.Height + SiblingGap);
}

void WebDocumentMindMapNode::computeChildStub(const WebDocumentNode& parent)
{
    HasChildNodes = false;
    for (WebHierarchicalElement* child : getChildren())
        if (isNode(child))
        {
            HasChildNodes = true;
            break;
        }
    if (!HasChildNodes)
        return;
    const recti own = getLayoutRect();
    const s32 y = (own.y1 + own.y2) / 2;
    // The stub points away from the parent: that is where the children go.
    const bool towardsLeft = centreX(parent.getLayoutRect()) >= centreX(own);
    // With the parent's centre at 400 and this node from 250 to 350, the stub starts at 250 and
    // runs left. Equal centres also count as left, in agreement with the comparison in
    // layoutSubtree().
    const s32 startX = towardsLeft ? own.x1 : own.x2;
    StubStart = position2di(startX, y);
    StubEnd = position2di(towardsLeft ? startX - StubLength : startX + StubLength, y);
}

void WebDocumentMindMapNode::layoutSubtree(s32 runningY, bool rightSide, SLayoutOptions& options,
                                           WebDocumentNode* parent, bool hidden)
{
    if (!parent)
        return;
    if (hidden)
    {
        // Only visibility changes down the whole branch; positions stay, so the 0 passed as
        // runningY is never used.
        setVisible(false);
        for (WebHierarchicalElement* child : getChildren())
            if (isNode(child))
                static_cast<WebDocumentMindMapNode*>(child)->layoutSubtree(0, rightSide, options, this, true);
    }
    else
    {
        // A node that comes out of a collapsed branch was not laid out in
        // this pass: its size is known only after another.
        if (!Visible)
            options.anotherPassNeeded = true;
        // Must follow the test above, which needs the old state.
        setVisible(true);
        // A nested node takes the side handed down to it; a top-level one ignores that argument
        // and finds its side by comparing its centre with the parent's.
        const bool nested = isNode(parent);
        if (nested)
        {
            const position2di stub = static_cast<WebDocumentMindMapNode*>(parent)->StubEnd;
            // On the left the node's own width is subtracted as well, so that its right edge faces
            // the stub.
            const s32 x = rightSide ? stub.X + ChildDistance : stub.X - LayoutSize.Width - ChildDistance;
            setLayoutPos(position2di(x, runningY));
        }
        else
            rightSide = centreX(parent->getLayoutRect()) < centreX(getLayoutRect());
        // Needs the final x of this node and must come before the children, who place themselves
        // by StubEnd.
        computeChildStub(*parent);
        RightSide = rightSide;
        // Children of a top-level node are spread around its stub: at y 200 with a ChildrenHeight
        // of 120 they start at 140 plus the gap. Those of a nested node start from its top, and
        // the node is centred on them afterwards.
        s32 childY = nested ? LayoutPos.Y + SiblingGap : StubStart.Y - ChildrenHeight / 2 + SiblingGap;
        for (WebHierarchicalElement* child : getChildren())
            if (isNode(child))
            {
                auto* node = static_cast<WebDocumentMindMapNode*>(child);
                node->layoutSubtree(childY, rightSide, options, this, !Expanded);
                childY += node->SubtreeHeight;
            }
        // A ChildrenHeight of 120 beside a node 26 high moves the node down by 47. The stub has to
        // move along, while the children stay right because they took only its x.
        if (nested && ChildrenHeight > LayoutSize.Height)
        {
            const s32 down = (ChildrenHeight - LayoutSize.Height) / 2;
            setLayoutPos(position2di(LayoutPos.X, LayoutPos.Y + down));
            StubStart.Y += down;
            StubEnd.Y += down;
        }
        // Follows the shift, since the picture is placed from LayoutPos.
        placePicture();
        // A hidden subtree keeps the bounds it had when last shown.
        SubtreeBounds = getLayoutRect();
        // A branch loaded collapsed was never placed: it has no bounds yet.
        for (WebHierarchicalElement* child : getChildren())
            if (isNode(child))
                if (const recti& bounds = static_cast<WebDocumentMindMapNode*>(child)->SubtreeBounds;
                    bounds.getWidth() > 0 || bounds.getHeight() > 0)
                    SubtreeBounds.addInternalRect(bounds);
    }
}

void WebDocumentMindMapNode::placePicture()
{
    if (!Picture)
        return;
    // Leaves the rounded corners free at both sides. For a node 104 wide with radius 12 there is
    // room for 80, so a picture of 160 by 80 becomes 80 by 40. A narrower picture is not enlarged.
    const s32 room = LayoutSize.Width - 2 * BorderRadius;
    const s32 iw = std::max(Picture->getWidth(), 1);
    // The lower limit of 1 on both measures keeps the division below from a zero width.
    const s32 ih = std::max(Picture->getHeight(), 1);
    const s32 d = std::max(room <= iw ? room : iw, 1);
    ImageRect.x1 = LayoutPos.X + (LayoutSize.Width - d) / 2;
    ImageRect.y1 = LayoutPos.Y + 2;
    ImageRect.x2 = ImageRect.x1 + d;
    ImageRect.y2 = ImageRect.y1 + static_cast<s32>(static_cast<f32>(ih) / static_cast<f32>(iw) * static_cast<f32>(d));
}

void WebDocumentMindMapNode::computeConnection()
{
    auto* parent = static_cast<WebDocumentNode*>(getParent());
    if (!parent || !isVisible() || !parent->isOfType(ElementType::DocumentNode))
        return;
    const recti own = getLayoutRect();
    const recti around = parent->getLayoutRect();
    const f32 y = static_cast<f32>((own.y1 + own.y2) / 2);
    // The curve starts at the edge facing the parent: the left one when the parent's centre lies
    // further left.
    const f32 x = static_cast<f32>(centreX(around) < centreX(own) ? own.x1 : own.x2);
    ConnectionStart = position2df(x, y);
    if (isNode(parent))
    {
        const position2di stub = static_cast<WebDocumentMindMapNode*>(parent)->StubEnd;
        ConnectionEnd = position2df(static_cast<f32>(stub.X), static_cast<f32>(stub.Y));
    }
    else
    {
        const position2df centre(static_cast<f32>(centreX(around)), static_cast<f32>((around.y1 + around.y2) / 2));
        position2di crossing;
        // Towards a parent that is no node, the curve ends where the line to its centre meets the
        // outline, or at the centre if there is no crossing.
        ConnectionEnd = parent->intersectOutline(x, y, centre.X, centre.Y, crossing)
                            ? position2df(static_cast<f32>(crossing.X), static_cast<f32>(crossing.Y))
                            : centre;
    }
    // Halfway across, at this node's height: from (200,100) to (100,180) it is (150,100).
    ConnectionControl = position2df((ConnectionStart.X + ConnectionEnd.X) / 2, ConnectionStart.Y);
    ConnectionValid = true;
}

void WebDocumentMindMapNode::computeLineStyle()
{
    ConnectionWidth = 1;
    ConnectionColor = 0xff646464;
    // The nearest override wins, beginning with this node, so one set on a node also styles its
    // descendants. Failing that the root's defaults apply, and without a root the values above
    // stay.
    for (const WebHierarchicalElement* at = this; isNode(at); at = at->getParent())
    {
        const auto* node = static_cast<const WebDocumentMindMapNode*>(at);
        if (node->UseOverrideLineStyle)
        {
            ConnectionWidth = node->OverriddenConnectionLineWidth;
            ConnectionColor = node->OverriddenConnectionLineColor;
            return;
        }
    }
    if (const WebDocumentMindMapRoot* root = findRoot())
    {
        ConnectionWidth = root->getDefaultLineWidth();
        ConnectionColor = root->getDefaultLineColor();
    }
}

// --- drawing ---

bool WebDocumentMindMapNode::isLayoutRectVisible(WebRenderer* renderer) const
{
    // The branch may reach into view while the node itself is outside, so its bounds are tested.
    // Before they are set, the node's own box has to do.
    return renderer && renderer->isRectVisible(SubtreeBounds.getWidth() > 0 ? SubtreeBounds : getLayoutRect());
}

void WebDocumentMindMapNode::draw(WebRenderer* renderer, SDrawOptions& options)
{
    if (!renderer)
        return;
    if (!options.paintsLayer(getDrawLayer()))
    {
        // Child nodes may belong to the layer being painted even if this one does not.
        drawChildren(renderer, options);
        return;
    }
    if (!isVisible())
        return;
    if (ConnectionValid)
        renderer->drawCurve(ConnectionStart.X, ConnectionStart.Y, ConnectionEnd.X, ConnectionEnd.Y, ConnectionControl.X,
                            ConnectionControl.Y, ConnectionColor, ConnectionWidth, false, false);
    else if (!ConnectionStart.equals(ConnectionEnd))
        renderer->drawLineF(ConnectionStart.X, ConnectionStart.Y, ConnectionEnd.X, ConnectionEnd.Y, ConnectionColor,
                            ConnectionWidth, false, false);
    if (HasChildNodes)
        renderer->drawLine(StubStart.X, StubStart.Y, StubEnd.X, StubEnd.Y, ConnectionColor, ConnectionWidth, false,
                           false);
    // Comes after the lines so that the node is painted over their ends.
    WebDocumentShapeNode::draw(renderer, options);
}

void WebDocumentMindMapNode::drawOverBackground(WebRenderer* renderer)
{
    if (!Picture || !renderer)
        return;
    // placePicture() limits only the width, so a tall picture can reach below the node and is cut
    // here. The clip must be lifted again, or it would cut whatever is drawn next.
    renderer->setClipRect(getLayoutRect());
    renderer->drawImageScaled(ImageRect, Picture.get());
    renderer->resetClip();
}
