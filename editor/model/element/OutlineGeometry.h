#pragma once

#include "core/containers/kemArray.h"
#include "core/kemGeometry.h"
#include "core/kemTypes.h"

// Geometry over polylines of float points (outline polygons are closed by
// repeating their first point): what connector lines and the editor ask of an
// element's outline.

// The point at fraction x total length along the polyline; the first point
// when no segment of positive length holds it (and (0, 0) for no points).
kem::core::position2df pointOnPolyline(const kem::core::array<kem::core::position2df>& polyline, kem::f32 fraction);

// The fraction of the total length at the polyline point nearest to (x, y);
// distance and point (either may be null) receive that point's distance and
// position. 0, outputs untouched, for fewer than two points or no length.
kem::f32 nearestPointOnPolyline(const kem::core::array<kem::core::position2df>& polyline, kem::f32 x, kem::f32 y,
                                kem::f32* distance, kem::core::position2df* point);

// Where the segment (x1, y1)-(x2, y2) meets an edge of the polygon nearest to
// (x1, y1), rounded half up to whole pixels; false when no edge meets it. An
// edge lying on the segment counts with its end that touches the segment's
// end, or else the middle of the four end points.
bool intersectSegmentWithPolygon(const kem::core::array<kem::core::position2df>& polygon, kem::f32 x1, kem::f32 y1,
                                 kem::f32 x2, kem::f32 y2, kem::core::position2di& point);
