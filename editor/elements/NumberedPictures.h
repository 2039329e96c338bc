#pragma once

#include "core/kemString.h"
#include "core/kemTypes.h"

#include <functional>
#include <string>

namespace kem::io
{
class IAttributes;
} // namespace kem::io

namespace kem::render
{
class WebImage;
} // namespace kem::render

struct SAttributeOptions;

// key followed by n: "ImageFile3".
std::string numberedKey(const char* key, kem::s32 n);

// A picture key found by readNumberedPictures.
struct SNumberedPicture
{
    kem::s32 number = 0;
    // The loaded picture's own file name, or the path as stored.
    kem::core::stringw fileName;
    // Not counted (a holder grabs it); null when the file did not load.
    kem::render::WebImage* image = nullptr;
};

// The pictures of a list stored as "ImageFile1", "ImageFile2", ...: each
// present, non-empty one is fetched from the application renderer (which may
// offer to reduce a very large one when the options allow it) and handed to
// found, in order. Gaps are allowed; the list ends after ten numbers in a row
// without a picture.
void readNumberedPictures(kem::io::IAttributes& in, const SAttributeOptions* options,
                          const std::function<void(const SNumberedPicture&)>& found);
