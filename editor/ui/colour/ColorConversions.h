#pragma once

#include "core/kemGeometry.h"
#include "core/kemTypes.h"

#include <wx/string.h>

class wxColour;

// The colour arithmetic of the colour widgets. Components are floats nominally
// 0 to 1; a component becomes a byte as component x 255 truncated, of which
// the low 8 bits count (so every byte survives the round trip through a
// component); a byte becomes a component as byte / 255.

// Hue, saturation and lightness, each 0 to 1.
struct SHsl
{
    kem::f32 h = 0;
    kem::f32 s = 0;
    kem::f32 l = 0;
};

kem::u8 componentToByte(kem::f32 component);
kem::f32 byteToComponent(kem::u32 byte);

// Alpha in bits 24 to 31, then red, green and blue.
kem::u32 colorfToArgb(const kem::core::colorf& color);
kem::core::colorf argbToColorf(kem::u32 argb);

// Alpha is ignored. A grey (all three within 1e-6) gives hue 0.8 and
// saturation 0, so a grey shows the same hue wherever it comes from.
SHsl rgbToHsl(kem::u32 argb);
// Opaque; each channel truncated, not rounded.
kem::u32 hslToRgb(kem::f32 h, kem::f32 s, kem::f32 l);

// 0.3 red + 0.59 green + 0.11 blue on the bytes: 0 to 255. The widgets draw
// black on a colour of 127 or more and white below.
kem::f32 colorLuminance(kem::u32 argb);

// Upper-case hexadecimal, at least two digits: 10 gives 0A, 0 gives 00.
wxString formatHexByte(kem::u32 value);
// RRGGBB without "#"; alpha is not written.
wxString formatHexColor(const wxColour& color);
