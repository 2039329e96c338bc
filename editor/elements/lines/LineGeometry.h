#pragma once

#include "core/containers/kemArray.h"
#include "core/kemGeometry.h"
#include "core/kemTypes.h"

#include <vector>

class WebHierarchicalElement;

// The plane geometry of connector lines, apart from the elements: route
// clean-up, curves, rounded corners, arrowheads and the hit test of a segment.
namespace linegeometry
{
// A point of a laid-out route: a waypoint the user placed (waypoint is the
// element it comes from) or one the router made (waypoint null). The
// waypoint is not counted: its line holds it.
struct SRoutePoint
{
    kem::s32 x = 0;
    kem::s32 y = 0;
    WebHierarchicalElement* waypoint = nullptr;
};

// floor(value + 0.5): what every rounded route coordinate takes.
kem::s32 roundHalfUp(double value);

// Where segments p1-p2 and p3-p4 meet; false when they do not. Collinear
// overlapping segments meet at a shared end point, or else at the average of
// the four points.
bool segmentIntersection(const kem::core::position2df& p1, const kem::core::position2df& p2,
                         const kem::core::position2df& p3, const kem::core::position2df& p4,
                         kem::core::position2df& meeting);

// The right-angled route through start, the waypoints and end: every span
// runs horizontally first, then vertically. Answers the points between
// start and end (the waypoints with an elbow after each span), cleaned of
// the dents that coinciding points leave.
std::vector<SRoutePoint> buildOrthogonalRoute(const kem::core::position2di& start,
                                              const std::vector<SRoutePoint>& waypoints,
                                              const kem::core::position2di& end);
// Where two consecutive points coincide, moves them to where their
// neighbouring legs meet.
void cleanUpOrthogonalRoute(std::vector<SRoutePoint>& route);

// The cardinal spline through points at parameter t (clamped to 0..1).
kem::core::position2df cardinalSplinePoint(const std::vector<kem::core::position2df>& points, kem::f32 t,
                                           kem::f32 tension);

// Curve points of a smooth curve through points (at least two): per span one
// point per 10 px of its length (4 to 64), the end not included. groups
// receives the count of each span.
void appendSplineCurve(const std::vector<kem::core::position2df>& points,
                       kem::core::array<kem::core::position2df>& curve, std::vector<kem::s32>& groups);

// Curve points of the polyline through points (at least three) with each
// interior corner rounded by up to radius; a corner whose room is below a
// quarter of radius stays sharp. The start is not among them; the end is.
void appendRoundedCorners(const std::vector<kem::core::position2df>& points, kem::f32 radius,
                          kem::core::array<kem::core::position2df>& curve, std::vector<kem::s32>& groups);

// An arrowhead of the kinds of the "ArrowHead" attribute: 1 open, 2 filled,
// 3 filled with a notched back, 4 white with an outline.
struct SArrowHead
{
    // Empty for no arrowhead (kind 0 or unknown).
    kem::core::array<kem::core::position2df> outline;
    // The line stops here instead of at the tip (closed kinds only).
    bool shortened = false;
    kem::core::position2di shortenedEnd;
};
// The arrowhead at tip pointing away from base, size pixels long.
SArrowHead computeArrowHead(const kem::core::position2df& tip, const kem::core::position2df& base, kem::s32 size,
                            kem::s32 kind);

// The distance from (x, y) to the segment a-b is below 4 pixels.
bool pointNearSegment(kem::f32 x, kem::f32 y, const kem::core::position2df& a, const kem::core::position2df& b);
} // namespace linegeometry
