#pragma once

#include "core/kemTypes.h"

// Shared by every layout call of one pass over a page.
struct SLayoutOptions
{
    // 1 on the last pass of a relayout: elements keep their own size and
    // position and only lay out their children.
    kem::s32 finalPass = 0;
    // Set by an element whose result needs another pass (a text element whose
    // flow bounds changed); the page then repeats the pass.
    bool anotherPassNeeded = false;
    // Breakpoint overrides are not applied: the publisher lays pages out at
    // their base sizes and writes the overrides as media rules. False in the
    // editor views, where the renderer's target width selects them.
    bool ignoreBreakpoints = false;
};
