#include "dialogs/BreakPointWidth.h"

#include "core/text/kemParseFloat.h"
#include "core/text/kemUtf.h"

#include <algorithm>
#include <cmath>

int readBreakPointWidth(const kem::core::stringw& typed)
{
    kem::core::stringc narrow = kem::core::wideToUtf8(typed);
    narrow.trim(" \t\n\r");
    kem::f32 value = 0;
    kem::core::parseFloat(narrow.c_str(), value);
    // A NaN would survive the clamp and give no width at all.
    if (std::isnan(value))
        value = 0;
    return static_cast<int>(std::clamp(value, 100.0f, 8000.0f));
}
