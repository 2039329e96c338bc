#pragma once

#include "core/kemString.h"

// What code typed or pasted by the user becomes before it is stored, the same
// for every way code is entered (a "Code" row of the property window, the code
// dialog of a code element): curly and low double quotation marks become '"'
// and curly single ones the apostrophe, since in script, style and markup only
// the plain ones delimit anything; every other character is kept as entered.
kem::core::stringw codeAsEntered(kem::core::stringw text);
