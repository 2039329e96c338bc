#pragma once

#include "core/text/kemString.h"

#include <functional>
#include <string>
#include <string_view>

namespace kem::render
{
// How Chromium on Linux picks the face for a name of a CSS family list: a
// name counts only when fontconfig gives that family itself or a face it
// binds to the name as a replacement of the same metrics (Liberation Serif
// for Times New Roman); its best guess in another family (DejaVu Serif for
// Georgia) does not count, the browser goes on to the list's next name. The
// generic families stand for the browser's own default faces.

// Whether fontconfig offers the family under that name, as the browser
// accepts it; asked once per name in a run. GUI thread only.
bool isFamilyOfferedByFontconfig(const std::string& family);

// The face the browser draws a generic family (serif, sans-serif,
// monospace, cursive, fantasy; any case) in by default; empty for any other
// name.
std::string browserFaceForGenericFamily(std::string_view family);

// The face the browser falls back to when no name of the list counts.
inline constexpr const char* browserStandardFace = "Times New Roman";

// The face Chromium draws a CSS family list in: "Arial" (the program's
// default family) for an empty list; else the first name (blanks and quotes
// trimmed) that installed answers for (the faces the caller knows) or that
// fontconfig offers, a generic family standing for the browser's face for
// it; else the browser's standard face.
kem::core::stringw browserFaceForFamilyList(const kem::core::stringw& list,
                                            const std::function<bool(const kem::core::stringw&)>& installed);
} // namespace kem::render
