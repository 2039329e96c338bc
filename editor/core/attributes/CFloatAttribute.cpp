/*
 * Supplies the float's two less direct conversions: truncation for reading an int, and parsing for
 * taking text.
 */
#include "core/attributes/CFloatAttribute.h"

#include "core/PixelRounding.h"
#include "core/text/kemParseFloat.h"

namespace kem::io
{
s32 CFloatAttribute::getInt() const
{
    return core::truncateToInt(Value);
}

void CFloatAttribute::setString(const char* text)
{
    f32 value = 0.0f;
    core::parseFloat(text, value);
    Value = value;
}
} // namespace kem::io
