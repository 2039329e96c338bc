#pragma once

#include "core/text/kemString.h"

// Asked by the publisher before it replaces a file that already exists. The
// main window implements it with the "Overwrite file?" question; tests use a
// fake. The remembered answers (Yes to All, Cancel) belong to the
// implementation and are cleared by it before each run.
class IAskUserForOverwriteFileCallback
{
public:
    virtual ~IAskUserForOverwriteFileCallback() = default;

    // True to replace the file at fullPath, false to leave it and skip it.
    virtual bool askOverwriteFile(const kem::core::stringw& fullPath) = 0;

    // True once the user chose Cancel in an earlier question of this run:
    // the publisher then opens no further files.
    virtual bool wasCancelled() = 0;
};
