#pragma once

// What a template's description file says. Templates are outside input: any
// bytes give a result.

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <string_view>

namespace templatelisting
{
// The priority of a template whose description gives none; a smaller number
// comes first.
inline constexpr kem::s32 defaultPriority = 9999999;

// A description file: "priority:" followed by a number read as atoi reads it
// (clamped to 32 bits), "displaytext:" followed by the label up to the first
// ';' after it, kept exactly. Each key counts at its first occurrence, with
// exact letter case, anywhere in the text; a zero byte ends the text.
struct SDescription
{
    bool hasPriority = false;
    kem::s32 priority = defaultPriority;
    bool hasLabel = false;
    // UTF-8 decoded; invalid bytes become U+FFFD.
    kem::core::stringw label;
};
SDescription parseDescription(std::string_view bytes);
} // namespace templatelisting
