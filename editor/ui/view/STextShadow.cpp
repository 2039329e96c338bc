/*
 * Packs a text shadow into the style's two 32-bit values and unpacks it; both directions must keep
 * the same byte order.
 */
#include "ui/view/STextShadow.h"

#include "render/TextStyle.h"

using kem::u32;

void STextShadow::toStylePair(u32 (&pair)[2]) const
{
    pair[0] = colour;
    // Enabled, offsets 2 and 3, blur 4 give 0x04030201.
    pair[1] = (enabled ? 1u : 0u) | static_cast<u32>(offsetX) << 8 | static_cast<u32>(offsetY) << 16 |
              static_cast<u32>(blurRadius) << 24;
}

STextShadow STextShadow::fromStyle(const kem::render::TextStyle& style)
{
    const auto data = static_cast<u32>(style.shadowData);
    STextShadow shadow;
    shadow.colour = style.shadowColor;
    // Any nonzero low byte counts as enabled.
    shadow.enabled = (data & 0xff) != 0;
    shadow.offsetX = static_cast<kem::u8>(data >> 8);
    shadow.offsetY = static_cast<kem::u8>(data >> 16);
    shadow.blurRadius = static_cast<kem::u8>(data >> 24);
    return shadow;
}
