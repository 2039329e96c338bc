/*
 * Gives attribute tests a common set of samples and the means to compare them. makeEveryType
 * builds the attributes from fixed values, some taken from the constants and the translation
 * helper here, while the text helpers turn library strings into standard ones. Everything is
 * inline, so several test sources can include it.
 */
#pragma once

#include "core/attributes/CBoolAttribute.h"
#include "core/attributes/CEnumAttribute.h"
#include "core/attributes/CFloatAttribute.h"
#include "core/attributes/CIntAttribute.h"
#include "core/attributes/CNumbersAttribute.h"
#include "core/attributes/CStringAttribute.h"
#include "core/attributes/CStringWArrayAttribute.h"
#include "core/attributes/CUserPointerAttribute.h"
#include "core/attributes/IAttributes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace attributetest
{
using namespace kem;
using namespace kem::core;
using namespace kem::io;

// The list is handed over without a count; the null entry marks its end.
inline const char16_t* const SideLiterals[] = {u"left", u"right", nullptr};
// A made-up address with no object behind it, to be compared but never dereferenced. Where
// pointers have 32 bits, only 0x9abcdef0 remains.
inline void* const SomePointer = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x123456789abcdef0ull));

inline std::string text(const stringc& s)
{
    // Passing the size keeps zero characters inside the string, which the pointer alone would cut
    // off.
    return std::string(s.c_str(), s.size());
}

inline std::u16string text(const stringw& s)
{
    return std::u16string(s.c_str(), s.size());
}

// Widens char by char without decoding, so it is right for ASCII only.
inline std::u16string widened(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// count copies of one number text joined the way number lists print.
inline std::string repeated(const std::string& value, int count)
{
    // The value "0" with a count of 3 gives "0, 0, 0"; a count of zero gives an empty string.
    std::string joined;
    for (int i = 0; i < count; ++i)
        joined += (i ? ", " : "") + value;
    return joined;
}

inline matrix translation(f32 x, f32 y, f32 z)
{
    // Only the three shift elements are set; the others stay as the default constructor leaves
    // them.
    matrix m;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

struct TypeSample
{
    const char* label;
    RefPtr<IAttribute> attribute;
};

// One attribute of every type, in type-id order, each holding the sample
// value the conversion tables expect.
inline std::vector<TypeSample> makeEveryType()
{
    array<stringw> strings;
    strings.push_back(u"a");
    strings.push_back(u"b");
    array<f32> floats;
    floats.push_back(0.5f);
    floats.push_back(-1.25f);
    array<s32> ints;
    ints.push_back(-3);
    ints.push_back(9);
    const u8 bytes[] = {0xDE, 0xAD};

    std::vector<TypeSample> all;
    auto add = [&all](const char* label, IAttribute* attribute) {
        // adopt takes over the reference that comes with new, so nothing here has to drop the
        // attribute.
        all.push_back({label, RefPtr<IAttribute>::adopt(attribute)});
    };
    add("int", new CIntAttribute("int", -7));
    add("float", new CFloatAttribute("float", 2.5f));
    add("string", new CStringAttribute("string", "42"));
    add("bool", new CBoolAttribute("bool", false));
    // Given as "Right" although the literal is "right", so the sample differs from its list in
    // case.
    add("enum", new CEnumAttribute("enum", u"Right", SideLiterals));
    add("color", new CColorAttribute("color", 0x80FF0000u));
    add("colorf", new CColorfAttribute("colorf", colorf{0.5f, 0.25f, 0.0f, 1.0f}));
    add("vector3d", new CVector3DAttribute("vector3d", vector3df{1.5f, -2.0f, 3.0f}));
    add("position", new CPosition2DAttribute("position", position2di(3, 4)));
    add("rect", new CRectAttribute("rect", recti(1, 2, 3, 4)));
    add("matrix", new CMatrixAttribute("matrix", translation(5.0f, 6.0f, 7.0f)));
    add("quaternion", new CQuaternionAttribute("quaternion", quaternion(0.0f, 0.0f, 0.0f, 1.0f)));
    add("box3d", new CBBoxAttribute("box3d", box3df{{-1.0f, -2.0f, -3.0f}, {4.0f, 5.0f, 6.0f}}));
    add("plane", new CPlaneAttribute("plane", plane3df{{0.0f, 0.0f, 1.0f}, -2.0f}));
    add("triangle", new CTriangleAttribute("triangle", triangle3df{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    add("line2d", new CLine2dAttribute("line2d", line2df{{1, 2}, {3, 4}}));
    add("line3d", new CLine3dAttribute("line3d", line3df{{1, 2, 3}, {4, 5, 6}}));
    add("stringwarray", new CStringWArrayAttribute("stringwarray", strings));
    add("floatlist", new CNumbersAttribute("floatlist", floats));
    add("intlist", new CNumbersAttribute("intlist", ints));
    add("binary", new CBinaryAttribute("binary", bytes, 2));
    add("userPointer", new CUserPointerAttribute("userPointer", SomePointer));
    return all;
}

inline bool isNumberList(const IAttribute& attribute)
{
    const AttributeType t = attribute.getType();
    // The range relies on the order of the type ids: a type inserted between EAT_COLOR and
    // EAT_LINE3D would count as a number list. The two array types are named separately.
    return (t >= EAT_COLOR && t <= EAT_LINE3D) || t == EAT_FLOATARRAY || t == EAT_INTARRAY;
}
} // namespace attributetest
