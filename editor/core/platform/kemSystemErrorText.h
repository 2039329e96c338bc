#pragma once

#include "core/text/kemString.h"

namespace kem::platform
{
// What the system says an error number means ("File name too long"), in the
// user's language where the system has it; the number itself for one the
// system does not know.
core::stringw systemErrorText(int error);
} // namespace kem::platform
