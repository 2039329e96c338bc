#pragma once

#include "core/text/kemString.h"
#include "core/text/kemUtf16.h"

// Every high surrogate followed by a low one and no low surrogate alone: what
// a conversion to UTF-16 must hand back whatever bytes it was given.
inline bool isWellFormedUtf16(const kem::core::stringw& text)
{
    for (kem::u32 i = 0; i < text.size(); ++i)
    {
        const char16_t unit = text[i];
        if (kem::core::isHighSurrogate(unit))
        {
            if (i + 1 >= text.size() || !kem::core::isLowSurrogate(text[i + 1]))
                return false;
            ++i;
        }
        else if (kem::core::isLowSurrogate(unit))
            return false;
    }
    return true;
}
