#pragma once

#include "core/attributes/IAttribute.h"

namespace kem::io
{
// A current literal text and the list of allowed literals. The text need not
// be one of them; its number is the index of the first literal equal to it
// ignoring ASCII letter case, -1 when there is none.
class CEnumAttribute final : public IAttribute
{
public:
    // literals: texts up to a null entry; null gives an empty list. A null
    // value gives the empty text.
    CEnumAttribute(const char* name, const char16_t* value, const char16_t* const* literals);
    CEnumAttribute(const char* name, const char* value, const char* const* literals);
    CEnumAttribute(const char* name, const char* value, const char16_t* const* literals);

    s32 getInt() const override;
    f32 getFloat() const override { return static_cast<f32>(getInt()); }
    // Any index but 0, -1 included, reads as true.
    bool getBool() const override { return getInt() != 0; }
    core::stringw getStringW() const override { return Value; }
    core::stringc getString() const override { return core::stringc(Value); }
    const char16_t* getEnum() const override { return Value.c_str(); }

    // Selects literal i; an index outside the list gives the empty text.
    void setInt(s32 index) override;
    void setFloat(f32 value) override;
    void setString(const char* text) override { Value = core::stringw(text); }
    void setEnum(const char16_t* enumValue, const char16_t* const* literals) override;
    // Widens the text and the literals, then acts as the wide form.
    void setEnum(const char* enumValue, const char* const* literals);

    const core::array<core::stringw>& getEnumLiterals() const { return EnumLiterals; }

    AttributeType getType() const override { return EAT_ENUM; }
    const char16_t* getTypeName() const override { return u"enum"; }

private:
    core::stringw Value;
    core::array<core::stringw> EnumLiterals;
};
} // namespace kem::io
