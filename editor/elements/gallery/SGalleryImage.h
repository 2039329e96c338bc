#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/kemGeometry.h"
#include "core/text/kemString.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

// One picture of an image gallery: what the user chose, the loaded picture,
// and where the last layout put its thumbnail and caption.
struct SGalleryImage
{
    // The path; a loaded picture's own file name replaces it.
    kem::core::stringw fileName;
    // Null when the file did not load.
    kem::RefPtr<kem::render::WebImage> image;
    kem::core::stringw text;
    kem::core::stringw altText;

    // Set by layout.
    kem::s32 naturalWidth = 0;
    kem::s32 naturalHeight = 0;
    kem::s32 thumbnailWidth = 0;
    kem::s32 thumbnailHeight = 0;
    kem::core::recti cellRect;
    kem::core::recti imageRect;
    kem::core::array<kem::render::SWrappedTextLine> captionLines;
    kem::s32 captionHeight = 0;
    kem::s32 row = 0;
};
