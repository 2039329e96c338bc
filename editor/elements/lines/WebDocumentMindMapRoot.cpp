/*
 * Lays out a whole mind map from its root shape and keeps the root's line and template settings
 * through saving, loading and cloning. The layout runs the shape's own layout first, then lets
 * each mind-map child place its branch and collects the bounds that each branch leaves behind. The
 * visibility test answers from those collected bounds, so it depends on a layout having gone past
 * the early return before it.
 */
#include "elements/lines/WebDocumentMindMapRoot.h"

#include "elements/lines/WebDocumentMindMapNode.h"
#include "model/element/ElementAttributes.h"
#include "model/element/SLayoutOptions.h"
#include "render/WebRenderer.h"

using kem::io::IAttributes;
using namespace elementattributes;

WebDocumentMindMapRoot::WebDocumentMindMapRoot(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo, ElementType::Shape)
{
    DefaultTextStyle.color = 0xff2e2e2e;
    DefaultTextStyle.flags |= 0x2;
    DefaultTextStyle.size = 12;
}

WebDocumentMindMapRoot::~WebDocumentMindMapRoot() = default;

void WebDocumentMindMapRoot::serializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    WebDocumentShapeNode::serializeAttributes(attributes, options);
    attributes->addColor("DefaultLineColor", DefaultLineColor);
    attributes->addInt("DefaultLineWidth", DefaultLineWidth);
    // The template numbers are written in a file pass only, so data from other passes lacks them.
    if (SPass(options).file)
    {
        attributes->addInt("StyleTemplateForNewNode", StyleTemplateForNewNode);
        attributes->addInt("StyleTemplateForSubNode", StyleTemplateForSubNode);
    }
}

void WebDocumentMindMapRoot::deserializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    WebDocumentShapeNode::deserializeAttributes(attributes, options);
    readColor(*attributes, "DefaultLineColor", DefaultLineColor);
    readInt(*attributes, "DefaultLineWidth", DefaultLineWidth);
    readInt(*attributes, "StyleTemplateForNewNode", StyleTemplateForNewNode);
    readInt(*attributes, "StyleTemplateForSubNode", StyleTemplateForSubNode);
}

WebHierarchicalElement* WebDocumentMindMapRoot::clone()
{
    auto* copy = new WebDocumentMindMapRoot(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    // Assigned directly, because serializeAttributes leaves these two out of passes that are not
    // for a file.
    copy->StyleTemplateForNewNode = StyleTemplateForNewNode;
    copy->StyleTemplateForSubNode = StyleTemplateForSubNode;
    return copy;
}

void WebDocumentMindMapRoot::layout(kem::render::WebRenderer* renderer, SLayoutOptions& options,
                                    WebDocumentNode* parent)
{
    WebDocumentShapeNode::layout(renderer, options, parent);
    // A final pass, or one without a renderer, stops here: the branches and MapBounds keep the
    // results of an earlier pass.
    if (options.finalPass || !renderer)
        return;
    // Starting again from the root's own rectangle lets the bounds shrink when nodes move inwards,
    // and gives a map without nodes the bounds of its root.
    MapBounds = getLayoutRect();
    for (WebHierarchicalElement* child : getChildren())
        if (child->getType() == ElementType::MindMapNode)
        {
            // The type check above makes this cast valid; children of other kinds add nothing to
            // the bounds.
            auto* node = static_cast<WebDocumentMindMapNode*>(child);
            node->layoutSubtree(0, true, options, this, false);
            // Must follow layoutSubtree, which works out the bounds read here.
            MapBounds.addInternalRect(node->getSubtreeBounds());
        }
}

bool WebDocumentMindMapRoot::isLayoutRectVisible(kem::render::WebRenderer* renderer) const
{
    // With the root at x 0 to 100 and a node at 500 to 600, the bounds span 0 to 600, so the map
    // still counts as visible once the root has scrolled away. Without a renderer the answer is
    // false.
    return renderer && renderer->isRectVisible(MapBounds);
}
