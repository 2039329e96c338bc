#pragma once

#include "elements/shapes/WebDocumentShapeNode.h"

// The root of a mind map ("mmrt"): a shape on the mind-map page whose
// direct child nodes are the map's top-level nodes. Its layout places every
// branch (WebDocumentMindMapNode::layoutSubtree) and keeps the bounds of the
// whole map; its line settings are those of every connection no node
// overrides.
class WebDocumentMindMapRoot
    : public ElementClass<WebDocumentMindMapRoot, WebDocumentShapeNode, ElementType::MindMapRoot>
{
public:
    WebDocumentMindMapRoot(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentMindMapRoot() override;

    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    void layout(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent) override;
    // Answered with the map's bounds.
    bool isLayoutRectVisible(kem::render::WebRenderer* renderer) const override;

    kem::u32 getDefaultLineColor() const { return DefaultLineColor; }
    kem::s32 getDefaultLineWidth() const { return DefaultLineWidth; }
    void setDefaultLine(kem::s32 width, kem::u32 color)
    {
        DefaultLineWidth = width;
        DefaultLineColor = color;
    }
    const kem::core::recti& getMapBounds() const { return MapBounds; }

private:
    kem::s32 DefaultLineWidth = 1;
    kem::u32 DefaultLineColor = 0xff646464;
    // Stored and restored only.
    kem::s32 StyleTemplateForNewNode = -1;
    kem::s32 StyleTemplateForSubNode = -1;
    kem::core::recti MapBounds;
};
