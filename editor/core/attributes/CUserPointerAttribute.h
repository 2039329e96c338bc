#pragma once

#include "core/attributes/IAttribute.h"

namespace kem::io
{
// An untyped pointer that is kept whole and never dereferenced. Its text
// forms are empty; text "0x" followed by hexadecimal digits sets it.
class CUserPointerAttribute final : public IAttribute
{
public:
    CUserPointerAttribute(const char* name, void* value) : IAttribute(name), Value(value) {}

    // The low 32 bits of the pointer.
    s32 getInt() const override;
    bool getBool() const override { return Value != nullptr; }
    void* getUserPointer() const override { return Value; }

    void setUserPointer(void* value) override { Value = value; }
    // Text that does not start with "0x" and a digit leaves the value alone.
    void setString(const char* text) override;

    AttributeType getType() const override { return EAT_USER_POINTER; }
    const char16_t* getTypeName() const override { return u"userPointer"; }

private:
    void* Value;
};
} // namespace kem::io
