#pragma once

#include "core/attributes/IAttribute.h"

namespace kem::io
{
// A fixed-length list of ints or floats that reads and writes every value
// record: a record setter (and setString) zeroes the list and fills as many
// leading values as it has fields; a record getter reads the leading values,
// 0 for those the list does not have. Count and kind never change.
class CNumbersAttribute : public IAttribute
{
public:
    // A plain list of floats ("floatlist") or ints ("intlist").
    CNumbersAttribute(const char* name, const core::array<f32>& values);
    CNumbersAttribute(const char* name, const core::array<s32>& values);

    s32 getInt() const override;
    f32 getFloat() const override;
    bool getBool() const override;
    // The values joined by ", ": floats with six decimals, ints in decimal.
    core::stringc getString() const override;
    core::stringw getStringW() const override;
    core::colorf getColorf() const override;
    u32 getColor() const override;
    core::vector3df getVector3d() const override;
    core::position2di getPosition() const override;
    // A list shorter than four repeats the upper-left corner.
    core::recti getRect() const override;
    // The identity overlaid with the leading values.
    core::matrix getMatrix() const override;
    core::quaternion getQuaternion() const override;
    core::triangle3df getTriangle() const override;
    core::line2df getLine2d() const override;
    core::line3df getLine3d() const override;
    core::box3df getBox() const override;
    core::plane3df getPlane() const override;

    // setInt and setFloat set every value.
    void setInt(s32 value) override;
    void setFloat(f32 value) override;
    void setBool(bool value) override { setInt(value ? 1 : 0); }
    // Takes the numbers found in the text in order; any character other than
    // '-' and a digit separates them, and ".5" reads as 0.5. Int lists
    // truncate toward zero, but read whole numbers exactly (clamped to s32).
    void setString(const char* text) override;
    // Float lists take each byte divided by 255, int lists the bytes, in the
    // order red, green, blue, alpha.
    void setColor(u32 argb) override;
    void setColorf(const core::colorf& value) override;
    void setVector3d(const core::vector3df& value) override;
    void setPosition(const core::position2di& value) override;
    void setRect(const core::recti& value) override;
    void setQuaternion(const core::quaternion& value) override;
    void setMatrix(const core::matrix& value) override;
    void setTriangle(const core::triangle3df& value) override;
    void setLine2d(const core::line2df& value) override;
    void setLine3d(const core::line3df& value) override;
    void setBox(const core::box3df& value) override;
    void setPlane(const core::plane3df& value) override;

    // Kept for the documented interface, though nothing in the program calls it.
    core::array<f32> getFloatArray() const;
    // Floats truncated toward zero.
    // Kept for the documented interface, though nothing in the program calls it.
    core::array<s32> getIntArray() const;
    // Zero every value, then copy as many leading entries as both hold.
    void setFloatArray(const core::array<f32>& values);
    void setIntArray(const core::array<s32>& values);
    bool isFloat() const { return IsFloat; }

    AttributeType getType() const override { return IsFloat ? EAT_FLOATARRAY : EAT_INTARRAY; }
    const char16_t* getTypeName() const override { return IsFloat ? u"floatlist" : u"intlist"; }

protected:
    // count zeroes of the given kind.
    CNumbersAttribute(const char* name, u32 count, bool isFloat);

    // Value i as a float or an int; 0 beyond Count.
    f32 floatAt(u32 i) const;
    s32 intAt(u32 i) const;
    // Zero every value, then store the leading ones.
    void setLeading(const f32* values, u32 count);
    void setLeading(const s32* values, u32 count);

private:
    void setAll(f32 floatValue, s32 intValue);

    core::array<s32> ValueI;
    core::array<f32> ValueF;
    u32 Count;
    bool IsFloat;
};

// Float colour r, g, b, a. Its number is the ARGB value of getColor.
class CColorfAttribute : public CNumbersAttribute
{
public:
    CColorfAttribute(const char* name, const core::colorf& value);

    s32 getInt() const override { return static_cast<s32>(getColor()); }
    // The ARGB value read as unsigned.
    f32 getFloat() const override { return static_cast<f32>(getColor()); }
    // The number is an ARGB value.
    void setInt(s32 argb) override { setColor(static_cast<u32>(argb)); }
    // Truncated to the 32 bits of an ARGB value, so getFloat reads back.
    void setFloat(f32 value) override;

