/*
 * Holds one s32 and answers the simple conversions in place by casts and comparison, while
 * truncating a float and parsing text are defined elsewhere.
 */
#pragma once

#include "core/attributes/IAttribute.h"

namespace kem::io
{
// A signed 32-bit number; its text is the plain decimal form.
class CIntAttribute final : public IAttribute
{
public:
    CIntAttribute(const char* name, s32 value) : IAttribute(name), Value(value) {}

    s32 getInt() const override { return Value; }
    // A float holds 24 bits exactly, so larger values may round: 16777217 reads as 16777216.
    f32 getFloat() const override { return static_cast<f32>(Value); }
    bool getBool() const override { return Value != 0; }
    core::stringw getStringW() const override { return core::stringw(Value); }
    core::stringc getString() const override { return core::stringc(Value); }

    void setInt(s32 value) override { Value = value; }
    void setFloat(f32 value) override;
    void setString(const char* text) override;

    AttributeType getType() const override { return EAT_INT; }
    const char16_t* getTypeName() const override { return u"int"; }

private:
    s32 Value;
};
} // namespace kem::io
