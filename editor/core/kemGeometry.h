/*
 * Plain value types for positions, sizes, rectangles and simple 3D shapes, with no checks on the
 * values put in. The 2D types are templates over the coordinate type, with aliases for s32 and,
 * for positions and rectangles, f32. A rect grows through addInternalPoint, which addInternalRect
 * calls for both corners of another rect.
 */
#pragma once

#include "core/kemTypes.h"

#include <cmath>

namespace kem::core
{
template <typename T> struct position2d
{
    T X = 0;
    T Y = 0;

    position2d() = default;
    position2d(T x, T y) : X(x), Y(y) {}

    bool operator==(const position2d& o) const { return X == o.X && Y == o.Y; }
    bool operator!=(const position2d& o) const { return !(*this == o); }
    // For s32 this is exact equality, as differences are whole numbers. For f32 the tolerance
    // matters only for small values: from 16 upwards neighbouring floats lie further apart than
    // 0.000001. A NaN coordinate equals nothing.
    bool equals(const position2d& o) const
    {
        // Subtracted as doubles: on int positions far apart the difference
        // would not fit the coordinate type.
        return std::fabs(static_cast<double>(X) - static_cast<double>(o.X)) <= 0.000001 &&
               std::fabs(static_cast<double>(Y) - static_cast<double>(o.Y)) <= 0.000001;
    }
};

using position2di = position2d<s32>;
using position2df = position2d<f32>;

template <typename T> struct dimension2d
{
    T Width = 0;
    T Height = 0;

    dimension2d() = default;
    dimension2d(T width, T height) : Width(width), Height(height) {}

    bool operator==(const dimension2d& o) const { return Width == o.Width && Height == o.Height; }
    bool operator!=(const dimension2d& o) const { return !(*this == o); }
};

using dimension2di = dimension2d<s32>;

// Upper-left (x1, y1) and lower-right (x2, y2) corners; borders belong to it.
template <typename T> struct rect
{
    T x1 = 0;
    T y1 = 0;
    T x2 = 0;
    T y2 = 0;

    rect() = default;
    rect(T ax1, T ay1, T ax2, T ay2) : x1(ax1), y1(ay1), x2(ax2), y2(ay2) {}

    // The distance between the borders, not a count of positions: from x1 = 0 to x2 = 10 it is 10,
    // though isPointInside accepts the eleven whole numbers 0 to 10.
    T getWidth() const { return x2 - x1; }
    T getHeight() const { return y2 - y1; }

    // Only ever enlarges. A default rect already contains the origin, so adding (5, 5) to it gives
    // (0, 0, 5, 5); to bound a set of points, start from the first one.
    void addInternalPoint(T x, T y)
    {
        if (x > x2)
            x2 = x;
        if (y > y2)
            y2 = y;
        if (x < x1)
            x1 = x;
        if (y < y1)
            y1 = y;
    }
    void addInternalRect(const rect& other)
    {
        addInternalPoint(other.x1, other.y1);
        addInternalPoint(other.x2, other.y2);
    }
    bool isPointInside(const position2d<T>& p) const { return x1 <= p.X && p.X <= x2 && y1 <= p.Y && p.Y <= y2; }

    bool operator==(const rect& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
    bool operator!=(const rect& o) const { return !(*this == o); }
};

using recti = rect<s32>;
using rectf = rect<f32>;

// Value records carried by attributes; all single precision.
struct colorf
{
    f32 r = 0, g = 0, b = 0, a = 1;
};

struct vector3df
{
    f32 X = 0, Y = 0, Z = 0;
};

struct box3df
{
    vector3df MinEdge{-1, -1, -1};
    vector3df MaxEdge{1, 1, 1};
};

struct plane3df
{
    vector3df Normal{0, 1, 0};
    f32 D = -0.0f;
};

struct triangle3df
{
    vector3df pointA, pointB, pointC;
};

struct line2df
{
    position2df start{0, 0};
    position2df end{1, 1};
};

struct line3df
{
    vector3df start{0, 0, 0};
    vector3df end{1, 1, 1};
};
} // namespace kem::core
