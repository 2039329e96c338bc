#pragma once

#include "core/kemString.h"

namespace kem::app
{
// The one place the program's data folders are found: beside the executable
// when it runs from a build tree (the folder exists there), else below the
// installation's share/quillfold. Absolute, without a trailing '/'.
kem::core::stringw programDataFolder(const char* name);

// The folder of the template projects, as the main window and the new-site
// dialog both use it.
kem::core::stringw templatesFolder();
} // namespace kem::app
