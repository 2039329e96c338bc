#pragma once

#include "core/IReferenceCounted.h"
#include "core/text/kemString.h"
#include "render/WebImage.h"

// One picture of a slide show.
struct SSlideShowImage
{
    // The path; a loaded picture's own file name replaces it.
    kem::core::stringw fileName;
    // The address a click on the picture opens, while links are on.
    kem::core::stringw link;
    // Null when the file did not load.
    kem::RefPtr<kem::render::WebImage> image;
};
