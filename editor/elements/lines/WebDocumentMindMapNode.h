#pragma once

#include "core/IReferenceCounted.h"
#include "elements/shapes/WebDocumentShapeNode.h"

class WebDocumentMindMapRoot;

// A node of a mind map ("mmnd"): a shape below the map's root or below
// another node. The root places its top-level nodes where the user put them;
// every nested node is placed beside its parent, its siblings stacked below
// each other, and sized by its one-line text. A node draws the curve to its
// parent and, when it has child nodes, a short stub towards them; a
// collapsed node hides its subtree. Mind maps are never published.
class WebDocumentMindMapNode
    : public ElementClass<WebDocumentMindMapNode, WebDocumentShapeNode, ElementType::MindMapNode>
{
public:
    // Vertical room between siblings, whatever the border width.
    static constexpr kem::s32 SiblingGap = 3;
    // From a node's edge to its stub's end, and from there to its children.
    static constexpr kem::s32 StubLength = 20;
    static constexpr kem::s32 ChildDistance = 40;

    // A nested node (its parent exists and is not the root) gets round
    // corners of radius 12.
    WebDocumentMindMapNode(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentMindMapNode() override;

    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    void collectEmbeddedFiles(WebSerializer& serializer, kem::s32 optionFlags) override;
    void layout(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent) override;
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    bool canBeMovedFreely() const override { return isTopLevel(); }
    bool drawsResizeHandles(bool) const override { return isTopLevel(); }
    // Answered with the subtree's bounds: a node off screen may have
    // children on it.
    bool isLayoutRectVisible(kem::render::WebRenderer* renderer) const override;
    void layoutSelf(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent) override;
    bool allowsWordWrap() const override { return isTopLevel(); }
    void onTextLaidOut() override;
    void drawOverBackground(kem::render::WebRenderer* renderer) override;

    // Places this node's subtree: a nested node at runningY beside its
    // parent's stub on the side given, its children below each other;
    // hidden hides the whole subtree.
    void layoutSubtree(kem::s32 runningY, bool rightSide, SLayoutOptions& options, WebDocumentNode* parent,
                       bool hidden);

    bool isTopLevel() const;
    bool isExpanded() const { return Expanded; }
    void setExpanded(bool expanded) { Expanded = expanded; }
    void setOverrideLineStyle(bool use, kem::s32 width, kem::u32 color)
    {
        UseOverrideLineStyle = use;
        OverriddenConnectionLineWidth = width;
        OverriddenConnectionLineColor = color;
    }
    kem::s32 getSubtreeHeight() const { return SubtreeHeight; }
    kem::s32 getChildrenHeight() const { return ChildrenHeight; }
    kem::s32 getSubtreeWidth() const { return SubtreeWidth; }
    const kem::core::recti& getSubtreeBounds() const { return SubtreeBounds; }
    bool growsRight() const { return RightSide; }
    bool hasStub() const { return HasChildNodes; }
    kem::core::position2di getStubStart() const { return StubStart; }
    kem::core::position2di getStubEnd() const { return StubEnd; }
    bool hasConnection() const { return ConnectionValid; }
    kem::core::position2df getConnectionStart() const { return ConnectionStart; }
    kem::core::position2df getConnectionEnd() const { return ConnectionEnd; }
    kem::core::position2df getConnectionControl() const { return ConnectionControl; }
    kem::s32 getConnectionWidth() const { return ConnectionWidth; }
    kem::u32 getConnectionColor() const { return ConnectionColor; }
    const kem::core::recti& getImageRect() const { return ImageRect; }

private:
    WebDocumentMindMapRoot* findRoot() const;
    void computeChildStub(const WebDocumentNode& parent);
    void computeConnection();
    void computeLineStyle();
    void placePicture();

    bool Expanded = true;
    bool UseOverrideLineStyle = false;
    kem::s32 OverriddenConnectionLineWidth = 1;
    kem::u32 OverriddenConnectionLineColor = 0xff646464;
    kem::core::stringw Image;
    kem::RefPtr<kem::render::WebImage> Picture;

    // Computed by the layout passes.
    // A nested node's size from its text's last line breaking.
    kem::core::dimension2di TextSize;
    bool HasChildNodes = false;
    kem::core::position2di StubStart;
    kem::core::position2di StubEnd;
    kem::s32 SubtreeHeight = 0;
    kem::s32 ChildrenHeight = 0;
    kem::s32 ChildCount = 0;
    kem::s32 SubtreeWidth = 0;
    bool RightSide = false;
    bool ConnectionValid = false;
    kem::core::position2df ConnectionStart;
    kem::core::position2df ConnectionEnd;
    kem::core::position2df ConnectionControl;
    kem::s32 ConnectionWidth = 1;
    kem::u32 ConnectionColor = 0xff646464;
    kem::core::recti ImageRect;
    kem::core::recti SubtreeBounds;
};
