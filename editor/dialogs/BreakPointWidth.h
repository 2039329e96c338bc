#pragma once

#include "core/text/kemString.h"

// A screen width typed for a breakpoint: blanks around it are dropped and the
// number at its start is read ("800px" is 800), clamped to 100..8000 and cut
// to whole pixels. Nothing typed is refused: text that does not start with a
// number reads as 0 and so gives 100.
int readBreakPointWidth(const kem::core::stringw& typed);
