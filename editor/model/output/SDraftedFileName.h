#pragma once

#include "core/kemString.h"

namespace kem::render
{
class WebImage;
} // namespace kem::render

// A name a draft publisher gave a file its page needs (see
// WebSitePublisher::isDrafting), asked of the run again when the draft is
// handed over: the run's answer depends on the pages before, and the draft
// holds the page only when both answers are the same.
struct SDraftedFileName
{
    enum class EAsked
    {
        File,        // addFileToBePublished (sourcePath, owner, builtIn)
        LinkedFile,  // addLinkedFileToBePublished (sourcePath)
        Image,       // publishImage (owner)
        RuntimeScript // addRuntimeScript (sourcePath)
    };
    EAsked asked = EAsked::File;
    kem::core::stringw sourcePath;
    // Not counted: the page's element holds it while the run lasts.
    kem::render::WebImage* owner = nullptr;
    bool builtIn = false;
    kem::core::stringw answer;
};
