#pragma once

#include "elements/lines/LineGeometry.h"
#include "model/element/WebDocumentNode.h"
#include "model/tree/WebElementHandle.h"

#include <vector>

// The connector line ("line"): a line between two ends, each a free point of
// the page or attached by Id to another element of the same page, routed
// through its waypoints ("lpnt" children) in one of six styles, with an
// optional arrowhead at either end. The route is computed in the final
// layout pass from the attached elements' layout rectangles, so the line
// follows them when they move; its own box is the route's bounding box.
// It is drawn in the editor only: a published page holds nothing of it.
class WebDocumentLineNode : public ElementClass<WebDocumentLineNode, WebDocumentNode, ElementType::Line>
{
public:
    enum ELineStyle : kem::s32
    {
        ELS_STRAIGHT = 0,
        ELS_POLYLINE = 1,
        ELS_SPLINE = 2,
        ELS_ROUNDED = 3,
        ELS_ORTHOGONAL = 4,
        ELS_ORTHOGONAL_ROUNDED = 5,
    };
    enum EAttachment : kem::s32
    {
        EAM_CENTER = 0,
        EAM_ON_OUTLINE = 1,
        EAM_TOP_LEFT = 2,
    };
    enum EArrowHead : kem::s32
    {
        EAH_NONE = 0,
        EAH_OPEN = 1,
        EAH_FILLED = 2,
        EAH_NOTCHED = 3,
        EAH_WHITE = 4,
    };

    // code: "lin2" rounded polyline, "lin3" orthogonal, "lin4" rounded
    // orthogonal, "lin5" smooth curve, "line" and "lin6" straight.
    WebDocumentLineNode(WebHierarchicalElement* parent, UndoManager* undo, ElementTypeCode code);
    ~WebDocumentLineNode() override;

    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    void remapIds(const WebElementIdMap& idMap) override;
    void layout(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent) override;
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    bool supportsFillPositionTypes() const override { return false; }
    bool hasUserPositionAndSize() const override { return false; }
    bool drawsResizeHandles(bool) const override { return false; }
    bool isNotLayoutControlledByContainer() const override { return false; }
    // On the route (within 4 px) or on a waypoint's handle; tolerance unused.
    bool hitTest(kem::s32 x, kem::s32 y, kem::s32 tolerance) const override;
    bool supportsBackground() const override { return false; }
    // The line shows only on the canvas: it must not make the published
    // page bigger (its box reaches 6 px beyond its ends).
    bool excludedFromPageBounds() const override { return true; }

    kem::s32 getFromId() const { return FromID; }
    kem::s32 getToId() const { return ToID; }
    void setFromId(kem::s32 id) { FromID = id; }
    void setToId(kem::s32 id) { ToID = id; }
    void setFromCoords(const kem::core::position2di& at) { FromCoords = at; }
    void setToCoords(const kem::core::position2di& at) { ToCoords = at; }
    void setAttachmentModes(kem::s32 from, kem::s32 to)
    {
        AttachementModeFrom = from;
        AttachementModeTo = to;
    }
    void setBorderPositions(kem::f32 from, kem::f32 to)
    {
        PercentagePositionOnBorderFrom = from;
        PercentagePositionOnBorderTo = to;
    }
    kem::s32 getLineStyle() const { return LineStyle; }
    void setLineStyle(kem::s32 style) { LineStyle = style; }
    void setArrowHeads(kem::s32 end, kem::s32 endSize, kem::s32 start, kem::s32 startSize)
    {
        ArrowHead = end;
        ArrowHeadSize = endSize;
        StartArrowHead = start;
        StartArrowHeadSize = startSize;
    }
    void setDrawMode(kem::s32 mode) { DrawMode = mode; }

    // The style the property window shows: 0 and 1 follow whether the line
    // has waypoints, the others are the stored style.
    kem::s32 getEffectiveLineStyle() const;
    // Removes every waypoint child, recorded in undo when given.
    void removeAllWaypoints(UndoManager* undo);

    // --- the route of the last final layout pass ---

    const kem::core::position2di& getStartPoint() const { return StartPoint; }
    const kem::core::position2di& getEndPoint() const { return EndPoint; }
    const std::vector<linegeometry::SRoutePoint>& getLayoutedWaypoints() const { return Waypoints; }
    const kem::core::array<kem::core::position2df>& getCurvePoints() const { return CurvePoints; }
    const std::vector<kem::s32>& getCurveGroups() const { return CurveGroups; }
    const linegeometry::SArrowHead& getEndArrow() const { return EndArrow; }
    const linegeometry::SArrowHead& getStartArrow() const { return StartArrow; }
    // Computes the route, the curve points and the arrowheads from the
    // attached elements' current layout rectangles.
    void computeRoute();

private:
    // The element an end is attached to: an element of this line's page,
    // never a line (this one included) nor an element holding this line;
    // null for a free end. cache holds the element found last time.
    WebDocumentNode* findAttachedElement(kem::s32 id, WebElementHandle& cache) const;
    void collectWaypoints();
    void computeEndpoints();
    void routeOrthogonal();
    void computeArrows();
    void computeBoundingBox();
    // The route, the waypoint squares of the selected line and the arrowheads.
    void drawRoute(kem::render::WebRenderer& renderer) const;

    kem::s32 LineStyle = ELS_ORTHOGONAL_ROUNDED;
    kem::s32 AttachementModeFrom = EAM_CENTER;
    kem::s32 AttachementModeTo = EAM_CENTER;
    kem::f32 PercentagePositionOnBorderFrom = 0.5f;
    kem::f32 PercentagePositionOnBorderTo = 0.5f;
    kem::core::position2di FromCoords;
    kem::core::position2di ToCoords;
    kem::s32 FromID = -1;
    kem::s32 ToID = -1;
    kem::s32 ArrowHead = EAH_NOTCHED;
    kem::s32 ArrowHeadSize = 15;
    kem::s32 StartArrowHead = EAH_NONE;
    kem::s32 StartArrowHeadSize = 15;
    // 0 solid, 1 dotted, 2 dashed.
    kem::s32 DrawMode = 0;

    // Rebuilt by every final layout pass.
    kem::core::position2di StartPoint;
    kem::core::position2di EndPoint;
    std::vector<linegeometry::SRoutePoint> Waypoints;
    kem::core::array<kem::core::position2df> CurvePoints;
    std::vector<kem::s32> CurveGroups;
    linegeometry::SArrowHead EndArrow;
    linegeometry::SArrowHead StartArrow;
    // The elements the ends were attached to at the last layout. Not
    // counted: a line inside one of them, or two elements each holding a
    // line attached to the other, would keep each other alive for good.
    WebElementHandle FromElement;
    WebElementHandle ToElement;
};
