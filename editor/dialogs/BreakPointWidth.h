#pragma once

#include "core/kemString.h"

#include <optional>

// A screen width typed for a breakpoint: blanks around it are dropped and the
// number at its start is read ("800px" is 800), clamped to 100..8000 and cut
// to whole pixels. Text that does not start with a number gives nothing.
std::optional<int> readBreakPointWidth(const kem::core::stringw& typed);
