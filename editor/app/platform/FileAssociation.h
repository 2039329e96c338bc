#pragma once

#include "core/text/kemString.h"

// The per-user association of project files with the program, as Linux
// desktops associate files: a shared-mime-info package that names the type
// ("*.qfdd", and the project file's first four bytes) and a desktop entry
// that opens such files with the program, both in the user's XDG data folder
// ($XDG_DATA_HOME, or ~/.local/share).
namespace kem::app
{
inline constexpr const char* projectMimeType = "application/x-quillfold-project";

// Writes "mime/packages/quillfold.xml" and "applications/quillfold.desktop"
// below the data folder, each only when nothing is there by that name: a file
// the user changed stays as it is, and the user's choice of default program
// is never touched. After a file was written, update-mime-database or
// update-desktop-database runs on its folder when the system has the program
// (found through PATH; waited for, its output dropped). The desktop entry
// starts programPath, or the running program when it is empty. True when both
// files are in place afterwards; a failure only leaves the association
// missing.
bool writeFileAssociation(const core::stringw& programPath = core::stringw());
} // namespace kem::app
