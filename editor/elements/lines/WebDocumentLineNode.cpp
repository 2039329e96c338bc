/*
 * Turns the two ends, the waypoint children and the style of a line into a route that can be drawn
 * and clicked. On the final layout pass layout() calls computeRoute(), which collects the
 * waypoints, settles both ends (routeOrthogonal() for the right-angled styles, computeEndpoints()
 * for the others), fills the curve points, then the arrowheads and last the bounding box.
 * drawRoute() and hitTest() only read that geometry, so a changed end or style shows after the
 * next computeRoute(). Stored and effective style differ: the latter depends on whether waypoints
 * exist, and the attribute functions choose between them by pass.
 */
#include "elements/lines/WebDocumentLineNode.h"

#include "elements/support/OwnLayerDrawing.h"
#include "elements/lines/WebLinePoint.h"
#include "model/element/ChoiceLabelLists.h"
#include "model/element/ElementAttributes.h"
#include "model/element/SDrawOptions.h"
#include "model/element/SLayoutOptions.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <cmath>

using kem::f32;
using kem::s32;
using kem::u32;
using kem::core::position2df;
using kem::core::position2di;
using kem::core::recti;
using kem::io::IAttributes;
using kem::render::WebRenderer;
using linegeometry::roundHalfUp;
using linegeometry::SRoutePoint;
using namespace elementattributes;

