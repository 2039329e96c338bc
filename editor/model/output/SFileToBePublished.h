#pragma once

#include "core/text/kemString.h"

namespace kem::render
{
class WebImage;
} // namespace kem::render

// A file copied (or, for a runtime script, written from the program's
// resources) into the site at the end of the run.
struct SFileToBePublished
{
    // Path of the file to copy; for a runtime script the script's file name.
    kem::core::stringw sourcePath;
    // Image that can write the file itself when copying fails; not counted, may be null.
    kem::render::WebImage* owner = nullptr;
    // Target folder followed by relativePath.
    kem::core::stringw fullPath;
    // Below the target folder, '/' separators.
    kem::core::stringw relativePath;
    // One of the runtime scripts carried in the program's resources.
    bool builtIn = false;
    // A file a link names from outside the folders the run trusts: the run
    // asks the user before copying it.
    bool askBeforeCopying = false;
};
