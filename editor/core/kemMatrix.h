#pragma once

#include "core/kemTypes.h"

namespace kem::core
{
// 4x4 matrix of floats stored row by row (M[12..14] hold the translation),
// with a hint that it is known to be the identity.
class matrix
{
public:
    matrix() { makeIdentity(); }
    matrix(const matrix& other) { *this = other; }
    matrix& operator=(const matrix& other)
    {
        if (this == &other)
            return *this;
        for (int i = 0; i < 16; ++i)
            M[i] = other.M[i];
        definitelyIdentityMatrix = other.definitelyIdentityMatrix;
        return *this;
    }

    void makeIdentity()
    {
        for (int i = 0; i < 16; ++i)
            M[i] = 0.0f;
        M[0] = M[5] = M[10] = M[15] = 1.0f;
        definitelyIdentityMatrix = true;
    }

    f32& operator[](u32 index)
    {
        definitelyIdentityMatrix = false;
        return M[index];
    }
    const f32& operator[](u32 index) const { return M[index]; }
    const f32* pointer() const { return M; }

    bool getDefinitelyIdentityMatrix() const { return definitelyIdentityMatrix; }
    void setDefinitelyIdentityMatrix(bool isDefinitelyIdentityMatrix)
    {
        definitelyIdentityMatrix = isDefinitelyIdentityMatrix;
    }

private:
    f32 M[16];
    bool definitelyIdentityMatrix = true;
};

class quaternion
{
public:
    quaternion() = default;
    quaternion(f32 x, f32 y, f32 z, f32 w) : X(x), Y(y), Z(z), W(w) {}
    // The rotation of a rotation matrix, normalised.
    explicit quaternion(const matrix& m);

    f32 X = 0.0f;
    f32 Y = 0.0f;
    f32 Z = 0.0f;
    f32 W = 1.0f;
};
} // namespace kem::core
