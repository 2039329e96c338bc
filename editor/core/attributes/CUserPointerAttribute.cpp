/*
 * Reads the pointer as a number and sets it from text; on a 64-bit platform getInt drops the upper
 * half, so its result cannot rebuild the pointer.
 */
#include "core/attributes/CUserPointerAttribute.h"

#include "core/attributes/kemAttributeText.h"

#include <cstdint>

namespace kem::io
{
s32 CUserPointerAttribute::getInt() const
{
    const auto bits = reinterpret_cast<std::uintptr_t>(Value);
    return static_cast<s32>(static_cast<u32>(bits & 0xFFFFFFFFu));
}

void CUserPointerAttribute::setString(const char* text)
{
    std::uintptr_t bits = 0;
    if (attributeText::parsePointerHex(text, bits))
        Value = reinterpret_cast<void*>(bits);
}
} // namespace kem::io
