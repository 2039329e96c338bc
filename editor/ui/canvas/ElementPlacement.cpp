/*
 * Converts canvas rectangles into positions relative to a container and writes them for one view
 * width. A drop goes through place, which settles the parent first, because the stored position is
 * measured from it, and then sets position and size with the same undo manager.
 */
#include "ui/canvas/ElementPlacement.h"

#include "model/element/WebDocumentNode.h"

using kem::s32;
using kem::core::position2di;
using kem::core::recti;

position2di ElementPlacement::positionIn(const WebDocumentNode& parent, s32 x, s32 y)
{
    const position2di origin = parent.getInnerTopLeft();
    return position2di(x - origin.X, y - origin.Y);
}

bool ElementPlacement::mayChangeParent(const WebDocumentNode& element) const
{
    return element.positionOverrideAt(viewWidth) == nullptr;
}

void ElementPlacement::nudge(WebDocumentNode& element, s32 dx, s32 dy) const
{
    element.nudgeShownAt(viewWidth, dx, dy, undo);
}

void ElementPlacement::place(WebDocumentNode& element, const recti& rect, WebDocumentNode* target, bool keepSize) const
{
    position2di position(rect.x1, rect.y1);
    // When an override holds the position, target is ignored and the present parent is the origin.
    // With an inner corner at (210, 110), a rectangle at (250, 120) is stored as (40, 10).
    if (target && mayChangeParent(element))
    {
        position = positionIn(*target, rect.x1, rect.y1);
        // Already its parent: it keeps its place among the children.
        if (element.getParent() != target)
            element.setParent(target, undo);
        target->onChildDropped(&element, undo);
    }
    else if (WebHierarchicalElement* parent = element.getParent();
             parent && parent->isOfType(ElementType::DocumentNode))
        position = positionIn(*static_cast<WebDocumentNode*>(parent), rect.x1, rect.y1);
    element.setPositionShownAt(viewWidth, position.X, position.Y, undo);
    if (!keepSize)
        resize(element, rect.getWidth(), rect.getHeight());
}

void ElementPlacement::resize(WebDocumentNode& element, s32 width, s32 height) const
{
    element.setSizeShownAt(viewWidth, width, height, undo);
}
