#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"

#include <unordered_set>

// The font faces the system has, looked up without regard to case, and the
// face a CSS family list is shown in among them.
class InstalledFaceNames
{
public:
    explicit InstalledFaceNames(const kem::core::array<kem::core::stringw>& faces);

    // The faces the toolkit enumerates for the system encoding, collected on
    // the first call of the program run (faces installed later are not seen).
    static const InstalledFaceNames& system();

    bool contains(const kem::core::stringw& face) const;
    // As enumerated, unsorted.
    const kem::core::array<kem::core::stringw>& getFaces() const { return faces; }

    // The face a family list is drawn in, as the canvas and Chromium draw
    // it (render/wx/platform/BrowserFontFamilies.h), these faces counting as
    // installed.
    kem::core::stringw faceForFamilies(const kem::core::stringw& familyList) const;

private:
    kem::core::array<kem::core::stringw> faces;
    std::unordered_set<std::u16string> lowerCaseFaces;
};
