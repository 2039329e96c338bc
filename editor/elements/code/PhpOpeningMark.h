#pragma once

#include "core/text/kemString.h"

// The marks around the author's PHP code, as PHP itself finds them.

// Whether the code, after leading white space, begins with an opening mark
// of its own: "<?php" followed by white space or the end, or "<?=", in any
// letter case. Such code is written as it is; another mark around it would
// be a syntax error.
bool beginsWithPhpOpeningMark(const kem::core::stringw& code);

// Whether code that carries its own marks is still inside PHP at its end:
// an opening mark follows its last "?>" (PHP files often leave the last one
// out). What follows in the page would otherwise be read as PHP.
bool endsInsidePhp(const kem::core::stringw& code);
