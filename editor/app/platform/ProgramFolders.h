#pragma once

#include "core/text/kemString.h"

namespace kem::app
{
// The folder of the template projects shipped with the program, as the main
// window and the new-site dialog both use it: the program's data folder
// "templates".
kem::core::stringw templatesFolder();

// The user's own templates: "templates" in the per-user data folder, for an
// installed program whose templates folder the user cannot write. Not made
// here; empty when the per-user data folder is unknown.
kem::core::stringw userTemplatesFolder();

// Where Save As Template puts a template: programFolder when a file can be
// made in it, else the user's templates folder, made (mode 0700) when
// missing. Empty when neither can take one.
kem::core::stringw templatesFolderToSaveIn(const kem::core::stringw& programFolder);
} // namespace kem::app
