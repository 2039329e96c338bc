#pragma once

#include "core/text/kemString.h"
#include "core/text/kemUtf.h"

#include <string>

// A text as UTF-8, the form published files and page scripts are compared in.
inline std::string utf8(const kem::core::stringw& text)
{
    return kem::core::wideToUtf8(text).c_str();
}
