#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"
#include "render/TextReach.h"

// A run's text as a layout measured it, with the advance of each UTF-16 unit
// in fractions of a pixel (0 for the second unit of a pair) and how far it
// reaches above and below the baseline. Counted, and left as it is once
// measured: the blocks of a layout show pieces of it instead of copies, and
// keep what they show when the run is measured anew before they are laid
// out again.
class MeasuredRunText : public kem::IReferenceCounted
{
public:
    kem::core::stringw text;
    kem::core::array<kem::f32> advances;
    kem::render::STextReach reach;
};
