#pragma once

#include "core/text/kemString.h"

namespace kem::app
{
// Whether path is folder itself or lies below it. Both are made absolute
// (against the current folder), their links that exist resolved and their
// "." and ".." steps taken, and are then compared a whole path component at
// a time, letter case counting as file names do: "/data/templates2" is not
// in "/data/templates". A path that has no system form is in no folder.
bool isPathInFolder(const core::stringw& path, const core::stringw& folder);
} // namespace kem::app
