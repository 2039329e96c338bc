#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/kemGeometry.h"
#include "core/kemMatrix.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

namespace kem::io
{
// Type ids of attributes. The project file stores them, so the numbers never
// change; 9, 22 and 24 are unused.
enum AttributeType : s32
{
    EAT_INT = 0,
    EAT_FLOAT = 1,
    EAT_STRING = 2,
    EAT_BOOL = 3,
    EAT_ENUM = 4,
    EAT_COLOR = 5,
    EAT_COLORF = 6,
    EAT_VECTOR3D = 7,
    EAT_POSITION2D = 8,
    EAT_RECT = 10,
    EAT_MATRIX = 11,
    EAT_QUATERNION = 12,
    EAT_BBOX = 13,
    EAT_PLANE = 14,
    EAT_TRIANGLE3D = 15,
    EAT_LINE2D = 16,
    EAT_LINE3D = 17,
    EAT_STRINGWARRAY = 18,
    EAT_FLOATARRAY = 19,
    EAT_INTARRAY = 20,
    EAT_BINARY = 21,
    EAT_USER_POINTER = 23,
    EAT_UNKNOWN = 25, // the container's answer for an attribute that is not there
};

// One named value of one type that answers every typed question and takes
// every typed value, converting by fixed rules. The defaults below are what a
// class gives for an operation it does not override; setters it does not
// override do nothing. Only the attribute container creates attributes.
// ARGB colours are u32: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
class IAttribute : public virtual IReferenceCounted
{
public:
    // The name given at creation (a null name became the empty text).
    const core::stringc& getName() const { return Name; }

    virtual s32 getInt() const { return 0; }
    virtual f32 getFloat() const { return 0.0f; }
    virtual core::colorf getColorf() const { return core::colorf{1.0f, 1.0f, 1.0f, 1.0f}; }
    virtual u32 getColor() const { return 0xFFFFFFFFu; }
    virtual core::stringc getString() const { return core::stringc(getStringW()); }
    virtual core::stringw getStringW() const { return core::stringw(); }
    virtual core::array<core::stringw> getStringArray() const { return core::array<core::stringw>(); }
    virtual bool getBool() const { return false; }
    // Writes at most maxLength bytes into outData (nothing when maxLength <= 0).
    virtual void getBinary(void* /*outData*/, s32 /*maxLength*/) const {}
    virtual core::vector3df getVector3d() const { return core::vector3df{}; }
    virtual core::position2di getPosition() const { return core::position2di(); }
    virtual core::recti getRect() const { return core::recti(); }
    virtual core::quaternion getQuaternion() const { return core::quaternion(); }
    virtual core::matrix getMatrix() const { return core::matrix(); }
    virtual core::triangle3df getTriangle() const { return core::triangle3df{}; }
    virtual core::line2df getLine2d() const { return core::line2df{}; }
    virtual core::line3df getLine3d() const { return core::line3df{}; }
    virtual core::box3df getBox() const { return core::box3df{}; }
    virtual core::plane3df getPlane() const { return core::plane3df{}; }
    // The current text of an enumeration, valid until the attribute next
    // changes; null for every other type.
    virtual const char16_t* getEnum() const { return nullptr; }
    // Never dereferenced by the attribute.
    virtual void* getUserPointer() const { return nullptr; }

    virtual void setInt(s32 /*value*/) {}
    virtual void setFloat(f32 /*value*/) {}
    // Null texts count as the empty text.
    virtual void setStringW(const char16_t* value) { setString(core::stringc(value).c_str()); }
    virtual void setString(const char* /*value*/) {}
    virtual void setStringArray(const core::array<core::stringw>& /*value*/) {}
    virtual void setColor(u32 /*argb*/) {}
    virtual void setColorf(const core::colorf& /*value*/) {}
    virtual void setBool(bool /*value*/) {}
    // Reads count bytes (none when count <= 0 or data is null).
    virtual void setBinary(const void* /*data*/, s32 /*count*/) {}
    virtual void setVector3d(const core::vector3df& /*value*/) {}
    virtual void setPosition(const core::position2di& /*value*/) {}
    virtual void setRect(const core::recti& /*value*/) {}
    virtual void setQuaternion(const core::quaternion& /*value*/) {}
    virtual void setMatrix(const core::matrix& /*value*/) {}
    virtual void setTriangle(const core::triangle3df& /*value*/) {}
    virtual void setLine2d(const core::line2df& /*value*/) {}
    virtual void setLine3d(const core::line3df& /*value*/) {}
    virtual void setBox(const core::box3df& /*value*/) {}
    virtual void setPlane(const core::plane3df& /*value*/) {}
    virtual void setUserPointer(void* /*value*/) {}
    // literals: texts up to a null entry; a null list keeps the current one.
    virtual void setEnum(const char16_t* /*enumValue*/, const char16_t* const* /*literals*/) {}

    virtual AttributeType getType() const = 0;
    virtual const char16_t* getTypeName() const = 0;

protected:
    explicit IAttribute(const char* name) : Name(name) {}

    core::stringc Name;
};
} // namespace kem::io
