#pragma once

#include "core/attributes/IAttribute.h"

namespace kem::io
{
// A list of wide texts; its own text is empty and its numbers 0.
class CStringWArrayAttribute final : public IAttribute
{
public:
    CStringWArrayAttribute(const char* name, const core::array<core::stringw>& value) : IAttribute(name), Value(value)
    {
    }

    core::array<core::stringw> getStringArray() const override { return Value; }
    void setStringArray(const core::array<core::stringw>& value) override { Value = value; }

    AttributeType getType() const override { return EAT_STRINGWARRAY; }
    const char16_t* getTypeName() const override { return u"stringwarray"; }

private:
    core::array<core::stringw> Value;
};
} // namespace kem::io
