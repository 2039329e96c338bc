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

    // Whether an element on drawLayer paints its own look in this pass.
    bool paintsLayer(kem::s32 drawLayer) const
    {
        return drawLayer == layer || (includeLowerLayers && drawLayer < layer);
    }
};
