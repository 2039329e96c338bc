#pragma once

#include "core/kemTypes.h"

// Told how far the loading of a project file has come, and asked whether to
// go on (WebDocument::load). It is called on the loading thread between two
// reads, so a window of the caller's may handle its events there.
class ILoadProgress
{
public:
    virtual ~ILoadProgress() = default;

    // done of total bytes of the file are read: done grows from call to call
    // and equals total at the last call, once the elements are all read. It
    // stays 0 while the embedded files are extracted before them.
    // False stops the load, which then ends as ProjectFile::ELR_CANCELLED.
    virtual bool goOn(kem::s64 done, kem::s64 total) = 0;
};
