/*
 * Measures along polylines and finds where a segment meets the edges of a polygon. pointOnPolyline
 * turns a fraction of the length into a point and nearestPointOnPolyline turns a point into a
 * fraction; both walk the segments from the first point and add up the same segment lengths, so
 * the result of one suits the other. The polygon test tries the edges in turn and keeps the hit
 * nearest to the segment's start. Nothing here closes an outline, so its first point must already
 * be repeated at the end.
 */
#include "model/element/OutlineGeometry.h"

#include "core/PixelRounding.h"

#include <cmath>

using kem::f32;
using kem::u32;
using kem::core::array;
using kem::core::position2df;
using kem::core::position2di;
using kem::core::roundToInt;

namespace
{
f32 segmentLength(const position2df& a, const position2df& b)
{
    const f32 dx = b.X - a.X;
    const f32 dy = b.Y - a.Y;
    return std::sqrt(dx * dx + dy * dy);
}

f32 totalLength(const array<position2df>& polyline)
{
    f32 length = 0;
    for (u32 i = 1; i < polyline.size(); ++i)
        length += segmentLength(polyline[i - 1], polyline[i]);
    return length;
}

// The tolerance is absolute. Above 16 neighbouring floats lie farther apart than this, so there
// only equal values pass.
bool near(f32 a, f32 b)
{
    return std::fabs(a - b) <= 1e-6f;
}

bool samePoint(const position2df& a, f32 x, f32 y)
{
    return near(a.X, x) && near(a.Y, y);
}
} // namespace

position2df pointOnPolyline(const array<position2df>& polyline, f32 fraction)
{
    if (polyline.empty())
        return position2df();
    const f32 target = fraction * totalLength(polyline);
    f32 walked = 0;
    for (u32 i = 1; i < polyline.size(); ++i)
    {
        const position2df& start = polyline[i - 1];
        const f32 length = segmentLength(start, polyline[i]);
        // For (0,0), (10,0), (10,10) and fraction 0.75 the target is 15 of 20: the first segment
        // covers 0 to 10, the second holds it with 5 left to walk, giving (10,5). Segments without
        // length are passed over, as they have no direction to walk in.
        if (length > 0 && target >= walked && target <= walked + length)
        {
            f32 dx = polyline[i].X - start.X;
            f32 dy = polyline[i].Y - start.Y;
            const f32 squared = dx * dx + dy * dy;
            if (std::fabs(squared) > 1e-6f)
            {
                const f32 norm = std::sqrt(squared);
                dx /= norm;
                dy /= norm;
            }
            const f32 along = target - walked;
            return position2df(start.X + dx * along, start.Y + dy * along);
        }
        walked += length;
    }
    return polyline[0];
}

f32 nearestPointOnPolyline(const array<position2df>& polyline, f32 x, f32 y, f32* distance, position2df* point)
{
    const f32 total = totalLength(polyline);
    if (polyline.size() < 2 || total <= 0)
        return 0;
    f32 best = 1e9f;
    f32 bestAlong = 0;
    position2df bestPoint;
    f32 walked = 0;
    for (u32 i = 1; i < polyline.size(); ++i)
    {
        const position2df& p = polyline[i - 1];
        const position2df& q = polyline[i];
        const f32 length = segmentLength(p, q);
        // Stays the segment's start when the segment has no length or the projection falls before
        // it.
        position2df candidate = p;
        f32 along = 0;
        if (length > 0)
        {
            const f32 ux = (q.X - p.X) / length;
            const f32 uy = (q.Y - p.Y) / length;
            // Length of the projection onto the segment, in the units of the points because (ux,
            // uy) has length 1. For (0,0)-(10,0) and the point (4,3) it is 4, so the candidate is
            // (4,0) at distance 3.
            const f32 t = ux * (x - p.X) + uy * (y - p.Y);
            if (t >= length)
            {
                candidate = q;
                along = length;
            }
            else if (t > 0)
            {
                candidate = position2df(p.X + ux * t, p.Y + uy * t);
                along = t;
            }
        }
        const f32 d = std::sqrt((candidate.X - x) * (candidate.X - x) + (candidate.Y - y) * (candidate.Y - y));
        // Strictly less, so on a tie the earlier segment keeps its place.
        if (d < best)
        {
            best = d;
            bestAlong = walked + along;
            bestPoint = candidate;
        }
        walked += length;
    }
    if (distance)
        *distance = best;
    if (point)
        *point = bestPoint;
    return bestAlong / total;
}

bool intersectSegmentWithPolygon(const array<position2df>& polygon, f32 x1, f32 y1, f32 x2, f32 y2, position2di& point)
{
    if (polygon.size() < 2)
        return false;
    const f32 dx = x2 - x1;
    const f32 dy = y2 - y1;
    f32 best = 1e10f;
    position2df found;
    bool any = false;
    for (u32 i = 1; i < polygon.size(); ++i)
    {
        const position2df& p = polygon[i - 1];
        const position2df& q = polygon[i];
        const f32 ex = q.X - p.X;
        const f32 ey = q.Y - p.Y;
        // Cross product of the edge and the segment direction; near 0 they are parallel and the
        // division below would have no usable divisor.
        const f32 den = ex * dy - ey * dx;
        position2df candidate;
        if (std::fabs(den) > 1e-6f)
        {
            // P + s e = S + t d
            const f32 wx = x1 - p.X;
            const f32 wy = y1 - p.Y;
            // Edge (10,0)-(10,20) and segment (0,5)-(20,5): den is -400, s = -100 / -400 = 0.25
            // and t = -200 / -400 = 0.5, so they meet at (10,5). Both must lie in 0 to 1, or the
            // lines meet outside the edge or the segment.
            const f32 s = (wx * dy - wy * dx) / den;
            const f32 t = (wx * ey - wy * ex) / den;
            if (s < 0 || s > 1 || t < 0 || t > 1)
                continue;
            candidate = position2df(p.X + s * ex, p.Y + s * ey);
        }
        else
        {
            // Parallel: only an edge on the segment's line counts.
            const f32 crossStart = ex * (y1 - p.Y) - ey * (x1 - p.X);
            const f32 crossEnd = ex * (y2 - p.Y) - ey * (x2 - p.X);
            if (std::fabs(crossStart) > 1e-6f || std::fabs(crossEnd) > 1e-6f)
                continue;
            if (samePoint(p, x1, y1) || samePoint(p, x2, y2))
                candidate = p;
            else if (samePoint(q, x2, y2))
                candidate = q;
            else
                candidate = position2df((p.X + q.X + x1 + x2) / 4, (p.Y + q.Y + y1 + y2) / 4);
        }
        const f32 d = std::sqrt((candidate.X - x1) * (candidate.X - x1) + (candidate.Y - y1) * (candidate.Y - y1));
        if (d < best)
        {
            best = d;
            found = candidate;
            any = true;
        }
    }
    if (!any)
        return false;
    // Rounded only now, so that the hits were compared at full precision; on false the caller's
    // point is left as it was.
    point = position2di(roundToInt(found.X), roundToInt(found.Y));
    return true;
}
