#pragma once

#include "core/kemTypes.h"

namespace kem::render
{
class TextStyle;
} // namespace kem::render

// The text shadow as the text-shadow pane edits it: the text style's shadow
// colour followed by its shadow data, field by field.
struct STextShadow
{
    // ARGB, alpha in the top byte.
    kem::u32 colour = 0;
    bool enabled = false;
    // Pixels, 0 to 60.
    kem::u8 offsetX = 0;
    kem::u8 offsetY = 0;
    // Pixels, 0 to 25.
    kem::u8 blurRadius = 0;

    // The two values the text style keeps: [0] shadow colour, [1] shadow
    // data (byte 0 enabled, byte 1 offset x, byte 2 offset y, byte 3 blur).
    void toStylePair(kem::u32 (&pair)[2]) const;
    static STextShadow fromStyle(const kem::render::TextStyle& style);

    bool operator==(const STextShadow& other) const = default;
};
