#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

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
    // For a picture, its size when it was named: a writer that names a
    // picture may write its size too, and a picture that fails to decode on
    // an earlier page (a gallery reading it) has none afterwards.
    kem::s32 width = 0;
    kem::s32 height = 0;
};