namespace
{
position2df asFloat(const position2di& p)
{
    return {static_cast<f32>(p.X), static_cast<f32>(p.Y)};
}

position2df asFloat(const SRoutePoint& p)
{
    return {static_cast<f32>(p.x), static_cast<f32>(p.y)};
}

// Integer division drops the half of an odd sum: sides at 10 and 15 have their centre at 12.
position2di centreOf(const recti& r)
{
    return {(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2};
}

bool isOrthogonal(s32 style)
{
    return style == WebDocumentLineNode::ELS_ORTHOGONAL || style == WebDocumentLineNode::ELS_ORTHOGONAL_ROUNDED;
}

// Half the side of the square drawn around a waypoint; also what a click
// on it must hit.
constexpr s32 handleHalf = 3;

// Both borders count, so the target is 7 by 7 pixels: a waypoint at x 100 is hit from 97 to 103.
bool onHandle(s32 x, s32 y, const SRoutePoint& p)
{
    return x >= p.x - handleHalf && x <= p.x + handleHalf && y >= p.y - handleHalf && y <= p.y + handleHalf;
}
} // namespace

WebDocumentLineNode::WebDocumentLineNode(WebHierarchicalElement* parent, UndoManager* undo, ElementTypeCode code)
    : ElementClass(parent, undo)
{
    BorderWidth = 2;
    BorderColor = 0xff343434;
    // Only a starting value: computeBoundingBox() replaces Size, and Position with it, by the box
    // of the route.
    Size = kem::core::dimension2di(50, 50);
    switch (code)
    {
    case ElementType::Line2:
        LineStyle = ELS_ROUNDED;
        break;
    case ElementType::Line3:
        LineStyle = ELS_ORTHOGONAL;
        break;
    case ElementType::Line4:
        LineStyle = ELS_ORTHOGONAL_ROUNDED;
        break;
    case ElementType::Line5:
        LineStyle = ELS_SPLINE;
        break;
    case ElementType::Line6:
    case ElementType::Line:
        LineStyle = ELS_STRAIGHT;
        break;
    // Any other code keeps the initial value of the field, ELS_ORTHOGONAL_ROUNDED.
    default:
        break;
    }
}

WebDocumentLineNode::~WebDocumentLineNode() = default;

// --- attributes and copies ---

s32 WebDocumentLineNode::getEffectiveLineStyle() const
{
    // Asks the children and not Waypoints, because that list is as old as the last computeRoute()
    // and on an orthogonal route can hold points that are no children.
    const bool hasWaypoints = countChildrenOfTypeExact(ElementType::LinePoint) > 0;
    if (LineStyle == ELS_STRAIGHT && hasWaypoints)
        return ELS_POLYLINE;
    if (LineStyle == ELS_POLYLINE && !hasWaypoints)
        return ELS_STRAIGHT;
    return LineStyle;
}

void WebDocumentLineNode::removeAllWaypoints(UndoManager* undo)
{
    // Each round searches again from the start, since removing a child while walking getChildren()
    // would change the list under the loop.
    while (WebHierarchicalElement* waypoint = findChildOfTypeExact(ElementType::LinePoint))
        removeChild(waypoint, undo);
}

void WebDocumentLineNode::serializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    IAttributes& out = *attributes;
    const SPass pass(options);
    // The grid pass carries neither the ends nor their attachment. deserializeAttributes() skips
    // fractions and coordinates whose name is absent, so values coming back from the grid leave
    // those as they are.
    if (!pass.grid)
    {
        out.addInt("AttachementModeFrom", AttachementModeFrom);
        out.addInt("AttachementModeTo", AttachementModeTo);
        out.addFloat("PercentagePositionOnBorderFrom", PercentagePositionOnBorderFrom);
        out.addFloat("PercentagePositionOnBorderTo", PercentagePositionOnBorderTo);
        out.addPosition("FromCoords", FromCoords);
        out.addPosition("ToCoords", ToCoords);
        out.addInt("FromID", FromID);
        out.addInt("ToID", ToID);
    }
    // The labelled passes show the style as the user sees it; the file and
    // the plain snapshots (undo, clone) keep the stored one, so that a copy
    // and an undone change are the line itself.
    if (pass.labels && hasLabels(getLineStyleChoices()))
        out.addEnum("LineStyle", getEffectiveLineStyle(), getLineStyleChoices());
    else
        out.addInt("LineStyle", pass.labels ? getEffectiveLineStyle() : LineStyle);
    out.addInt("Width", BorderWidth);
    out.addColor("Color", BorderColor);
    writeChoice(out, pass, "ArrowHead", ArrowHead, getArrowHeadChoices());
    // The size goes out only together with an arrowhead; a reader that finds no size keeps the one
    // it has.
    if (ArrowHead != EAH_NONE)
        out.addInt("ArrowHeadSize", ArrowHeadSize);
    writeChoice(out, pass, "StartArrowHead", StartArrowHead, getArrowHeadChoices());
    if (StartArrowHead != EAH_NONE)
        out.addInt("StartArrowHeadSize", StartArrowHeadSize);
    writeChoice(out, pass, "DrawMode", DrawMode, getDrawModeChoices());
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentLineNode::deserializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    IAttributes& in = *attributes;
    const SPass pass(options);
    readInt(in, "AttachementModeFrom", AttachementModeFrom);
    readInt(in, "AttachementModeTo", AttachementModeTo);
    if (const s32 at = in.indexOf("PercentagePositionOnBorderFrom"); at >= 0)
        PercentagePositionOnBorderFrom = in.getFloat(at);
    if (const s32 at = in.indexOf("PercentagePositionOnBorderTo"); at >= 0)
        PercentagePositionOnBorderTo = in.getFloat(at);
    if (const s32 at = in.indexOf("FromCoords"); at >= 0)
        FromCoords = in.getPosition(at);
    if (const s32 at = in.indexOf("ToCoords"); at >= 0)
        ToCoords = in.getPosition(at);
    readInt(in, "FromID", FromID);
    readInt(in, "ToID", ToID);
    // Values out of range move to the nearer limit: 0 becomes 1, 500 becomes 200.
    if (const s32 at = in.indexOf("Width"); at >= 0)
        BorderWidth = std::clamp(in.getInt(at), 1, 200);
    readColor(in, "Color", BorderColor);

    // Plain passes carry the stored style, so it is taken as it is, without comparing it to the
    // effective one.
    if (!pass.labels)
        readInt(in, "LineStyle", LineStyle);
    else if (const s32 at = in.indexOf("LineStyle"); at >= 0)
    {
        const s32 chosen =
            hasLabels(getLineStyleChoices()) ? in.getEnumIndex("LineStyle", getLineStyleChoices()) : in.getInt(at);
        // A value equal to the effective style is no choice by the user, merely what was shown. A
        // line stored as straight that has waypoints shows as polyline; reading polyline back must
        // leave the stored 0 alone. A negative index is ignored too.
        if (chosen >= 0 && chosen != getEffectiveLineStyle())
        {
            LineStyle = chosen;
            // Without this the line would keep its waypoints and show the
            // polyline again: choosing "straight" must stick, recorded or not.
            if (pass.grid && chosen == ELS_STRAIGHT)
                removeAllWaypoints(options->undo);
        }
    }

