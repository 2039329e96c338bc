#pragma once

#include "core/attributes/IAttribute.h"

namespace kem::io
{
// A float; its text has six decimals and never an exponent ("%0.6f").
class CFloatAttribute final : public IAttribute
{
public:
    CFloatAttribute(const char* name, f32 value) : IAttribute(name), Value(value) {}

    s32 getInt() const override;
    f32 getFloat() const override { return Value; }
    // A NaN is not 0, so it reads as true.
    bool getBool() const override { return Value != 0.0f; }
    core::stringw getStringW() const override { return core::stringw(static_cast<double>(Value)); }
    core::stringc getString() const override { return core::stringc(static_cast<double>(Value)); }

    void setInt(s32 value) override { Value = static_cast<f32>(value); }
    void setFloat(f32 value) override { Value = value; }
    // Text without a number gives 0.
    void setString(const char* text) override;

    AttributeType getType() const override { return EAT_FLOAT; }
    const char16_t* getTypeName() const override { return u"float"; }

private:
    f32 Value;
};
} // namespace kem::io
