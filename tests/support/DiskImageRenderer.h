#pragma once

#include "core/files/FileHelpers.h"
#include "support/MemoryImage.h"
#include "support/RecordingRenderer.h"

namespace kem::test
{
// A renderer that takes any file on disk for a 1 x 1 picture, so that files
// a project brings along (embedded images) are found once they are written.
class DiskImageRenderer : public RecordingRenderer
{
public:
    kem::render::WebImage* loadImageFile(const kem::core::stringw& path, bool) override
    {
        if (!kem::core::fileExists(path))
            return nullptr;
        auto* image = new MemoryImage(1, 1, false, false);
        image->fileName = path;
        return image;
    }
    // Any bytes are such a picture too, so that files are found while they
    // are still being copied out of a project.
    kem::render::WebImage* loadImageAhead(const kem::core::stringw& path, kem::io::IReadFile&) override
    {
        auto* image = new MemoryImage(1, 1, false, false);
        image->fileName = path;
        return image;
    }
};
} // namespace kem::test
