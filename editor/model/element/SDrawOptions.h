#pragma once

#include "core/kemTypes.h"

// Passed down the drawing of one page.
struct SDrawOptions
{
    // The draw layer being painted; the page paints its registered layers in
    // order and every element paints itself only on its own layer.
    kem::s32 layer = 0;
    // Also paint elements whose layer is below `layer`.
    bool includeLowerLayers = false;
    // The text element draws whitespace marks; the page-element base ignores it.
    bool showWhitespaceMarks = false;
};
