#pragma once

#include "core/text/kemParseFloat.h"

#include <algorithm>
#include <string>

// A line height the user typed: read as a number from its start (text that
// is none reads 0), then held between 0.001 and 8.
inline float parseCustomLineHeight(const std::string& utf8)
{
    float value = 0;
    kem::core::parseFloat(utf8.c_str(), value);
    if (!(value >= 0.001f))
        return 0.001f;
    return std::min(value, 8.0f);
}