    readChoice(in, pass, "ArrowHead", ArrowHead, getArrowHeadChoices());
    if (const s32 at = in.indexOf("ArrowHeadSize"); at >= 0)
        ArrowHeadSize = std::clamp(in.getInt(at), 2, 400);
    readChoice(in, pass, "StartArrowHead", StartArrowHead, getArrowHeadChoices());
    if (const s32 at = in.indexOf("StartArrowHeadSize"); at >= 0)
        StartArrowHeadSize = std::clamp(in.getInt(at), 2, 400);
    readChoice(in, pass, "DrawMode", DrawMode, getDrawModeChoices());
    WebDocumentNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentLineNode::clone()
{
    // Built without parent and undo. The straight style that this code selects lasts only until
    // the attributes are copied, which bring the stored style of this line.
    auto* copy = new WebDocumentLineNode(nullptr, nullptr, ElementType::Line);
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

void WebDocumentLineNode::remapIds(const WebElementIdMap& idMap)
{
    // An end whose element is not in the map keeps its id, and with it its old target. Each end is
    // looked up on its own, so one may be remapped and the other not.
    if (const auto* from = idMap.find(FromID))
        FromID = from->getValue()->getId();
    if (const auto* to = idMap.find(ToID))
        ToID = to->getValue()->getId();
}

// --- route ---

WebDocumentNode* WebDocumentLineNode::findAttachedElement(s32 id, WebElementHandle& cache) const
{
    WebHierarchicalElement* page = getPage(false);
    // An id of -1 marks a free end. The handle is emptied as well, so that an element from an
    // earlier attachment is not held on to.
    if (id == -1 || !page)
    {
        cache.reset();
        return nullptr;
    }
    // The element found last time, while it is still on this page under
    // that Id: a search of the whole page per end and layout would cost a
    // page of many lines dearly.
    WebHierarchicalElement* found = cache.get();
    if (!found || found->getId() != id || found->getPage(true) != page)
    {
        found = page->findById(id, true);
        // Stored before the checks below, so an element they refuse is found in the cache next
        // time instead of by another search of the page. The refusal itself is decided anew on
        // each call, because the tree may have changed in between.
        cache = WebElementHandle(found);
    }
    // A line attached to a line would follow a route that follows it; one
    // attached to an element holding it would be drawn to its own box.
    if (!found || !found->isOfType(ElementType::DocumentNode) || found->isOfType(ElementType::Line) ||
        found->isAncestorOf(this, false))
        return nullptr;
    return static_cast<WebDocumentNode*>(found);
}

void WebDocumentLineNode::collectWaypoints()
{
    Waypoints.clear();
    // The order of the children is the order of the route. The exact type test is what makes the
    // cast to WebLinePoint valid.
    for (WebHierarchicalElement* child : getChildren())
        if (child->getType() == ElementType::LinePoint)
        {
            const position2di& pos = static_cast<WebLinePoint*>(child)->getPos();
            // The child goes along with its position, so that drawRoute() can later tell real
            // waypoints from points the routing added.
            Waypoints.push_back({pos.X, pos.Y, child});
        }
}

void WebDocumentLineNode::computeEndpoints()
{
    // The free coordinates stand for any end that has no attached element, including one whose id
    // leads to nothing usable.
    position2di start = FromCoords;
    position2di end = ToCoords;
    WebDocumentNode* const from = findAttachedElement(FromID, FromElement);
    WebDocumentNode* const to = findAttachedElement(ToID, ToElement);
    const auto attachedPoint = [](WebDocumentNode& element, s32 mode, f32 fraction, bool& clip)
    {
        // A corner attachment is used exactly as it is; the other modes let the caller cut the
        // line at the outline.
        clip = mode != EAM_TOP_LEFT;
        const recti rect = element.getLayoutRect();
        if (mode == EAM_TOP_LEFT)
            return position2di(rect.x1, rect.y1);
        if (mode == EAM_ON_OUTLINE)
        {
            const position2df p = element.pointOnOutline(fraction);
            return position2di(roundHalfUp(p.X), roundHalfUp(p.Y));
        }
        // EAM_CENTER and any unknown mode end up here.
        return centreOf(rect);
    };
    bool clipStart = false;
    bool clipEnd = false;
    if (from)
        start = attachedPoint(*from, AttachementModeFrom, PercentagePositionOnBorderFrom, clipStart);
    if (to)
        end = attachedPoint(*to, AttachementModeTo, PercentagePositionOnBorderTo, clipEnd);
    if (from && clipStart)
    {
        // The line is cut where the leg from the next route point to the attached point crosses
        // the outline. For a square outline from 100 to 200 with its centre at (150,150) and an
        // aim of (300,150), the start moves to (200,150). Without a crossing the attached point
        // stays.
        const position2di aim = Waypoints.empty() ? end : position2di(Waypoints.front().x, Waypoints.front().y);
        position2di crossing;
        if (from->intersectOutline(static_cast<f32>(aim.X), static_cast<f32>(aim.Y), static_cast<f32>(start.X),
                                   static_cast<f32>(start.Y), crossing))
            start = crossing;
    }
    if (to && clipEnd)
    {
        // Without waypoints this aims at the start that was cut just above, while the start aimed
        // at the uncut end. The cut start still lies on the line between the two, apart from
        // rounding, so the direction holds.
        const position2di aim = Waypoints.empty() ? start : position2di(Waypoints.back().x, Waypoints.back().y);
        position2di crossing;
        if (to->intersectOutline(static_cast<f32>(aim.X), static_cast<f32>(aim.Y), static_cast<f32>(end.X),
                                 static_cast<f32>(end.Y), crossing))
            end = crossing;
    }
    StartPoint = start;
    EndPoint = end;
}

void WebDocumentLineNode::routeOrthogonal()
{
    position2di start = FromCoords;
    position2di end = ToCoords;
    WebDocumentNode* const from = findAttachedElement(FromID, FromElement);
    WebDocumentNode* const to = findAttachedElement(ToID, ToElement);
    // On the right-angled route a point along the outline counts as the centre.
    const bool clipStart = from && AttachementModeFrom != EAM_TOP_LEFT;
    const bool clipEnd = to && AttachementModeTo != EAM_TOP_LEFT;
    if (from)
        start = clipStart ? centreOf(from->getLayoutRect())
                          : position2di(from->getLayoutRect().x1, from->getLayoutRect().y1);
    if (to)
        end = clipEnd ? centreOf(to->getLayoutRect()) : position2di(to->getLayoutRect().x1, to->getLayoutRect().y1);

    // Gives the routing one point to bend at: ends at (0,0) and (100,60) get (50,30). The null
    // child marks it as no waypoint, so a selected line draws no square there.
    if (Waypoints.empty())
        Waypoints.push_back(
            {static_cast<s32>((start.X + end.X) * 0.5), static_cast<s32>((start.Y + end.Y) * 0.5), nullptr});
    const auto inside = [](const WebDocumentNode* element, const SRoutePoint& p)
    { return element->getLayoutRect().isPointInside(position2di(p.x, p.y)); };
    // Waypoints covered by the attached element would lead the route through its inside, so they
    // are dropped from the end backwards until one lies outside. clipEnd implies that to is not
    // null, which inside() relies on.
    while (clipEnd && !Waypoints.empty() && inside(to, Waypoints.back()))
        Waypoints.pop_back();
    // If no waypoint is left, the other end takes its place as the point the last leg comes from.
    const position2di lastOutside = Waypoints.empty() ? start : position2di(Waypoints.back().x, Waypoints.back().y);
    std::size_t leading = 0;
    // The same from the front, but counted first and erased in one go.
    while (clipStart && leading < Waypoints.size() && inside(from, Waypoints[leading]))
        ++leading;
    Waypoints.erase(Waypoints.begin(), Waypoints.begin() + static_cast<std::ptrdiff_t>(leading));
    const position2di firstOutside = Waypoints.empty() ? end : position2di(Waypoints.front().x, Waypoints.front().y);

    // Leave the element along the first leg: horizontally, else vertically,
    // else at the outline point nearest to where the route comes from.
    const auto clipTo = [](WebDocumentNode& element, const position2di& outside, position2di& point)
    {
        const f32 ox = static_cast<f32>(outside.X);
        const f32 oy = static_cast<f32>(outside.Y);
        position2di crossing;
        // With a square outline from 100 to 200 and its centre at (150,150): from (300,120) the
        // horizontal leg meets the outline at (200,120). From (120,300) that leg passes below the
        // square, and the vertical one meets it at (120,200). From (300,300) both miss, so the
        // nearest outline point, the corner (200,200), is taken.
        if (element.intersectOutline(ox, oy, static_cast<f32>(point.X), oy, crossing) ||
            element.intersectOutline(ox, oy, ox, static_cast<f32>(point.Y), crossing))
        {
            point = crossing;
            return;
        }
        position2df nearest;
        f32 distance = 0;
        element.nearestPointOnOutline(ox, oy, &distance, &nearest);
        point = position2di(roundHalfUp(nearest.X), roundHalfUp(nearest.Y));
    };
    // A leg of no length has no direction to cut along, hence the comparison. lastOutside and
    // firstOutside were both copied before either end moves, so the two cuts do not influence each
    // other.
    if (clipEnd && end != lastOutside)
        clipTo(*to, lastOutside, end);
    if (clipStart && start != firstOutside)
        clipTo(*from, firstOutside, start);
    StartPoint = start;
    EndPoint = end;
    // From here on Waypoints is the finished route and no longer the list of children;
    // collectWaypoints() has to refill it before the route is computed again.
    Waypoints = linegeometry::buildOrthogonalRoute(start, Waypoints, end);
}

void WebDocumentLineNode::computeArrows()
{
    // Reset first, because a line without arrowheads computes none and drawRoute() would otherwise
    // go on using the old outline and shortened end.
    EndArrow = {};
    StartArrow = {};
    const s32 count = static_cast<s32>(Waypoints.size());
    if (ArrowHead != EAH_NONE)
    {
        position2df tip = asFloat(EndPoint);
        s32 k = count - 1;
        position2df base = k >= 0 ? asFloat(Waypoints[static_cast<std::size_t>(k)]) : asFloat(StartPoint);
        // Two equal points give no direction, so the pair moves back along the route. With
        // waypoints (10,10) and (50,10) and the end also at (50,10), the tip becomes the second
        // waypoint and the base the first, and the head points right. The test of k keeps the
        // index from passing the first waypoint.
        while (tip.equals(base) && k >= 1)
        {
            tip = base;
            --k;
            base = asFloat(Waypoints[static_cast<std::size_t>(k)]);
        }
        EndArrow = linegeometry::computeArrowHead(tip, base, ArrowHeadSize, ArrowHead);
    }
    if (StartArrowHead != EAH_NONE)
    {
        position2df tip = asFloat(StartPoint);
        s32 k = 0;
        position2df base = count > 0 ? asFloat(Waypoints.front()) : asFloat(EndPoint);
        // The mirror image for the other end: the pair moves forward and stops at the last
        // waypoint.
        while (tip.equals(base) && k + 1 < count)
        {
            tip = base;
            ++k;
            base = asFloat(Waypoints[static_cast<std::size_t>(k)]);
        }
        StartArrow = linegeometry::computeArrowHead(tip, base, StartArrowHeadSize, StartArrowHead);
    }
}

void WebDocumentLineNode::computeBoundingBox()
{
    // Room for the line's width around its points; the canvas repaints a
    // changed element within its box, so nothing of it may lie outside.
    const s32 margin = std::max(6, BorderWidth / 2 + 2);
    // Starts as a box around StartPoint; an empty box at the origin would make every line reach to
    // (0,0).
    recti box(StartPoint.X, StartPoint.Y, StartPoint.X, StartPoint.Y);
    box.addInternalPoint(EndPoint.X, EndPoint.Y);
    for (const position2df& p : CurvePoints)
        box.addInternalPoint(static_cast<s32>(p.X), static_cast<s32>(p.Y));
    for (const SRoutePoint& p : Waypoints)
        box.addInternalPoint(p.x, p.y);
    for (const linegeometry::SArrowHead* arrow : {&EndArrow, &StartArrow})
        for (const position2df& p : arrow->outline)
        {
            // Arrow outlines have fractions, so both roundings are added: 10.4 takes in 10 and 11.
            box.addInternalPoint(static_cast<s32>(std::floor(p.X)), static_cast<s32>(std::floor(p.Y)));
            box.addInternalPoint(static_cast<s32>(std::ceil(p.X)), static_cast<s32>(std::ceil(p.Y)));
        }
    // The margin is 6 for a width of 2 and 12 for a width of 20. The corner moves out by one
    // margin, the size grows by two.
    Position = position2di(box.x1 - margin, box.y1 - margin);
    Size = kem::core::dimension2di(box.getWidth() + 2 * margin, box.getHeight() + 2 * margin);
}

void WebDocumentLineNode::computeRoute()
{
    // drawRoute() and hitTest() choose their path by whether CurvePoints is empty, so points left
    // from a curved style would still show after a change to polyline.
    CurvePoints.clear();
    CurveGroups.clear();
    collectWaypoints();
    if (isOrthogonal(LineStyle))
        routeOrthogonal();
    else
        computeEndpoints();

    // Without waypoints a curved style has no corner to round and is drawn as a single straight
    // line.
    if (!Waypoints.empty() &&
        (LineStyle == ELS_SPLINE || LineStyle == ELS_ROUNDED || LineStyle == ELS_ORTHOGONAL_ROUNDED))
    {
        std::vector<position2df> through;
        through.reserve(Waypoints.size() + 2);
        through.push_back(asFloat(StartPoint));
        for (const SRoutePoint& p : Waypoints)
            through.push_back(asFloat(p));
        through.push_back(asFloat(EndPoint));
        if (LineStyle == ELS_SPLINE)
            linegeometry::appendSplineCurve(through, CurvePoints, CurveGroups);
        else
            linegeometry::appendRoundedCorners(through, LineStyle == ELS_ROUNDED ? 20.0f : 8.0f, CurvePoints,
                                               CurveGroups);
    }
    // The arrowheads must come before the box, which takes in their outlines.
    computeArrows();
    computeBoundingBox();
}

void WebDocumentLineNode::layout(WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent)
{
    if (options.finalPass)
    {
        // Goes first, as it sets the Position and Size that become the layout box below.
        computeRoute();
        layoutSelf(renderer, options, parent);
        // The route is in page pixels, as it is drawn. Placed from Position
        // inside a container, the box would lie off by the container's place
        // (and be cut to it): clicks on the line would miss it.
        if (isVisible())
        {
            setLayoutPos(Position);
            setLayoutSize(Size);
        }
    }
    WebDocumentNode::layout(renderer, options, parent);
}

// --- drawing and hit test ---

void WebDocumentLineNode::draw(WebRenderer* renderer, SDrawOptions& options)
{
    drawInOwnLayer(*this, renderer, options, [this](WebRenderer& target, const recti&) { drawRoute(target); });
}

void WebDocumentLineNode::drawRoute(WebRenderer& renderer) const
{
    const bool dotted = DrawMode == 1;
    const bool dashed = DrawMode == 2;
    const u32 color = BorderColor;
    const s32 width = BorderWidth;
    // A head that shortens the line makes it stop before the tip; StartPoint and EndPoint
    // themselves stay as they are.
    const position2di start = StartArrow.shortened ? StartArrow.shortenedEnd : StartPoint;
    const position2di end = EndArrow.shortened ? EndArrow.shortenedEnd : EndPoint;
    if (Waypoints.empty())
        renderer.drawLine(start.X, start.Y, end.X, end.Y, color, width, dotted, dashed);
    else if (!CurvePoints.empty())
    {
        // The curve points alone need not touch the ends, so a straight piece joins each end to
        // them. Both may be shortened, which is why the ends are not part of the polyline.
        const position2df first = CurvePoints[0];
        const position2df last = CurvePoints[CurvePoints.size() - 1];
        renderer.drawLineF(static_cast<f32>(start.X), static_cast<f32>(start.Y), first.X, first.Y, color, width, dotted,
                           dashed);
        renderer.drawPolylineF(CurvePoints.const_pointer(), CurvePoints.size(), color, width, dotted, dashed);
        renderer.drawLineF(last.X, last.Y, static_cast<f32>(end.X), static_cast<f32>(end.Y), color, width, dotted,
                           dashed);
    }
    else
    {
        position2di from = start;
        for (const SRoutePoint& p : Waypoints)
        {
            renderer.drawLine(from.X, from.Y, p.x, p.y, color, width, dotted, dashed);
            from = position2di(p.x, p.y);
        }
        renderer.drawLine(from.X, from.Y, end.X, end.Y, color, width, dotted, dashed);
    }

    // On an orthogonal route only points that belong to a child get a square; the other bends are
    // made by the routing.
    if (renderer.getSelectedElement() == this)
        for (const SRoutePoint& p : Waypoints)
            if (!isOrthogonal(LineStyle) || p.waypoint)
                renderer.fillRect(recti(p.x - handleHalf, p.y - handleHalf, p.x + handleHalf, p.y + handleHalf), color,
                                  0, color, false, false);

    // The two false flags keep an open head solid on a dotted or dashed line. Filled and notched
    // heads are painted alike and differ only by their outline, and an unknown kind paints
    // nothing.
    const auto drawArrow = [&](const linegeometry::SArrowHead& arrow, s32 kind)
    {
        if (arrow.outline.empty())
            return;
        if (kind == EAH_OPEN)
            renderer.drawPolylineF(arrow.outline.const_pointer(), arrow.outline.size(), color, width, false, false);
        else if (kind == EAH_FILLED || kind == EAH_NOTCHED)
            renderer.drawPolygon(arrow.outline, true, color, 0, color, false, false, 0, 0, nullptr, false);
        else if (kind == EAH_WHITE)
            renderer.drawPolygon(arrow.outline, true, 0xffffffff, 1, color, false, false, 0, 0, nullptr, false);
    };
    drawArrow(EndArrow, ArrowHead);
    drawArrow(StartArrow, StartArrowHead);
}

bool WebDocumentLineNode::hitTest(s32 x, s32 y, s32 /*tolerance*/) const
{
    // Points refused here are never compared with the route, so computeBoundingBox() has to
    // enclose everything that should be clickable.
    if (!WebDocumentNode::hitTest(x, y, 0))
        return false;
    const f32 fx = static_cast<f32>(x);
    const f32 fy = static_cast<f32>(y);
    if (Waypoints.empty())
        return linegeometry::pointNearSegment(fx, fy, asFloat(StartPoint), asFloat(EndPoint));
    for (const SRoutePoint& p : Waypoints)
        if (onHandle(x, y, p))
            return true;
    if (!CurvePoints.empty())
    {
        if (linegeometry::pointNearSegment(fx, fy, asFloat(StartPoint), CurvePoints[0]))
            return true;
        for (u32 i = 1; i < CurvePoints.size(); ++i)
            if (linegeometry::pointNearSegment(fx, fy, CurvePoints[i - 1], CurvePoints[i]))
                return true;
        return false;
    }
    // Follows the same legs as drawRoute(), but between the unshortened ends, so the stretch under
    // an arrowhead can be clicked too.
    position2df from = asFloat(StartPoint);
    for (const SRoutePoint& p : Waypoints)
    {
        if (linegeometry::pointNearSegment(fx, fy, from, asFloat(p)))
            return true;
        from = asFloat(p);
    }
    return linegeometry::pointNearSegment(fx, fy, from, asFloat(EndPoint));
}
