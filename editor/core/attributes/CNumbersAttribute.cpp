/*
 * Stores a list of ints or floats and translates it to and from numbers, text, colours and
 * geometric records. Record setters pass their fields to setLeading, and record getters read
 * through floatAt and intAt, which turn missing entries into 0. IsFloat decides which of ValueF
 * and ValueI is filled, so code that indexes them directly must test it first. The subclasses fix
 * length and kind, fill the zeroed list in their constructors, and override conversions where the
 * plain leading values would mean something else.
 */
#include "core/attributes/CNumbersAttribute.h"

#include "core/PixelRounding.h"
#include "core/attributes/kemAttributeText.h"
#include "core/text/kemParseFloat.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kem::io
{
namespace
{
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Where a number of a list may start. A '.' counts only before a digit, so
// ".5" is a half while a lone '.' still separates.
bool startsNumber(const char* p)
{
    // p[1] is read only after a '.', so at the end of the text it is at worst the terminating
    // zero.
    return *p == '-' || isDigit(*p) || (*p == '.' && isDigit(p[1]));
}

// A float holds only 24 bits exactly, so int lists read plain whole numbers
// as decimals; that keeps every int list's own text reading back the same.
bool isWholeNumber(const char* begin, const char* end)
{
    if (begin < end && *begin == '-')
        ++begin;
    if (begin == end)
        return false;
    for (; begin < end; ++begin)
    {
        if (!isDigit(*begin))
            return false;
    }
    return true;
}

// Truncates instead of rounding and keeps the low eight bits: 0.5 gives 127.5 and so 127, while
// 2.0 gives 510 and wraps to 254.
u8 colorByte(f32 component)
{
    return static_cast<u8>(core::truncateToInt(component * 255.0f) & 0xFF);
}
} // namespace

// Fills the array of the chosen kind with Count zeroes, because the setters assign by index and
// never grow it. The other array stays empty.
CNumbersAttribute::CNumbersAttribute(const char* name, u32 count, bool isFloat)
    : IAttribute(name), Count(count), IsFloat(isFloat)
{
    if (IsFloat)
    {
        ValueF.reallocate(Count);
        for (u32 i = 0; i < Count; ++i)
            ValueF.push_back(0.0f);
    }
    else
    {
        ValueI.reallocate(Count);
        for (u32 i = 0; i < Count; ++i)
            ValueI.push_back(0);
    }
}

CNumbersAttribute::CNumbersAttribute(const char* name, const core::array<f32>& values)
    : CNumbersAttribute(name, values.size(), true)
{
    setFloatArray(values);
}

CNumbersAttribute::CNumbersAttribute(const char* name, const core::array<s32>& values)
    : CNumbersAttribute(name, values.size(), false)
{
    setIntArray(values);
}

// The range check lets the record getters run on a list of any length, even an empty one. An int
// beyond 2^24 may round here: 16777217 becomes 16777216.
f32 CNumbersAttribute::floatAt(u32 i) const
{
    if (i >= Count)
        return 0.0f;
    return IsFloat ? ValueF[i] : static_cast<f32>(ValueI[i]);
}

s32 CNumbersAttribute::intAt(u32 i) const
{
    if (i >= Count)
        return 0;
    return IsFloat ? core::truncateToInt(ValueF[i]) : ValueI[i];
}

// Clearing first leaves 0 where the source does not reach: 5, 6 in a list of four gives 5, 6, 0,
// 0. Surplus values are dropped. The source must not be this list's own storage, which is zeroed
// before the copy.
void CNumbersAttribute::setLeading(const f32* values, u32 count)
{
    setAll(0.0f, 0);
    for (u32 i = 0; i < count && i < Count; ++i)
    {
        if (IsFloat)
            ValueF[i] = values[i];
        else
            ValueI[i] = core::truncateToInt(values[i]);
    }
}

void CNumbersAttribute::setLeading(const s32* values, u32 count)
{
    setAll(0.0f, 0);
    for (u32 i = 0; i < count && i < Count; ++i)
    {
        if (IsFloat)
            ValueF[i] = static_cast<f32>(values[i]);
        else
            ValueI[i] = values[i];
    }
}

void CNumbersAttribute::setAll(f32 floatValue, s32 intValue)
{
    for (u32 i = 0; i < Count; ++i)
    {
        if (IsFloat)
            ValueF[i] = floatValue;
        else
            ValueI[i] = intValue;
    }
}

s32 CNumbersAttribute::getInt() const
{
    return intAt(0);
}

f32 CNumbersAttribute::getFloat() const
{
    return floatAt(0);
}

// True as soon as one value differs from 0; a NaN counts as different, and an empty list gives
// false.
bool CNumbersAttribute::getBool() const
{
    for (u32 i = 0; i < Count; ++i)
    {
        if (IsFloat ? ValueF[i] != 0.0f : ValueI[i] != 0)
            return true;
    }
    return false;
}

core::stringc CNumbersAttribute::getString() const
{
    // The engine string keeps no spare room, so reserve once instead of
    // copying the whole text again for every value.
    core::stringc text;
    text.reallocate(Count * 16 + 1);
    for (u32 i = 0; i < Count; ++i)
    {
        if (i > 0)
            text += ", ";
        // The largest float printed with six decimals takes 47 characters.
        char number[64];
        // to_chars writes no terminating zero, so one byte is held back for it. It also ignores
        // the locale, which keeps the decimal point a '.', as startsNumber expects.
        const auto result = IsFloat ? std::to_chars(number, number + sizeof(number) - 1, static_cast<double>(ValueF[i]),
                                                    std::chars_format::fixed, 6)
                                    : std::to_chars(number, number + sizeof(number) - 1, ValueI[i]);
        if (result.ec != std::errc())
            continue;
        *result.ptr = 0;
        text += number;
    }
    return text;
}

core::stringw CNumbersAttribute::getStringW() const
{
    return core::stringw(getString());
}

// Int lists are taken to hold channels from 0 to 255, hence the division. A list of three has no
// alpha entry and reads alpha as 0.
core::colorf CNumbersAttribute::getColorf() const
{
    if (IsFloat)
        return core::colorf{floatAt(0), floatAt(1), floatAt(2), floatAt(3)};
    return core::colorf{floatAt(0) / 255.0f, floatAt(1) / 255.0f, floatAt(2) / 255.0f, floatAt(3) / 255.0f};
}

// Goes through getColorf so that both kinds share one path, then packs alpha into the top byte:
// (1, 0.5, 0, 1) gives 0xFFFF7F00. The casts come before the shifts because a u8 promotes to
// signed int, which a shift by 24 could overflow.
u32 CNumbersAttribute::getColor() const
{
    const core::colorf c = getColorf();
    return (static_cast<u32>(colorByte(c.a)) << 24) | (static_cast<u32>(colorByte(c.r)) << 16) |
           (static_cast<u32>(colorByte(c.g)) << 8) | static_cast<u32>(colorByte(c.b));
}

core::vector3df CNumbersAttribute::getVector3d() const
{
    return core::vector3df{floatAt(0), floatAt(1), floatAt(2)};
}

core::position2di CNumbersAttribute::getPosition() const
{
    return core::position2di(intAt(0), intAt(1));
}

core::recti CNumbersAttribute::getRect() const
{
    core::recti r(intAt(0), intAt(1), intAt(2), intAt(3));
    // A missing edge would otherwise read as 0. With these steps 10, 20 gives 10, 20, 10, 20, and
    // 10, 20, 30 gives 10, 20, 30, 20.
    if (Count < 3)
        r.x2 = r.x1;
    if (Count < 4)
        r.y2 = r.y1;
    return r;
}

core::matrix CNumbersAttribute::getMatrix() const
{
    // Only existing entries are copied; storing floatAt's 0 for the rest would wipe the identity's
    // diagonal.
    core::matrix m;
    for (u32 i = 0; i < Count && i < 16; ++i)
        m[i] = floatAt(i);
    return m;
}

core::quaternion CNumbersAttribute::getQuaternion() const
{
    return core::quaternion(floatAt(0), floatAt(1), floatAt(2), floatAt(3));
}

core::triangle3df CNumbersAttribute::getTriangle() const
{
    core::triangle3df t;
    t.pointA = core::vector3df{floatAt(0), floatAt(1), floatAt(2)};
    t.pointB = core::vector3df{floatAt(3), floatAt(4), floatAt(5)};
    t.pointC = core::vector3df{floatAt(6), floatAt(7), floatAt(8)};
    return t;
}

core::line2df CNumbersAttribute::getLine2d() const
{
    core::line2df l;
    l.start = core::position2df(floatAt(0), floatAt(1));
    l.end = core::position2df(floatAt(2), floatAt(3));
    return l;
}

core::line3df CNumbersAttribute::getLine3d() const
{
    core::line3df l;
    l.start = core::vector3df{floatAt(0), floatAt(1), floatAt(2)};
    l.end = core::vector3df{floatAt(3), floatAt(4), floatAt(5)};
    return l;
}

core::box3df CNumbersAttribute::getBox() const
{
    core::box3df b;
    b.MinEdge = core::vector3df{floatAt(0), floatAt(1), floatAt(2)};
    b.MaxEdge = core::vector3df{floatAt(3), floatAt(4), floatAt(5)};
    return b;
}

core::plane3df CNumbersAttribute::getPlane() const
{
    core::plane3df p;
    p.Normal = core::vector3df{floatAt(0), floatAt(1), floatAt(2)};
    p.D = floatAt(3);
    return p;
}

void CNumbersAttribute::setInt(s32 value)
{
    setAll(static_cast<f32>(value), value);
}

void CNumbersAttribute::setFloat(f32 value)
{
    setAll(value, core::truncateToInt(value));
}

// Finds the next number, parses it and continues behind it until the list is full or the text
// ends. From "1.5; -2 x .5" a float list of four takes 1.5, -2, 0.5, 0 and an int list 1, -2, 0,
// 0.
void CNumbersAttribute::setString(const char* text)
{
    setAll(0.0f, 0);
    // Null text leaves the list zeroed, since setAll has already run.
    if (!text)
        return;
    const char* p = text;
    for (u32 i = 0; i < Count; ++i)
    {
        while (*p && !startsNumber(p))
            ++p;
        if (!*p)
            return;
        f32 value = 0.0f;
        const char* start = p;
        const char* next = core::parseFloat(p, value);
        // parseFloat always uses a leading '-', digit or ".digit"; the guard
        // keeps the scan moving whatever it answers.
        p = (next && next > p) ? next : p + 1;
        // start still marks the number's first character after p has moved on. The text 16777217
        // is whole and is parsed again as decimal, because a float cannot hold it exactly.
        if (IsFloat)
            ValueF[i] = value;
        else if (isWholeNumber(start, p))
            ValueI[i] = attributeText::parseDecimal(start);
        else
            ValueI[i] = core::truncateToInt(value);
    }
}

void CNumbersAttribute::setColor(u32 argb)
{
    // Reorders the packed bytes to red, green, blue, alpha: 0x80FF0000 becomes 255, 0, 0, 128. An
    // int list stores these as they are; a float list takes 1, 0, 0 and about 0.502.
    const s32 bytes[4] = {static_cast<s32>((argb >> 16) & 0xFF), static_cast<s32>((argb >> 8) & 0xFF),
                          static_cast<s32>(argb & 0xFF), static_cast<s32>(argb >> 24)};
    if (!IsFloat)
    {
        setLeading(bytes, 4);
        return;
    }
    f32 components[4];
    for (u32 i = 0; i < 4; ++i)
        components[i] = static_cast<f32>(bytes[i]) / 255.0f;
    setLeading(components, 4);
}

void CNumbersAttribute::setColorf(const core::colorf& value)
{
    const f32 components[4] = {value.r, value.g, value.b, value.a};
    if (IsFloat)
    {
        setLeading(components, 4);
        return;
    }
    f32 scaled[4];
    for (u32 i = 0; i < 4; ++i)
        scaled[i] = components[i] * 255.0f;
    setLeading(scaled, 4);
}

void CNumbersAttribute::setVector3d(const core::vector3df& value)
{
    const f32 fields[3] = {value.X, value.Y, value.Z};
    setLeading(fields, 3);
}

void CNumbersAttribute::setPosition(const core::position2di& value)
{
    const s32 fields[2] = {value.X, value.Y};
    setLeading(fields, 2);
}

void CNumbersAttribute::setRect(const core::recti& value)
{
    const s32 fields[4] = {value.x1, value.y1, value.x2, value.y2};
    setLeading(fields, 4);
}

void CNumbersAttribute::setQuaternion(const core::quaternion& value)
{
    const f32 fields[4] = {value.X, value.Y, value.Z, value.W};
    setLeading(fields, 4);
}

void CNumbersAttribute::setMatrix(const core::matrix& value)
{
    setLeading(value.pointer(), 16);
}

void CNumbersAttribute::setTriangle(const core::triangle3df& value)
{
    const f32 fields[9] = {value.pointA.X, value.pointA.Y, value.pointA.Z, value.pointB.X, value.pointB.Y,
                           value.pointB.Z, value.pointC.X, value.pointC.Y, value.pointC.Z};
    setLeading(fields, 9);
}

void CNumbersAttribute::setLine2d(const core::line2df& value)
{
    const f32 fields[4] = {value.start.X, value.start.Y, value.end.X, value.end.Y};
    setLeading(fields, 4);
}

void CNumbersAttribute::setLine3d(const core::line3df& value)
{
    const f32 fields[6] = {value.start.X, value.start.Y, value.start.Z, value.end.X, value.end.Y, value.end.Z};
    setLeading(fields, 6);
}

void CNumbersAttribute::setBox(const core::box3df& value)
{
    const f32 fields[6] = {value.MinEdge.X, value.MinEdge.Y, value.MinEdge.Z,
                           value.MaxEdge.X, value.MaxEdge.Y, value.MaxEdge.Z};
    setLeading(fields, 6);
}

void CNumbersAttribute::setPlane(const core::plane3df& value)
{
    const f32 fields[4] = {value.Normal.X, value.Normal.Y, value.Normal.Z, value.D};
    setLeading(fields, 4);
}

core::array<f32> CNumbersAttribute::getFloatArray() const
{
    core::array<f32> values;
    values.reallocate(Count);
    for (u32 i = 0; i < Count; ++i)
        values.push_back(floatAt(i));
    return values;
}

core::array<s32> CNumbersAttribute::getIntArray() const
{
    core::array<s32> values;
    values.reallocate(Count);
    for (u32 i = 0; i < Count; ++i)
        values.push_back(intAt(i));
    return values;
}

void CNumbersAttribute::setFloatArray(const core::array<f32>& values)
{
    setLeading(values.const_pointer(), values.size());
}

void CNumbersAttribute::setIntArray(const core::array<s32>& values)
{
    setLeading(values.const_pointer(), values.size());
}

// --- colours ---

CColorfAttribute::CColorfAttribute(const char* name, const core::colorf& value) : CNumbersAttribute(name, 4, true)
{
    // The qualified name fixes the base setter: during construction a virtual call would not reach
    // an override in a class derived from this one.
    CNumbersAttribute::setColorf(value);
}

CColorfAttribute::CColorfAttribute(const char* name, u32 argb) : CNumbersAttribute(name, 4, true)
{
    CNumbersAttribute::setColor(argb);
}

// Reads the number as an ARGB value: 4278190080 becomes 0xFF000000, opaque black, and -1 wraps to
// 0xFFFFFFFF, opaque white.
void CColorfAttribute::setFloat(f32 value)
{
    // The whole u32 range is a colour: clamp there rather than to s32, then
    // keep the low 32 bits.
    s64 whole = 0;
    // False only for NaN, which therefore leaves whole at 0, transparent black.
    if (value == value)
    {
        // The limits are tested before the cast, because converting a float outside the integer
        // type's range is undefined. The bound is 2^32 since a float cannot hold 4294967295.
        if (value >= 4294967296.0f)
            whole = 0xFFFFFFFF;
        else if (value <= -2147483648.0f)
            whole = std::numeric_limits<s32>::min();
        else
            whole = static_cast<s64>(value);
    }
    setColor(static_cast<u32>(whole & 0xFFFFFFFF));
}

core::stringc CColorAttribute::getString() const
{
    return attributeText::colorHexText(getColor());
}

core::stringw CColorAttribute::getStringW() const
{
    return core::stringw(getString());
}

void CColorAttribute::setString(const char* text)
{
    u32 argb = 0;
    attributeText::parseColorHex(text, argb);
    setColor(argb);
}

// --- records ---

CVector3DAttribute::CVector3DAttribute(const char* name, const core::vector3df& value)
    : CNumbersAttribute(name, 3, true)
{
    CNumbersAttribute::setVector3d(value);
}

// The base version would put the vector into m[0] to m[2]; the translation belongs in m[12] to
// m[14], with the identity around it.
core::matrix CVector3DAttribute::getMatrix() const
{
    core::matrix m;
    m[12] = floatAt(0);
    m[13] = floatAt(1);
    m[14] = floatAt(2);
    return m;
}

CPosition2DAttribute::CPosition2DAttribute(const char* name, const core::position2di& value)
    : CNumbersAttribute(name, 2, false)
{
    CNumbersAttribute::setPosition(value);
}

CRectAttribute::CRectAttribute(const char* name, const core::recti& value) : CNumbersAttribute(name, 4, false)
{
    CNumbersAttribute::setRect(value);
}

CMatrixAttribute::CMatrixAttribute(const char* name, const core::matrix& value) : CNumbersAttribute(name, 16, true)
{
    CNumbersAttribute::setMatrix(value);
}

// Converts the whole matrix; the base version would take its first four values for X, Y, Z and W.
core::quaternion CMatrixAttribute::getQuaternion() const
{
    return core::quaternion(getMatrix());
}

CQuaternionAttribute::CQuaternionAttribute(const char* name, const core::quaternion& value)
    : CNumbersAttribute(name, 4, true)
{
    CNumbersAttribute::setQuaternion(value);
}

// The result is a pure rotation only for values of unit length. A quarter turn about Z, with z and
// w about 0.7071, gives m[0] = 0, m[1] = -1, m[4] = 1 and m[5] = 0.
core::matrix CQuaternionAttribute::getMatrix() const
{
    const f32 x = floatAt(0);
    const f32 y = floatAt(1);
    const f32 z = floatAt(2);
    const f32 w = floatAt(3);
    core::matrix m;
    m[0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
    m[1] = 2.0f * x * y - 2.0f * z * w;
    m[2] = 2.0f * x * z + 2.0f * y * w;
    m[3] = 0.0f;
    m[4] = 2.0f * x * y + 2.0f * z * w;
    m[5] = 1.0f - 2.0f * x * x - 2.0f * z * z;
    m[6] = 2.0f * y * z - 2.0f * x * w;
    m[7] = 0.0f;
    m[8] = 2.0f * x * z - 2.0f * y * w;
    m[9] = 2.0f * y * z + 2.0f * x * w;
    m[10] = 1.0f - 2.0f * x * x - 2.0f * y * y;
    m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
    return m;
}

CBBoxAttribute::CBBoxAttribute(const char* name, const core::box3df& value) : CNumbersAttribute(name, 6, true)
{
    CNumbersAttribute::setBox(value);
}

CPlaneAttribute::CPlaneAttribute(const char* name, const core::plane3df& value) : CNumbersAttribute(name, 4, true)
{
    CNumbersAttribute::setPlane(value);
}

CTriangleAttribute::CTriangleAttribute(const char* name, const core::triangle3df& value)
    : CNumbersAttribute(name, 9, true)
{
    CNumbersAttribute::setTriangle(value);
}

// The normal is the cross product of B - A and C - A, so swapping B and C flips it. For A (0, 0,
// 5), B (1, 0, 5) and C (0, 1, 5) it is (0, 0, 1), and D is -5.
core::plane3df CTriangleAttribute::getPlane() const
{
    const core::triangle3df t = getTriangle();
    const core::vector3df& a = t.pointA;
    const f32 bx = t.pointB.X - a.X, by = t.pointB.Y - a.Y, bz = t.pointB.Z - a.Z;
    const f32 cx = t.pointC.X - a.X, cy = t.pointC.Y - a.Y, cz = t.pointC.Z - a.Z;
    core::vector3df n{by * cz - bz * cy, bz * cx - bx * cz, bx * cy - by * cx};
    const f32 lengthSq = n.X * n.X + n.Y * n.Y + n.Z * n.Z;
    // Dividing by a length near 0 would fail or magnify rounding errors, so such a small product
    // stays unscaled.
    if (std::fabs(lengthSq) > 0.000001f)
    {
        const f32 length = std::sqrt(lengthSq);
        n.X /= length;
        n.Y /= length;
        n.Z /= length;
    }
    core::plane3df p;
    p.Normal = n;
    // Chosen so that the dot product of Normal and p, plus D, is 0 for a point p on the plane; A
    // serves as that point.
    p.D = -(n.X * a.X + n.Y * a.Y + n.Z * a.Z);
    return p;
}

CLine2dAttribute::CLine2dAttribute(const char* name, const core::line2df& value) : CNumbersAttribute(name, 4, true)
{
    CNumbersAttribute::setLine2d(value);
}

// Start before end, in the order getLine3d reads them back.
CLine3dAttribute::CLine3dAttribute(const char* name, const core::line3df& value) : CNumbersAttribute(name, 6, true)
{
    CNumbersAttribute::setLine3d(value);
}
} // namespace kem::io
