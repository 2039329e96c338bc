#include "dialogs/BreakPointWidth.h"

#include "core/kemParseFloat.h"
#include "core/kemUtf.h"

#include <algorithm>
#include <cmath>

std::optional<int> readBreakPointWidth(const kem::core::stringw& typed)
{
    kem::core::stringc narrow = kem::core::wideToUtf8(typed);
    narrow.trim(" \t\n\r");
    kem::f32 value = 0;
    const char* end = kem::core::parseFloat(narrow.c_str(), value);
    // A sign, a point or an exponent alone is no number.
    if (!end || std::none_of(narrow.c_str(), end, [](char c) { return c >= '0' && c <= '9'; }) || std::isnan(value))
        return std::nullopt;
    return static_cast<int>(std::clamp(value, 100.0f, 8000.0f));
}
