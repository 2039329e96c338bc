#pragma once

#include "core/attributes/AttributeKey.h"
#include "core/attributes/IAttribute.h"

namespace kem::io
{
// An ordered list of named, typed values (IAttribute) through which elements
// hand their state to the project file, the clipboard, undo snapshots and the
// property window. Names need not be unique: adds always append, and every
// operation by name uses the first attribute of that name (byte-exact match;
// a null name matches nothing). Positions are 0-based.
//
// Setters by index convert the value into the attribute's own type (or ignore
// it); an invalid position does nothing. Setters by name do the same for the
// first match and otherwise append a new attribute of the setter's type, except
// that setString/setStringW by name with a null text remove the first match.
// Getters for a missing attribute answer fixed values (see each group below),
// which differ from what an attribute of another type answers.
//
// Texts are zero-terminated; null is allowed where stated. Literal lists are
// arrays of text pointers ended by a null entry. ARGB colours are u32.
class IAttributes : public virtual IReferenceCounted
{
public:
    virtual u32 getAttributeCount() const = 0;
    // Valid while the attribute exists; null for an invalid position.
    virtual const char* getAttributeName(s32 index) const = 0;
    // EAT_UNKNOWN and "unknown" when there is no such attribute.
    virtual AttributeType getAttributeType(s32 index) const = 0;
    virtual AttributeType getAttributeType(const char* name) const = 0;
    virtual const char16_t* getAttributeTypeName(s32 index) const = 0;
    virtual const char16_t* getAttributeTypeName(const char* name) const = 0;
    virtual bool existsAttribute(const char* name) const = 0;
    // Position of the first attribute of that name, or -1.
    virtual s32 findAttribute(const char* name) const = 0;
    // The same for a name measured and hashed before: a name written in the
    // program converts to a key while the program is compiled, so
    // in.indexOf("Size") costs no work on the name at all.
    virtual s32 indexOf(const AttributeKey& key) const = 0;
    // Drops every attribute; the container may keep the room they took.
    virtual void clear() = 0;

    // --- setters ---
    virtual void setUserPointer(s32 index, void* value) = 0;
    virtual void setUserPointer(const char* name, void* value) = 0;
    virtual void setLine3d(s32 index, const core::line3df& value) = 0;
    virtual void setLine3d(const char* name, const core::line3df& value) = 0;
    virtual void setLine2d(s32 index, const core::line2df& value) = 0;
    virtual void setLine2d(const char* name, const core::line2df& value) = 0;
    virtual void setTriangle(s32 index, const core::triangle3df& value) = 0;
    virtual void setTriangle(const char* name, const core::triangle3df& value) = 0;
    virtual void setPlane(s32 index, const core::plane3df& value) = 0;
    virtual void setPlane(const char* name, const core::plane3df& value) = 0;
    virtual void setBox(s32 index, const core::box3df& value) = 0;
    virtual void setBox(const char* name, const core::box3df& value) = 0;
    virtual void setQuaternion(s32 index, const core::quaternion& value) = 0;
    virtual void setQuaternion(const char* name, const core::quaternion& value) = 0;
    virtual void setMatrix(s32 index, const core::matrix& value) = 0;
    virtual void setMatrix(const char* name, const core::matrix& value) = 0;
    virtual void setRect(s32 index, const core::recti& value) = 0;
    virtual void setRect(const char* name, const core::recti& value) = 0;
    virtual void setPosition(s32 index, const core::position2di& value) = 0;
    virtual void setPosition(const char* name, const core::position2di& value) = 0;
    virtual void setVector3d(s32 index, const core::vector3df& value) = 0;
    virtual void setVector3d(const char* name, const core::vector3df& value) = 0;
    virtual void setColorf(s32 index, const core::colorf& value) = 0;
    virtual void setColorf(const char* name, const core::colorf& value) = 0;
    virtual void setColor(s32 index, u32 argb) = 0;
    virtual void setColor(const char* name, u32 argb) = 0;
    // Only enumerations take it; a null list keeps the current literals.
    virtual void setEnum(s32 index, const char16_t* enumValue, const char16_t* const* literals) = 0;
    virtual void setEnum(const char* name, const char16_t* enumValue, const char16_t* const* literals) = 0;
    virtual void setBool(s32 index, bool value) = 0;
    virtual void setBool(const char* name, bool value) = 0;
    virtual void setStringArray(s32 index, const core::array<core::stringw>& value) = 0;
    virtual void setStringArray(const char* name, const core::array<core::stringw>& value) = 0;
    virtual void setBinary(s32 index, const void* data, s32 count) = 0;
    virtual void setBinary(const char* name, const void* data, s32 count) = 0;
    // By name, a null text removes the attribute; the later ones keep their order.
    virtual void setStringW(s32 index, const char16_t* value) = 0;
    virtual void setStringW(const char* name, const char16_t* value) = 0;
    virtual void setString(s32 index, const char* value) = 0;
    virtual void setString(const char* name, const char* value) = 0;
    virtual void setFloat(s32 index, f32 value) = 0;
    virtual void setFloat(const char* name, f32 value) = 0;
    virtual void setInt(s32 index, s32 value) = 0;
    virtual void setInt(const char* name, s32 value) = 0;

