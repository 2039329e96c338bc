/*
 * Converts colours between float components, packed ARGB, hue-saturation-lightness and hexadecimal
 * text. Packing goes through componentToByte and unpacking to components through byteToComponent,
 * so truncation and masking are settled in those two. As hslToRgb truncates, a trip through
 * rgbToHsl and back need not return the same bytes. Nothing here keeps state between calls.
 */
#include "ui/colour/ColorConversions.h"

#include <wx/colour.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr kem::f32 nearlyEqual = 1e-6f;

bool within(kem::f32 a, kem::f32 b)
{
    return std::fabs(a - b) <= nearlyEqual;
}

// One channel at position t on the colour wheel: it climbs from p to q over the first sixth, holds
// q up to one half, falls back to p by two thirds and rests there. t is wrapped once only, enough
// for a hue of 0 to 1 shifted a third either way.
kem::f32 hueChannel(kem::f32 p, kem::f32 q, kem::f32 t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0f / 6.0f)
        return p + (q - p) * 6.0f * t;
    if (t < 0.5f)
        return q;
    if (t < 2.0f / 3.0f)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}
} // namespace

kem::u8 componentToByte(kem::f32 component)
{
    const kem::f32 scaled = component * 255.0f;
    // Out of the int range (or NaN) the truncation would be undefined; no
    // widget makes such a component, so any byte will do.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f))
        return 0;
    // Components outside 0 to 1 wrap rather than clamp: 1.5 scales to 382.5, truncates to 382 and
    // leaves 126.
    return static_cast<kem::u8>(static_cast<kem::s32>(scaled) & 0xFF);
}

kem::f32 byteToComponent(kem::u32 byte)
{
    return static_cast<kem::f32>(byte & 0xFF) / 255.0f;
}

kem::u32 colorfToArgb(const kem::core::colorf& color)
{
    return static_cast<kem::u32>(componentToByte(color.a)) << 24 |
           static_cast<kem::u32>(componentToByte(color.r)) << 16 |
           static_cast<kem::u32>(componentToByte(color.g)) << 8 | componentToByte(color.b);
}

kem::core::colorf argbToColorf(kem::u32 argb)
{
    // The shifts leave higher bytes in place; byteToComponent masks them off.
    return kem::core::colorf{byteToComponent(argb >> 16), byteToComponent(argb >> 8), byteToComponent(argb),
                             byteToComponent(argb >> 24)};
}

SHsl rgbToHsl(kem::u32 argb)
{
    const kem::f32 r = byteToComponent(argb >> 16);
    const kem::f32 g = byteToComponent(argb >> 8);
    const kem::f32 b = byteToComponent(argb);
    const kem::f32 max = std::max({r, g, b});
    const kem::f32 min = std::min({r, g, b});
    SHsl hsl;
    hsl.l = (max + min) * 0.5f;
    if (within(max, min))
    {
        hsl.h = 0.8f;
        hsl.s = 0;
        return hsl;
    }
    const kem::f32 d = max - min;
    hsl.s = hsl.l > 0.5f ? d / (2.0f - max - min) : d / (max + min);
    // With red at the maximum and more blue than green the quotient is negative, so 6 turns it
    // round the wheel: magenta gives -1 + 6 = 5, hence hue 5 / 6.
    if (within(r, max))
        hsl.h = (g - b) / d + (b > g ? 6.0f : 0.0f);
    else if (within(g, max))
        hsl.h = (b - r) / d + 2.0f;
    else
        hsl.h = (r - g) / d + 4.0f;
    hsl.h /= 6.0f;
    return hsl;
}

kem::u32 hslToRgb(kem::f32 h, kem::f32 s, kem::f32 l)
{
    kem::f32 r = l;
    kem::f32 g = l;
    kem::f32 b = l;
    if (!within(s, 0))
    {
        // Hue 0, saturation 1 and lightness 0.5 give q = 1 and p = 0; red takes q, the others p:
        // 0xFFFF0000.
        const kem::f32 q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
        const kem::f32 p = 2.0f * l - q;
        r = hueChannel(p, q, h + 1.0f / 3.0f);
        g = hueChannel(p, q, h);
        b = hueChannel(p, q, h - 1.0f / 3.0f);
    }
    return 0xFF000000u | static_cast<kem::u32>(componentToByte(r)) << 16 |
           static_cast<kem::u32>(componentToByte(g)) << 8 | componentToByte(b);
}

kem::f32 colorLuminance(kem::u32 argb)
{
    return 0.3f * static_cast<kem::f32>((argb >> 16) & 0xFF) + 0.59f * static_cast<kem::f32>((argb >> 8) & 0xFF) +
           0.11f * static_cast<kem::f32>(argb & 0xFF);
}

wxString formatHexByte(kem::u32 value)
{
    wxString text = wxString::Format("%X", value);
    if (text.length() < 2)
        text.Prepend("0");
    return text;
}

wxString formatHexColor(const wxColour& color)
{
    return formatHexByte(color.Red()) + formatHexByte(color.Green()) + formatHexByte(color.Blue());
}
