/*
 * Answers text reads from whichever form is in use and converts numbers by way of that text.
 * getInt and getFloat parse what getString returns, setInt and setFloat print the number and pass
 * it to setString, and IsStringW selects the field. Binary data bypasses that choice and lives in
 * the narrow field as hexadecimal text.
 */
#include "core/attributes/CStringAttribute.h"

#include "core/attributes/kemAttributeText.h"
#include "core/text/kemParseFloat.h"

namespace kem::io
{
namespace
{
template <typename T> bool isTrueText(const T* text)
{
    static constexpr char True[] = "true";
    u32 i = 0;
    for (; True[i]; ++i)
    {
        // A text shorter than the word fails at its terminating zero, so nothing behind it is
        // read.
        if (core::stringc::lowerAscii(static_cast<char32_t>(text[i])) != static_cast<char32_t>(True[i]))
            return false;
    }
    // Rejects longer texts such as "trueish".
    return text[i] == 0;
}
} // namespace

CStringAttribute::CStringAttribute(const char* name, const char* value) : IAttribute(name), Value(value) {}

CStringAttribute::CStringAttribute(const char* name, const char16_t* value)
    : IAttribute(name), IsStringW(true), ValueW(value)
{
}

CStringAttribute::CStringAttribute(const char* name, const void* data, s32 count)
    : IAttribute(name), Value(attributeText::hexFromBytes(data, count))
{
}

s32 CStringAttribute::getInt() const
{
    // The temporary string lives until the end of the full expression, so its pointer stays valid
    // during the parse.
    return attributeText::parseDecimal(getString().c_str());
}

f32 CStringAttribute::getFloat() const
{
    f32 value = 0.0f;
    core::parseFloat(getString().c_str(), value);
    return value;
}

bool CStringAttribute::getBool() const
{
    return IsStringW ? isTrueText(ValueW.c_str()) : isTrueText(Value.c_str());
}

core::stringc CStringAttribute::getString() const
{
    return IsStringW ? core::stringc(ValueW) : Value;
}

core::stringw CStringAttribute::getStringW() const
{
    return IsStringW ? ValueW : core::stringw(Value);
}

void CStringAttribute::getBinary(void* outData, s32 maxLength) const
{
    // The narrow field itself: setBinary writes it even while the text is wide.
    attributeText::bytesFromHex(Value, outData, maxLength);
}

void CStringAttribute::setInt(s32 value)
{
    setString(core::stringc(value).c_str());
}

void CStringAttribute::setFloat(f32 value)
{
    setString(core::stringc(static_cast<double>(value)).c_str());
}

void CStringAttribute::setString(const char* text)
{
    if (IsStringW)
        ValueW = core::stringw(text);
    else
        Value = core::stringc(text);
}

void CStringAttribute::setStringW(const char16_t* text)
{
    IsStringW = true;
    ValueW = core::stringw(text);
    // Empties the narrow text so that getBinary does not decode what was stored before the switch.
    Value = core::stringc();
}

void CStringAttribute::setBinary(const void* data, s32 count)
{
    Value = attributeText::hexFromBytes(data, count);
}
} // namespace kem::io
