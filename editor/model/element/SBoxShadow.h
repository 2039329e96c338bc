#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

// The box shadow of a page element, read and replaced whole. The numbers have
// 8-bit ranges (offsets and spread signed, blur unsigned) because that is how
// they are stored; clamped() brings any values into them.
struct SBoxShadow
{
    static constexpr kem::s32 MinOffset = -128;
    static constexpr kem::s32 MaxOffset = 127;
    static constexpr kem::s32 MaxBlur = 255;

    bool enabled = false;
    // ARGB.
    kem::u32 color = 0;
    kem::s32 offsetX = 0;
    kem::s32 offsetY = 0;
    // Radius in pixels.
    kem::s32 blur = 0;
    kem::s32 spread = 0;

    // The same shadow with every number clamped (not wrapped) into its range.
    SBoxShadow clamped() const;
    // How far beyond its box the shadow may be drawn, whichever side its
    // offsets put it on; 0 when not enabled.
    kem::s32 reach() const;

    // "box-shadow: <x>px <y>px <blur>px <spread>px <colour>; ", the colour as
    // "#RRGGBB" or "rgba(...)" when not opaque; empty when not enabled.
    kem::core::stringc toCss() const;

    bool operator==(const SBoxShadow& other) const = default;
};
