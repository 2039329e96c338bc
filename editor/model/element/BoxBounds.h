#pragma once

#include "core/kemTypes.h"

#include <algorithm>

// The range of an element's position and size, in pixels or percent, as the
// program takes them from outside (the property window, a project file, the
// clipboard, a breakpoint's values). A million pixels is far beyond any page,
// yet sums of such values over every level of nesting, and the borders and
// shadows added to them, stay well inside 32 bits.
namespace boxbounds
{
inline constexpr kem::s32 maxBoxLength = 1000000;
// A size of -1 means automatic.
inline constexpr kem::s32 automaticSize = -1;

// A position: -maxBoxLength to maxBoxLength.
inline kem::s32 clampPosition(kem::s32 value)
{
    return std::clamp(value, -maxBoxLength, maxBoxLength);
}

// A size: automatic stays; any other negative size is no box at all (0); at
// most maxBoxLength.
inline kem::s32 clampSize(kem::s32 value)
{
    return value == automaticSize ? value : std::clamp(value, 0, maxBoxLength);
}
// A length that is never automatic (a padding, a border's width, a
// minimum height): 0 to maxBoxLength.
inline kem::s32 clampLength(kem::s32 value)
{
    return std::clamp(value, 0, maxBoxLength);
}
} // namespace boxbounds
