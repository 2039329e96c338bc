#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <optional>

namespace kem::io
{
class IAttributes;
} // namespace kem::io

// The numbered image lists of galleries and slide shows in an attribute set:
// entry n is "ImageFile<n>" with its "ImageText<n>" and "ImageAltText<n>".

// The largest entry number read from a name. Entry names come from project
// files and element writers; a bound keeps n + count and the text of the
// number inside 32 bits.
inline constexpr kem::s32 maxImageListEntry = 1000000;

// n of "ImageFile<n>" (decimal digits only; "ImageFile" alone is 0). None for
// another name, a number with other characters in it, or one above
// maxImageListEntry.
std::optional<kem::s32> imageListEntryNumber(const char* name);

// Swaps entry n (named by `name`) with its neighbour above (n - 1) or below
// (n + 1): the file names, and the texts and alternative texts where both
// entries have them. False, changing nothing, when there is no such
// neighbour or either file name is empty.
bool moveImageListEntry(kem::io::IAttributes& attributes, const char* name, bool down);

// Puts paths[k] into entry n + k for every k, n being the entry `name`
// names, adding the file names that are missing. False, changing nothing,
// when `name` names no entry.
bool setImageListFiles(kem::io::IAttributes& attributes, const char* name,
                       const kem::core::array<kem::core::stringw>& paths);