    AttributeType getType() const override { return EAT_COLORF; }
    const char16_t* getTypeName() const override { return u"colorf"; }

protected:
    // For CColorAttribute: the ARGB bytes divided by 255.
    CColorfAttribute(const char* name, u32 argb);
};

// An ARGB colour kept as four floats, each byte divided by 255. Its text is
// eight lower-case hexadecimal digits, alpha first.
class CColorAttribute final : public CColorfAttribute
{
public:
    CColorAttribute(const char* name, u32 argb) : CColorfAttribute(name, argb) {}

    core::stringc getString() const override;
    core::stringw getStringW() const override;
    // Reads up to eight hexadecimal characters after blanks; a text without
    // one gives transparent black.
    void setString(const char* text) override;

    AttributeType getType() const override { return EAT_COLOR; }
    const char16_t* getTypeName() const override { return u"color"; }
};

class CVector3DAttribute final : public CNumbersAttribute
{
public:
    CVector3DAttribute(const char* name, const core::vector3df& value);

    // A translation by the vector.
    core::matrix getMatrix() const override;

    AttributeType getType() const override { return EAT_VECTOR3D; }
    const char16_t* getTypeName() const override { return u"vector3d"; }
};

class CPosition2DAttribute final : public CNumbersAttribute
{
public:
    CPosition2DAttribute(const char* name, const core::position2di& value);

    AttributeType getType() const override { return EAT_POSITION2D; }
    const char16_t* getTypeName() const override { return u"position"; }
};

class CRectAttribute final : public CNumbersAttribute
{
public:
    CRectAttribute(const char* name, const core::recti& value);

    AttributeType getType() const override { return EAT_RECT; }
    const char16_t* getTypeName() const override { return u"rect"; }
};

class CMatrixAttribute final : public CNumbersAttribute
{
public:
    CMatrixAttribute(const char* name, const core::matrix& value);

    // The normalised rotation of the matrix.
    core::quaternion getQuaternion() const override;

    AttributeType getType() const override { return EAT_MATRIX; }
    const char16_t* getTypeName() const override { return u"matrix"; }
};

class CQuaternionAttribute final : public CNumbersAttribute
{
public:
    CQuaternionAttribute(const char* name, const core::quaternion& value);

    // The rotation matrix of the values as stored (not normalised first).
    core::matrix getMatrix() const override;

    AttributeType getType() const override { return EAT_QUATERNION; }
    const char16_t* getTypeName() const override { return u"quaternion"; }
};

class CBBoxAttribute final : public CNumbersAttribute
{
public:
    CBBoxAttribute(const char* name, const core::box3df& value);

    AttributeType getType() const override { return EAT_BBOX; }
    const char16_t* getTypeName() const override { return u"box3d"; }
};

class CPlaneAttribute final : public CNumbersAttribute
{
public:
    CPlaneAttribute(const char* name, const core::plane3df& value);

    AttributeType getType() const override { return EAT_PLANE; }
    const char16_t* getTypeName() const override { return u"plane"; }
};

class CTriangleAttribute final : public CNumbersAttribute
{
public:
    CTriangleAttribute(const char* name, const core::triangle3df& value);

    // The plane through the three corners; corners on one line give the
    // normal (0, 0, 0).
    core::plane3df getPlane() const override;

    AttributeType getType() const override { return EAT_TRIANGLE3D; }
    const char16_t* getTypeName() const override { return u"triangle"; }
};

class CLine2dAttribute final : public CNumbersAttribute
{
public:
    CLine2dAttribute(const char* name, const core::line2df& value);

    AttributeType getType() const override { return EAT_LINE2D; }
    const char16_t* getTypeName() const override { return u"line2d"; }
};

class CLine3dAttribute final : public CNumbersAttribute
{
public:
    CLine3dAttribute(const char* name, const core::line3df& value);

    AttributeType getType() const override { return EAT_LINE3D; }
    const char16_t* getTypeName() const override { return u"line3d"; }
};
} // namespace kem::io
