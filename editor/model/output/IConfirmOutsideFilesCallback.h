#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"

// Asked once per run, before anything is copied, about the files the project
// links as "published with the site" that lie outside the project's folder
// and the folders the user chose: a project from elsewhere must not publish
// the user's private files unasked. The main window shows the list; tests
// use a fake.
class IConfirmOutsideFilesCallback
{
public:
    virtual ~IConfirmOutsideFilesCallback() = default;

    // True to copy all of sourcePaths into the site, false to leave them out.
    virtual bool confirmOutsideFiles(const kem::core::array<kem::core::stringw>& sourcePaths) = 0;
};
