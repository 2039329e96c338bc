#pragma once

#include "core/attributes/IAttribute.h"

namespace kem::io
{
// A boolean; its text is "true" or "false", and only exactly "true" reads back
// as true.
class CBoolAttribute final : public IAttribute
{
public:
    CBoolAttribute(const char* name, bool value) : IAttribute(name), Value(value) {}

    s32 getInt() const override { return Value ? 1 : 0; }
    f32 getFloat() const override { return Value ? 1.0f : 0.0f; }
    bool getBool() const override { return Value; }
    core::stringw getStringW() const override { return core::stringw(Value ? u"true" : u"false"); }
    core::stringc getString() const override { return core::stringc(Value ? "true" : "false"); }

    void setInt(s32 value) override { Value = value != 0; }
    // A NaN is not 0, so it stores true.
    void setFloat(f32 value) override { Value = value != 0.0f; }
    void setBool(bool value) override { Value = value; }
    void setString(const char* text) override;

    AttributeType getType() const override { return EAT_BOOL; }
    const char16_t* getTypeName() const override { return u"bool"; }

private:
    bool Value;
};
} // namespace kem::io
