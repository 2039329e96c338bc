#pragma once

#include "core/text/kemString.h"
#include "model/projectfile/ProjectFileFormat.h"

// The texts the main window shows about the open project: its title and
// what went wrong when a project file was loaded.
namespace kem::app
{
// The main window's title: the project's file path after the short program
// name, or the unsaved-website text when it has none; "*" at the end while
// it has changes that were not saved.
core::stringw documentTitle(const core::stringw& fileName, bool modified);

// The message for a load that did not succeed, naming the file and the
// reason: it could not be read, it is damaged or no project file, or it
// comes from a newer version. Empty for a load that succeeded or was
// cancelled.
core::stringw loadFailureMessage(const core::stringw& path, ProjectFile::ELoadResult result);

// The message for a damaged file that loaded in part: what could be read is
// open, and saving over the file would lose the rest.
core::stringw loadedDamagedMessage(const core::stringw& path);
} // namespace kem::app