    // --- numbers, texts, bytes (missing: 0, 0, empty text, empty array, false) ---
    virtual void addInt(const char* name, s32 value) = 0;
    virtual s32 getInt(s32 index) const = 0;
    virtual s32 getInt(const char* name) const = 0;
    virtual void addFloat(const char* name, f32 value) = 0;
    virtual f32 getFloat(s32 index) const = 0;
    virtual f32 getFloat(const char* name) const = 0;
    // A null text gives the empty text.
    virtual void addStringW(const char* name, const char16_t* value) = 0;
    // The first length units of value, none of them NUL: for a caller that
    // knows the length (a reader), so the text is not counted again.
    virtual void addStringW(const char* name, const char16_t* value, u32 length) = 0;
    virtual void addString(const char* name, const char* value) = 0;
    virtual core::stringc getString(s32 index) const = 0;
    // Writes at most capacity units, always terminated when capacity > 0; a
    // longer text is cut. A missing attribute writes the empty text.
    virtual void getString(const char* name, char* target, s32 capacity) const = 0;
    virtual core::stringc getString(const char* name) const = 0;
    virtual core::stringw getStringW(s32 index) const = 0;
    // As getString into a buffer; a cut never leaves half a surrogate pair.
    virtual void getStringW(const char* name, char16_t* target, s32 capacity) const = 0;
    virtual core::stringw getStringW(const char* name) const = 0;
    virtual void addBinary(const char* name, const void* data, s32 count) = 0;
    // Writes at most maxLength bytes; a missing attribute leaves the buffer alone.
    virtual void getBinary(s32 index, void* outData, s32 maxLength) const = 0;
    virtual void getBinary(const char* name, void* outData, s32 maxLength) const = 0;
    virtual void addStringArray(const char* name, const core::array<core::stringw>& value) = 0;
    virtual core::array<core::stringw> getStringArray(s32 index) const = 0;
    virtual core::array<core::stringw> getStringArray(const char* name) const = 0;
    virtual void addBool(const char* name, bool value) = 0;
    virtual bool getBool(s32 index) const = 0;
    virtual bool getBool(const char* name) const = 0;

