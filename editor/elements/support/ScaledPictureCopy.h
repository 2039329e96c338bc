#pragma once

#include "core/kemTypes.h"
#include "core/text/kemString.h"

namespace kem::render
{
class WebImage;
class WebRenderer;
} // namespace kem::render

// The name under which the renderer's cache keeps a copy of picture made
// for a box of w x h pixels: "<kind><w>x<h>f:<file>", kind being "#scaled_"
// for a stretched copy; a copy made another way names its own kind.
kem::core::stringw scaledCopyName(const char16_t* kind, kem::s32 w, kem::s32 h, const kem::render::WebImage& picture);

// The picture an element stretches into a box of w x h pixels: the picture
// itself, or for a big opaque picture shown much smaller a copy scaled once
// to the box and kept in the renderer's cache ("#scaled_<w>x<h>f:<file>").
// Scaling a big picture down on every paint is slow. Each element keeps one
// of these: a new size replaces its copy in the cache instead of adding one
// copy per size while the user drags.
class ScaledPictureCopy
{
public:
    // Not counted; picture when no copy is wanted or none can be made.
    kem::render::WebImage* pictureForBox(kem::render::WebRenderer& renderer, kem::render::WebImage* picture, kem::s32 w,
                                         kem::s32 h);

private:
    kem::core::stringw CopyName;
};
