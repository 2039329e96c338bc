/*
 * Answers geometric questions about laid-out elements: points on an outline, crossings with a
 * line, the element under a point and the elements touching a rectangle. The outline queries share
 * one closed polygon built from the layout rectangle, while the two searches recurse through the
 * children from last to first. Everything rests on the boxes from the layout, so results are only
 * as current as the last one.
 */
#include "model/element/WebDocumentNode.h"

#include "model/element/OutlineGeometry.h"
#include "model/page/IWebPage.h"

using kem::f32;
using kem::s32;
using kem::u32;
using kem::core::array;
using kem::core::position2df;
using kem::core::position2di;
using kem::core::recti;

// Replaces the polygon's contents with five points. The first corner is repeated at the end so
// that the left edge is a segment like the other three.
void WebDocumentNode::getOutlinePolygon(array<position2df>& polygon) const
{
    const recti r = getLayoutRect();
    const f32 x1 = static_cast<f32>(r.x1);
    const f32 y1 = static_cast<f32>(r.y1);
    const f32 x2 = static_cast<f32>(r.x2);
    const f32 y2 = static_cast<f32>(r.y2);
    polygon.clear();
    polygon.push_back(position2df(x1, y1));
    polygon.push_back(position2df(x2, y1));
    polygon.push_back(position2df(x2, y2));
    polygon.push_back(position2df(x1, y2));
    polygon.push_back(position2df(x1, y1));
}

position2df WebDocumentNode::pointOnOutline(f32 fraction)
{
    array<position2df> polygon;
    getOutlinePolygon(polygon);
    return pointOnPolyline(polygon, fraction);
}

f32 WebDocumentNode::nearestPointOnOutline(f32 x, f32 y, f32* distance, position2df* point)
{
    array<position2df> polygon;
    getOutlinePolygon(polygon);
    return nearestPointOnPolyline(polygon, x, y, distance, point);
}

bool WebDocumentNode::intersectOutline(f32 x1, f32 y1, f32 x2, f32 y2, position2di& point)
{
    array<position2df> polygon;
    getOutlinePolygon(polygon);
    return intersectSegmentWithPolygon(polygon, x1, y1, x2, y2, point);
}

bool WebDocumentNode::hitTest(s32 x, s32 y, s32 tolerance) const
{
    const recti r = getLayoutRect();
    // Left and top edges are inside, right and bottom edges outside: a box from 10 to 20 is hit at
    // 10 to 19, and with tolerance 2 at 8 to 21.
    return x >= r.x1 - tolerance && y >= r.y1 - tolerance && x < r.x2 + tolerance && y < r.y2 + tolerance;
}

WebDocumentNode* WebDocumentNode::findElementAt(s32 x, s32 y, const WebDocumentNode* exclude,
                                                bool mustAcceptDraggedChildren, bool mustBeVisible,
                                                bool mustNotBeContainerControlled, s32 tolerance, s32 layer)
{
    array<s32> layers;
    // -1 asks for every draw layer of the page. The recursion passes one concrete layer down, so
    // the whole tree is searched for a higher layer before a lower one is tried.
    if (layer == -1)
    {
        if (const IWebPage* page = asWebPage(); page && !page->getDrawLayers().empty())
            layers = page->getDrawLayers();
        else
            layers.push_back(0);
    }
    else
        layers.push_back(layer);

    // Higher layers, later siblings and children win.
    for (u32 l = layers.size(); l-- > 0;)
    {
        const s32 current = layers[l];
        const kem::core::list<WebHierarchicalElement*>& children = getChildren();
        // Runs backwards and relies on stepping before the first child to give end().
        for (auto it = children.getLast(); it != children.end(); --it)
        {
            WebHierarchicalElement* child = *it;
            if (!child->isOfType(ElementType::DocumentNode))
                continue;
            WebDocumentNode* found = static_cast<WebDocumentNode*>(child)->findElementAt(
                x, y, exclude, mustAcceptDraggedChildren, mustBeVisible, mustNotBeContainerControlled, tolerance,
                current);
            if (found && found != exclude)
                return found;
        }
        // Comes after the children, so a child can be found even where it sticks out of this
        // element's box. An excluded element is skipped only itself; its descendants can still be
        // returned.
        if (this != exclude && hitTest(x, y, tolerance) &&
            (!mustAcceptDraggedChildren || AcceptsDraggedLayoutChildren) && (!mustBeVisible || isVisible()) &&
            (!mustNotBeContainerControlled || isNotLayoutControlledByContainer()) && getDrawLayer() == current)
            return this;
    }
    return nullptr;
}

void WebDocumentNode::collectElementsInRect(WebDocumentNode* element, const recti& rect, array<WebDocumentNode*>& list,
                                            const WebDocumentNode* exclude)
{
    if (!element)
        return;
    const kem::core::list<WebHierarchicalElement*>& children = element->getChildren();
    for (auto it = children.getLast(); it != children.end(); --it)
        if ((*it)->isOfType(ElementType::DocumentNode))
            collectElementsInRect(static_cast<WebDocumentNode*>(*it), rect, list, exclude);
    // Tested after the descent, so the children of the excluded element are still collected.
    if (element == exclude)
        return;
    const recti r = element->getLayoutRect();
    // Shared edges count as touching: a rectangle ending at x 10 meets a box starting at x 10.
    const bool touches = rect.x2 >= r.x1 && r.x2 >= rect.x1 && rect.y2 >= r.y1 && r.y2 >= rect.y1;
    if (!touches || !element->isVisible())
        return;
    if (element->isNotLayoutControlledByContainer())
    {
        list.push_back(element);
        return;
    }
    // An element placed by its container is represented by that container. The scan below keeps
    // several such children from each adding it again.
    WebDocumentNode* container = element->getLayoutContainer();
    if (!container)
        return;
    for (WebDocumentNode* listed : list)
        if (listed == container)
            return;
    list.push_back(container);
}
