#pragma once

#include "core/attributes/IAttribute.h"

namespace kem::io
{
// Text held either narrow or wide (IsStringW); the other form stays empty,
// except that setBinary always writes the narrow form. Once wide (setStringW)
// it never turns narrow again.
class CStringAttribute : public IAttribute
{
public:
    // Null texts give the empty text.
    CStringAttribute(const char* name, const char* value);
    CStringAttribute(const char* name, const char16_t* value);

    s32 getInt() const override;
    f32 getFloat() const override;
    // True for "true" in any ASCII letter case.
    bool getBool() const override;
    core::stringc getString() const override;
    core::stringw getStringW() const override;
    // Decodes the narrow form as hexadecimal bytes (see attributeText::bytesFromHex).
    void getBinary(void* outData, s32 maxLength) const override;

    // Numbers and narrow text keep the form in use.
    void setInt(s32 value) override;
    void setFloat(f32 value) override;
    void setString(const char* text) override;
    void setStringW(const char16_t* text) override;
    void setBinary(const void* data, s32 count) override;

    AttributeType getType() const override { return EAT_STRING; }
    const char16_t* getTypeName() const override { return u"string"; }

protected:
    // Starts narrow with the hexadecimal text of the bytes.
    CStringAttribute(const char* name, const void* data, s32 count);

private:
    bool IsStringW = false;
    core::stringc Value;
    core::stringw ValueW;
};

// Raw bytes kept as the lower-case hexadecimal text of a narrow string.
class CBinaryAttribute final : public CStringAttribute
{
public:
    CBinaryAttribute(const char* name, const void* data, s32 count) : CStringAttribute(name, data, count) {}

    AttributeType getType() const override { return EAT_BINARY; }
    const char16_t* getTypeName() const override { return u"binary"; }
};
} // namespace kem::io
