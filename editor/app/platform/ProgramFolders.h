#pragma once

#include "core/kemString.h"

namespace kem::app
{
// The folder of the template projects, as the main window and the new-site
// dialog both use it: the program's data folder "templates".
kem::core::stringw templatesFolder();
} // namespace kem::app
