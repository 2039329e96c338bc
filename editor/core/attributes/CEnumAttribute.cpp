#include "core/attributes/CEnumAttribute.h"

#include "core/PixelRounding.h"

namespace kem::io
{
namespace
{
// Built aside and then copied in: the caller's texts may be this attribute's
// own literals or value, which clearing first would free before they are read.
template <typename T> void copyLiterals(const T* const* literals, core::array<core::stringw>& out)
{
    core::array<core::stringw> copy;
    for (; *literals; ++literals)
        copy.push_back(core::stringw(*literals));
    out = copy;
}
} // namespace

CEnumAttribute::CEnumAttribute(const char* name, const char16_t* value, const char16_t* const* literals)
    : IAttribute(name)
{
    setEnum(value, literals);
}

CEnumAttribute::CEnumAttribute(const char* name, const char* value, const char* const* literals) : IAttribute(name)
{
    setEnum(value, literals);
}

CEnumAttribute::CEnumAttribute(const char* name, const char* value, const char16_t* const* literals) : IAttribute(name)
{
    setEnum(core::stringw(value).c_str(), literals);
}

s32 CEnumAttribute::getInt() const
{
    for (u32 i = 0; i < EnumLiterals.size(); ++i)
    {
        if (EnumLiterals[i].equalsIgnoreCase(Value))
            return static_cast<s32>(i);
    }
    return -1;
}

void CEnumAttribute::setInt(s32 index)
{
    if (index >= 0 && static_cast<u32>(index) < EnumLiterals.size())
        Value = EnumLiterals[static_cast<u32>(index)];
    else
        Value = core::stringw();
}

void CEnumAttribute::setFloat(f32 value)
{
    setInt(core::truncateToInt(value));
}

void CEnumAttribute::setEnum(const char16_t* enumValue, const char16_t* const* literals)
{
    core::stringw value(enumValue); // before the literals it may point into change
    if (literals)
        copyLiterals(literals, EnumLiterals);
    Value = value;
}

void CEnumAttribute::setEnum(const char* enumValue, const char* const* literals)
{
    core::stringw value(enumValue);
    if (literals)
        copyLiterals(literals, EnumLiterals);
    Value = value;
}
} // namespace kem::io
