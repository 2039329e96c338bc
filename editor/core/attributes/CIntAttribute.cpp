/*
 * Stores a float in the int by truncation, and a text by parsing it as decimal.
 */
#include "core/attributes/CIntAttribute.h"

#include "core/PixelRounding.h"
#include "core/attributes/kemAttributeText.h"

namespace kem::io
{
void CIntAttribute::setFloat(f32 value)
{
    Value = core::truncateToInt(value);
}

void CIntAttribute::setString(const char* text)
{
    Value = attributeText::parseDecimal(text);
}
} // namespace kem::io