    // --- enumerations ---
    // By index: the literal at that index (empty text when outside the list).
    // A null text gives the empty text; a null list no literals.
    virtual void addEnum(const char* name, s32 enumValue, const char* const* literals) = 0;
    virtual void addEnum(const char* name, const char* enumValue, const char* const* literals) = 0;
    virtual void addEnum(const char* name, const char16_t* enumValue, const char16_t* const* literals) = 0;
    virtual void addEnum(const char* name, const char* enumValue, const char16_t* const* literals) = 0;
    virtual void addEnum(const char* name, s32 enumValue, const char16_t* const* literals) = 0;
    // The current text, valid until the attribute next changes; null when
    // missing or not an enumeration.
    virtual const char16_t* getEnum(s32 index) const = 0;
    // Position of the current text in the caller's list, exact and
    // case-sensitive; -1 when missing, not an enumeration, no list or no match.
    virtual s32 getEnumIndex(s32 index, const char* const* literals) const = 0;
    virtual s32 getEnumIndex(const char* name, const char16_t* const* literals) const = 0;
    virtual s32 getEnumIndex(const char* name, const char* const* literals) const = 0;
    virtual const char16_t* getEnum(const char* name) const = 0;
    // Copies an enumeration's literals into out; leaves out alone otherwise.
    virtual void getEnumLiterals(s32 index, core::array<core::stringw>& out) const = 0;
    virtual void getEnumLiterals(const char* name, core::array<core::stringw>& out) const = 0;

    // --- records (missing: colour 0, float colour (0, 0, 0, 1), quaternion
    // (0, 1, 0, 0), matrix the identity, plane normal (0, 1, 0) with D -0,
    // every other record all 0) ---
    virtual void addColor(const char* name, u32 argb) = 0;
    virtual u32 getColor(s32 index) const = 0;
    virtual u32 getColor(const char* name) const = 0;
    virtual void addColorf(const char* name, const core::colorf& value) = 0;
    virtual core::colorf getColorf(s32 index) const = 0;
    virtual core::colorf getColorf(const char* name) const = 0;
    virtual void addVector3d(const char* name, const core::vector3df& value) = 0;
    virtual core::vector3df getVector3d(s32 index) const = 0;
    virtual core::vector3df getVector3d(const char* name) const = 0;
    virtual void addPosition(const char* name, const core::position2di& value) = 0;
    virtual core::position2di getPosition(s32 index) const = 0;
    virtual core::position2di getPosition(const char* name) const = 0;
    virtual void addRect(const char* name, const core::recti& value) = 0;
    virtual core::recti getRect(s32 index) const = 0;
    virtual core::recti getRect(const char* name) const = 0;
    virtual void addMatrix(const char* name, const core::matrix& value) = 0;
    virtual core::matrix getMatrix(s32 index) const = 0;
    virtual core::matrix getMatrix(const char* name) const = 0;
    virtual void addQuaternion(const char* name, const core::quaternion& value) = 0;
    virtual core::quaternion getQuaternion(s32 index) const = 0;
    virtual core::quaternion getQuaternion(const char* name) const = 0;
    virtual void addBox(const char* name, const core::box3df& value) = 0;
    virtual core::box3df getBox(s32 index) const = 0;
    virtual core::box3df getBox(const char* name) const = 0;
    virtual void addPlane(const char* name, const core::plane3df& value) = 0;
    virtual core::plane3df getPlane(s32 index) const = 0;
    virtual core::plane3df getPlane(const char* name) const = 0;
    virtual void addTriangle(const char* name, const core::triangle3df& value) = 0;
    virtual core::triangle3df getTriangle(s32 index) const = 0;
    virtual core::triangle3df getTriangle(const char* name) const = 0;
    virtual void addLine2d(const char* name, const core::line2df& value) = 0;
    virtual core::line2df getLine2d(s32 index) const = 0;
    virtual core::line2df getLine2d(const char* name) const = 0;
    virtual void addLine3d(const char* name, const core::line3df& value) = 0;
    virtual core::line3df getLine3d(s32 index) const = 0;
    virtual core::line3df getLine3d(const char* name) const = 0;

    // --- user pointers (missing: null); never dereferenced ---
    virtual void addUserPointer(const char* name, void* value) = 0;
    virtual void* getUserPointer(s32 index) const = 0;
    virtual void* getUserPointer(const char* name) const = 0;
};

// A new, empty container with one reference, owned by the caller.
IAttributes* createAttributes();
} // namespace kem::io
