/*
 * Builds a unit quaternion from a rotation matrix: the diagonal selects one component to get by
 * square root, matching off-diagonal pairs give the other three, and the result is normalised.
 */
#include "core/kemMatrix.h"

#include <cmath>

namespace kem::core
{
quaternion::quaternion(const matrix& m)
{
    // For a rotation this is 4 * W * W; the identity gives 4, so scale 4 and W 1.
    const f32 diagonal = m[0] + m[5] + m[10] + 1.0f;
    if (diagonal > 0.0f)
    {
        const f32 scale = std::sqrt(diagonal) * 2.0f;
        X = (m[9] - m[6]) / scale;
        Y = (m[2] - m[8]) / scale;
        Z = (m[4] - m[1]) / scale;
        W = 0.25f * scale;
    }
    else if (m[0] > m[5] && m[0] > m[10])
    {
        // A half turn about X (diagonal 1, -1, -1) makes the sum 0, leaving no W to divide by;
        // here scale is 4 and X 1.
        const f32 scale = std::sqrt(1.0f + m[0] - m[5] - m[10]) * 2.0f;
        X = 0.25f * scale;
        Y = (m[4] + m[1]) / scale;
        Z = (m[8] + m[2]) / scale;
        W = (m[9] - m[6]) / scale;
    }
    else if (m[5] > m[10])
    {
        const f32 scale = std::sqrt(1.0f + m[5] - m[0] - m[10]) * 2.0f;
        X = (m[4] + m[1]) / scale;
        Y = 0.25f * scale;
        Z = (m[9] + m[6]) / scale;
        W = (m[2] - m[8]) / scale;
    }
    else
    {
        const f32 scale = std::sqrt(1.0f + m[10] - m[0] - m[5]) * 2.0f;
        X = (m[8] + m[2]) / scale;
        Y = (m[9] + m[6]) / scale;
        Z = 0.25f * scale;
        W = (m[4] - m[1]) / scale;
    }

    const f32 n = X * X + Y * Y + Z * Z + W * W;
    if (n != 1.0f)
    {
        const f32 inv = 1.0f / std::sqrt(n);
        X *= inv;
        Y *= inv;
        Z *= inv;
        W *= inv;
    }
}
} // namespace kem::core
