/*
 * Computes the shapes of connector lines from plain points, without touching the elements.
 * Orthogonal routes are built as elbows and waypoints and then cleaned in place, while splines and
 * rounded corners are appended to a caller's curve together with group counts that tell how many
 * curve points belong to each stretch. Arrowheads and the hit test stand on their own. Differences
 * and lengths are mostly worked out in double, and route coordinates go back to integers through
 * roundHalfUp.
 */
#include "elements/lines/LineGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using kem::f32;
using kem::s32;
using kem::core::array;
using kem::core::position2df;
using kem::core::position2di;

namespace linegeometry
{
namespace
{
// Compared with squared lengths, vector components and cross products alike, so its meaning in
// pixels depends on the place of use.
constexpr double epsilon = 1e-6;

struct SVector
{
    double x = 0;
    double y = 0;
};

SVector between(const SRoutePoint& from, const SRoutePoint& to)
{
    // Widened to double before subtracting, so coordinates far apart cannot overflow s32.
    return {static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y};
}

// A zero vector stays as it is.
SVector unit(SVector v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    // The squared length is compared, so vectors up to about 0.001 long count as zero and are not
    // divided.
    if (length * length <= epsilon)
        return v;
    return {v.x / length, v.y / length};
}

bool sameVector(SVector a, SVector b)
{
    return std::fabs(a.x - b.x) <= epsilon && std::fabs(a.y - b.y) <= epsilon;
}

position2df asFloat(const SRoutePoint& p)
{
    return {static_cast<f32>(p.x), static_cast<f32>(p.y)};
}

bool samePoint(const position2df& a, const position2df& b)
{
    return a.equals(b);
}
} // namespace

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
s32 roundHalfUp(double value)
{
    return static_cast<s32>(std::floor(value + 0.5));
}

bool segmentIntersection(const position2df& p1, const position2df& p2, const position2df& p3, const position2df& p4,
                         position2df& meeting)
{
    const double x1 = p1.X, y1 = p1.Y, x2 = p2.X, y2 = p2.Y, x3 = p3.X, y3 = p3.Y, x4 = p4.X, y4 = p4.Y;
    // The cross product of the two directions, near 0 when they are parallel. For (0,0)-(10,0) and
    // (4,-5)-(4,5) it is 100, the numerators are 40 and 50, and so the segments meet at 0.4 of the
    // first and 0.5 of the second, at (4,0).
    const double d = (x2 - x1) * (y4 - y3) - (x4 - x3) * (y2 - y1);
    const double numeratorA = (y1 - y3) * (x4 - x3) - (x1 - x3) * (y4 - y3);
    const double numeratorB = (y1 - y3) * (x2 - x1) - (x1 - x3) * (y2 - y1);
    if (std::fabs(d) > epsilon)
    {
        const double ua = numeratorA / d;
        const double ub = numeratorB / d;
        // Both fractions must lie within 0 to 1; touching at an end point counts as meeting.
        if (ua < 0 || ua > 1 || ub < 0 || ub > 1)
            return false;
        meeting = {static_cast<f32>(x1 + ua * (x2 - x1)), static_cast<f32>(y1 + ua * (y2 - y1))};
        return true;
    }
    // Parallel: they meet only when they lie on one line.
    if (std::fabs(numeratorA) > epsilon || std::fabs(numeratorB) > epsilon)
        return false;
    // A shared end point is preferred. Failing that, x ranges of 0 to 10 and 4 to 20 give 34 / 4 =
    // 8.5.
    if (p1.equals(p3) || p1.equals(p4))
        meeting = p1;
    else if (p2.equals(p4) || p2.equals(p3))
        meeting = p2;
    else
        meeting = {static_cast<f32>((x1 + x2 + x3 + x4) / 4), static_cast<f32>((y1 + y2 + y3 + y4) / 4)};
    return true;
}

std::vector<SRoutePoint> buildOrthogonalRoute(const position2di& start, const std::vector<SRoutePoint>& waypoints,
                                              const position2di& end)
{
    std::vector<SRoutePoint> through;
    through.reserve(waypoints.size() + 2);
    through.push_back({start.X, start.Y, nullptr});
    through.insert(through.end(), waypoints.begin(), waypoints.end());
    through.push_back({end.X, end.Y, nullptr});

    std::vector<SRoutePoint> route;
    route.reserve(2 * through.size());
    for (std::size_t k = 0; k + 1 < through.size(); ++k)
    {
        // Start (0,0), waypoint (10,20) and end (30,50) give (10,0), (10,20), (30,20). The
        // waypoint is copied with its element pointer, the elbows carry null, and the start itself
        // is left out.
        if (k > 0)
            route.push_back(through[k]);
        route.push_back({through[k + 1].x, through[k].y, nullptr});
    }
    cleanUpOrthogonalRoute(route);
    return route;
}

void cleanUpOrthogonalRoute(std::vector<SRoutePoint>& r)
{
    // Points are moved but never removed, so n stays valid. A moved pair is seen by the later
    // steps of the loop.
    const std::size_t n = r.size();
    for (std::size_t i = 1; i < n; ++i)
    {
        if (r[i].x != r[i - 1].x || r[i].y != r[i - 1].y)
            continue;
        const bool hasNext = i + 1 < n;
        // The leg to follow leads back to the point before the pair from index 3 on, and forward
        // to the next point for earlier pairs.
        const SRoutePoint* reference = i >= 3 ? &r[i - 2] : hasNext ? &r[i + 1] : nullptr;
        if (!reference)
            continue;
        const SRoutePoint q = *reference;
        // A leg without length has no direction to compare.
        if (sameVector(between(r[i], q), {0, 0}))
            continue;
        // Goes on just where the route runs straight through the pair; a pair that sits on a bend
        // is left where it is.
        if (i >= 3 && hasNext && !sameVector(unit(between(r[i], r[i - 2])), unit(between(r[i + 1], r[i]))))
            continue;
        SRoutePoint segmentFrom, segmentTo;
        // The second leg is the one beyond the reference point: behind the pair from index 4 on,
        // otherwise ahead of it if enough points follow.
        if (i >= 4)
        {
            segmentFrom = r[i - 2];
            segmentTo = r[i - 3];
        }
        else if (i + 2 < n)
        {
            segmentFrom = r[i + 1];
            segmentTo = r[i + 2];
        }
        else
            continue;
        const SVector segment = between(segmentFrom, segmentTo);
        if (sameVector(segment, {0, 0}))
            continue;
        // Legs with the same direction form no corner to move to.
        if (sameVector(unit(between(r[i], q)), unit(segment)))
            continue;
        position2df meeting;
        // With r[1] = (0,0), r[2] = (0,20), r[3] = r[4] = (30,20) and r[5] = (50,20), step i = 4
        // meets at (0,20), and both points of the pair move there. Their waypoint pointers stay as
        // they are.
        if (segmentIntersection(asFloat(r[i]), asFloat(q), asFloat(segmentFrom), asFloat(segmentTo), meeting))
        {
            const s32 x = roundHalfUp(meeting.X);
            const s32 y = roundHalfUp(meeting.Y);
            r[i].x = r[i - 1].x = x;
            r[i].y = r[i - 1].y = y;
        }
    }
}

position2df cardinalSplinePoint(const std::vector<position2df>& points, f32 t, f32 tension)
{
    const s32 n = static_cast<s32>(points.size());
    if (n < 2)
        return {0, 0};
    const f32 u = std::clamp(t, 0.0f, 1.0f);
    // Splits the parameter into a span number and a fraction within the span: with three points, t
    // = 0.25 gives q = 0.5, halfway along the first span. At t = 1 the fraction is 0 and h is the
    // last point, which is then the result.
    const f32 q = u * static_cast<f32>(n - 1);
    const f32 whole = std::floor(q);
    const s32 h = static_cast<s32>(whole) % n;
    const f32 f = q - whole;
    // Indices past either end repeat the end point, so the first and last spans need no special
    // case.
    const auto at = [&](s32 index) { return points[static_cast<std::size_t>(std::clamp(index, 0, n - 1))]; };
    const position2df p0 = at(h - 1), p1 = at(h), p2 = at(h + 1), p3 = at(h + 2);
    const f32 f2 = f * f;
    const f32 f3 = f2 * f;
    // Cubic Hermite weights: h00 and h01 weigh the span's end points, h10 and h11 the tangents
    // there, which are the neighbour differences scaled by tension.
    const f32 h00 = 2 * f3 - 3 * f2 + 1;
    const f32 h01 = 3 * f2 - 2 * f3;
    const f32 h10 = f3 - 2 * f2 + f;
    const f32 h11 = f3 - f2;
    const auto blend = [&](f32 a0, f32 a1, f32 a2, f32 a3)
    { return h00 * a1 + h01 * a2 + h10 * tension * (a2 - a0) + h11 * tension * (a3 - a1); };
    return {blend(p0.X, p1.X, p2.X, p3.X), blend(p0.Y, p1.Y, p2.Y, p3.Y)};
}

void appendSplineCurve(const std::vector<position2df>& points, array<position2df>& curve, std::vector<s32>& groups)
{
    const std::size_t n = points.size();
    if (n < 2)
        return;
    const f32 spans = static_cast<f32>(n - 1);
    for (std::size_t i = 1; i < n; ++i)
    {
        const f32 dx = points[i].X - points[i - 1].X;
        const f32 dy = points[i].Y - points[i - 1].Y;
        // A span of 120 px gets 12 points, one of 15 px the minimum of 4, and one of 1000 px the
        // maximum of 64.
        const s32 steps = std::clamp(static_cast<s32>(std::sqrt(dx * dx + dy * dy) / 10.0f), 4, 64);
        groups.push_back(steps);
        // Each span takes its own share of the parameter: the first point of
        // span i lies at (i - 1) / (n - 1), not at a whole number.
        const f32 t0 = static_cast<f32>(i - 1) / spans;
        // With three points and 4 steps this is 0.5 / 4 = 0.125. The loop stops before the span's
        // end, which the next span supplies as its first point.
        const f32 dt = (1.0f / spans) / static_cast<f32>(steps);
        for (s32 k = 0; k < steps; ++k)
            curve.push_back(cardinalSplinePoint(points, t0 + static_cast<f32>(k) * dt, 0.5f));
    }
}

void appendRoundedCorners(const std::vector<position2df>& points, f32 radius, array<position2df>& curve,
                          std::vector<s32>& groups)
{
    const std::size_t n = points.size();
    if (n < 2)
        return;
    // Counts the placeholders at the tail of curve that stand for repeated points. Each input
    // point after the first adds one group, so the groups still match the input segments when
    // points coincide.
    s32 pending = 0;
    position2df lastDistinct = points[0];
    for (std::size_t i = 1; i + 1 < n; ++i)
    {
        const position2df v = points[i];
        const position2df next = points[i + 1];
        position2df previous = points[i - 1];
        if (samePoint(v, next))
        {
            curve.push_back(v);
            groups.push_back(1);
            ++pending;
            continue;
        }
        // After a repeated point the incoming leg would have no length, so it is measured from the
        // last distinct point instead.
        if (samePoint(previous, v))
            previous = lastDistinct;
        lastDistinct = v;
        const double inX = static_cast<double>(v.X) - previous.X, inY = static_cast<double>(v.Y) - previous.Y;
        const double outX = static_cast<double>(next.X) - v.X, outY = static_cast<double>(next.Y) - v.Y;
        const double inLength = std::sqrt(inX * inX + inY * inY);
        const double outLength = std::sqrt(outX * outX + outY * outY);
        // Half of each leg is the limit, so the roundings at both ends of a leg cannot overlap.
        // Radius 10 with legs of 30 and 12 gives 6; a leg of 4 gives 2, below 2.5, and the corner
        // stays sharp.
        const double r = std::max(0.0, std::min({static_cast<double>(radius), inLength / 2, outLength / 2}));
        if (r < radius * 0.25)
        {
            curve.push_back(v);
            groups.push_back(1);
            pending = 0;
            continue;
        }
        const SVector in = unit({inX, inY});
        const SVector out = unit({outX, outY});
        const position2df a{static_cast<f32>(v.X - in.x * r), static_cast<f32>(v.Y - in.y * r)};
        const position2df b{static_cast<f32>(v.X + out.x * r), static_cast<f32>(v.Y + out.y * r)};
        // The placeholders were put on the corner itself. They move to the start of the rounding,
        // or the curve would run to the corner and back. This must happen before a is appended,
        // while they are still the last entries.
        for (s32 k = 0; k < pending; ++k)
            curve[curve.size() - 1 - static_cast<kem::u32>(k)] = a;
        pending = 0;
        curve.push_back(a);
        for (const f32 s : {0.25f, 0.5f, 0.75f})
        {
            // Weights of a quadratic Bezier curve from a to b with the corner as control point; at
            // s = 0.5 they are 0.25, 0.5 and 0.25.
            const f32 ka = (1 - s) * (1 - s), kv = 2 * s * (1 - s), kb = s * s;
            curve.push_back({ka * a.X + kv * v.X + kb * b.X, ka * a.Y + kv * v.Y + kb * b.Y});
        }
        curve.push_back(b);
        groups.push_back(5);
    }
    groups.push_back(1);
    curve.push_back(points[n - 1]);
}

SArrowHead computeArrowHead(const position2df& tip, const position2df& base, s32 size, s32 kind)
{
    SArrowHead head;
    if (kind < 1 || kind > 4)
        return head;
    const SVector u = unit({static_cast<double>(tip.X) - base.X, static_cast<double>(tip.Y) - base.Y});
    const double s = size;
    // Points from the tip back towards base. With tip (100,0), base (0,0) and size 10, the wings
    // lie about (91.3,-5) and (91.3,5), 30 degrees to either side.
    const double backX = -u.x * s, backY = -u.y * s;
    const auto wing = [&](double angle)
    {
        const double c = std::cos(angle), sn = std::sin(angle);
        return position2df{static_cast<f32>(tip.X + backX * c - backY * sn),
                           static_cast<f32>(tip.Y + backX * sn + backY * c)};
    };
    constexpr double sixth = std::numbers::pi / 6;
    head.outline.push_back(wing(sixth));
    head.outline.push_back(tip);
    head.outline.push_back(wing(-sixth));
    // The notch lies on the axis at 0.6 of the size, (94,0) in that example, and has to come
    // between the second wing and the closing point.
    if (kind == 3)
        head.outline.push_back({static_cast<f32>(tip.X - u.x * 0.6 * s), static_cast<f32>(tip.Y - u.y * 0.6 * s)});
    if (kind == 1)
        return head;
    // Repeating the first wing closes the outline; the open kind has already returned with three
    // points.
    head.outline.push_back(head.outline[0]);
    // The line stops half an arrowhead before the tip: a wide line would
    // show past a closed arrowhead's point.
    head.shortened = true;
    head.shortenedEnd = {roundHalfUp(tip.X - u.x * s * 0.5), roundHalfUp(tip.Y - u.y * s * 0.5)};
    return head;
}

bool pointNearSegment(f32 x, f32 y, const position2df& a, const position2df& b)
{
    const double dx = static_cast<double>(b.X) - a.X, dy = static_cast<double>(b.Y) - a.Y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0;
    // Clamping makes the nearest point an end of the segment when the projection falls outside it:
    // for (0,0)-(10,0) and the point (13,0), t becomes 1 and the distance 3. A segment without
    // length keeps t at 0 and measures to a.
    if (lengthSquared > 0)
        t = std::clamp(((x - a.X) * dx + (y - a.Y) * dy) / lengthSquared, 0.0, 1.0);
    const double px = a.X + t * dx - x, py = a.Y + t * dy - y;
    return std::sqrt(px * px + py * py) < 4.0;
}
} // namespace linegeometry
