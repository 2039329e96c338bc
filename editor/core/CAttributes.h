/*
 * Declares the container that keeps named, typed values in one array and reaches them by position
 * or by name. The public methods implement the IAttributes interface, mostly as pairs: one
 * overload takes an index, the other a name. The private helpers fit beneath them: at and find
 * turn an index or a name into an attribute or null, append takes in a new attribute with its
 * reference, and remove drops one by name. The Attributes array is the one piece of state, so a
 * position is meaningful until the array is changed by a removal or by clear.
 */
#pragma once

#include "core/IAttributes.h"

namespace kem::io
{
// The attribute container: a plain array of owned attributes in insertion
// order. Lookups are linear; containers are small and short-lived.
class CAttributes final : public IAttributes
{
public:
    CAttributes() = default;
    // The array holds bare counted pointers, and destroying an array of pointers drops no
    // reference. The destructor is therefore declared here, as the place for giving back the
    // references that append took over.
    ~CAttributes() override;

    // The count is unsigned while positions are signed, so a loop that compares the two needs a
    // cast. With a count of 3 the valid positions are 0, 1 and 2.
    u32 getAttributeCount() const override;
    const char* getAttributeName(s32 index) const override;
    AttributeType getAttributeType(s32 index) const override;
    // In these pairs a nullptr argument selects the name overload, since a null pointer does not
    // convert to an s32.
    AttributeType getAttributeType(const char* name) const override;
    // The type's name comes back as UTF-16 text, whereas the attribute's own name is narrow text.
    const char16_t* getAttributeTypeName(s32 index) const override;
    const char16_t* getAttributeTypeName(const char* name) const override;
    bool existsAttribute(const char* name) const override;
    // The result is an index into the insertion-ordered array. Look it up again after a removal or
    // clear, because the same index may then belong to a different attribute or to none.
    s32 findAttribute(const char* name) const override;
    void clear() override;

    // The setters return nothing, so a caller that must know whether the index or name matched has
    // to ask first, for instance with existsAttribute.
    void setUserPointer(s32 index, void* value) override;
    void setUserPointer(const char* name, void* value) override;
    void setLine3d(s32 index, const core::line3df& value) override;
    void setLine3d(const char* name, const core::line3df& value) override;
    void setLine2d(s32 index, const core::line2df& value) override;
    void setLine2d(const char* name, const core::line2df& value) override;
    void setTriangle(s32 index, const core::triangle3df& value) override;
    void setTriangle(const char* name, const core::triangle3df& value) override;
    void setPlane(s32 index, const core::plane3df& value) override;
    void setPlane(const char* name, const core::plane3df& value) override;
    void setBox(s32 index, const core::box3df& value) override;
    void setBox(const char* name, const core::box3df& value) override;
    void setQuaternion(s32 index, const core::quaternion& value) override;
    void setQuaternion(const char* name, const core::quaternion& value) override;
    void setMatrix(s32 index, const core::matrix& value) override;
    void setMatrix(const char* name, const core::matrix& value) override;
    void setRect(s32 index, const core::recti& value) override;
    void setRect(const char* name, const core::recti& value) override;
    void setPosition(s32 index, const core::position2di& value) override;
    void setPosition(const char* name, const core::position2di& value) override;
    void setVector3d(s32 index, const core::vector3df& value) override;
    void setVector3d(const char* name, const core::vector3df& value) override;
    void setColorf(s32 index, const core::colorf& value) override;
    void setColorf(const char* name, const core::colorf& value) override;
    // Takes the colour packed into one u32, while setColorf takes a colorf object; the two are
    // separate entry points with separate getters.
    void setColor(s32 index, u32 argb) override;
    void setColor(const char* name, u32 argb) override;
    // The literals arrive as a bare pointer without a count, so the list itself has to show where
    // it ends.
    void setEnum(s32 index, const char16_t* enumValue, const char16_t* const* literals) override;
    void setEnum(const char* name, const char16_t* enumValue, const char16_t* const* literals) override;
    void setBool(s32 index, bool value) override;
    void setBool(const char* name, bool value) override;
    void setStringArray(s32 index, const core::array<core::stringw>& value) override;
    void setStringArray(const char* name, const core::array<core::stringw>& value) override;
    // The count travels beside the untyped pointer because nothing else tells how long the data
    // is.
    void setBinary(s32 index, const void* data, s32 count) override;
    void setBinary(const char* name, const void* data, s32 count) override;
    void setStringW(s32 index, const char16_t* value) override;
    void setStringW(const char* name, const char16_t* value) override;
    void setString(s32 index, const char* value) override;
    void setString(const char* name, const char* value) override;
    void setFloat(s32 index, f32 value) override;
    void setFloat(const char* name, f32 value) override;
    void setInt(s32 index, s32 value) override;
    void setInt(const char* name, s32 value) override;

    // The add methods take a name and no index: the position follows from the order in which
    // attributes are added.
    void addInt(const char* name, s32 value) override;
    s32 getInt(s32 index) const override;
    s32 getInt(const char* name) const override;
    void addFloat(const char* name, f32 value) override;
    f32 getFloat(s32 index) const override;
    f32 getFloat(const char* name) const override;
    void addStringW(const char* name, const char16_t* value) override;
    void addString(const char* name, const char* value) override;
    core::stringc getString(s32 index) const override;
    // Writes into the caller's buffer, with capacity as its size, and returns nothing; a caller
    // that must notice a shortened text should use the overload that returns a stringc.
    void getString(const char* name, char* target, s32 capacity) const override;
    core::stringc getString(const char* name) const override;
    core::stringw getStringW(s32 index) const override;
    void getStringW(const char* name, char16_t* target, s32 capacity) const override;
    core::stringw getStringW(const char* name) const override;
    void addBinary(const char* name, const void* data, s32 count) override;
    // The length of the stored data is not reported back, so the caller has to know how much of
    // outData is meaningful.
    void getBinary(s32 index, void* outData, s32 maxLength) const override;
    void getBinary(const char* name, void* outData, s32 maxLength) const override;
    void addStringArray(const char* name, const core::array<core::stringw>& value) override;
    core::array<core::stringw> getStringArray(s32 index) const override;
    core::array<core::stringw> getStringArray(const char* name) const override;
    void addBool(const char* name, bool value) override;
    bool getBool(s32 index) const override;
    bool getBool(const char* name) const override;

    // The five overloads differ in how the chosen value is given, as a number, narrow text or
    // UTF-16 text, and in the character type of the literal list.
    void addEnum(const char* name, s32 enumValue, const char* const* literals) override;
    void addEnum(const char* name, const char* enumValue, const char* const* literals) override;
    void addEnum(const char* name, const char16_t* enumValue, const char16_t* const* literals) override;
    void addEnum(const char* name, const char* enumValue, const char16_t* const* literals) override;
    void addEnum(const char* name, s32 enumValue, const char16_t* const* literals) override;
    const char16_t* getEnum(s32 index) const override;
    // By index this lookup exists for narrow literal lists alone; by name it accepts narrow and
    // UTF-16 lists.
    s32 getEnumIndex(s32 index, const char* const* literals) const override;
    s32 getEnumIndex(const char* name, const char16_t* const* literals) const override;
    s32 getEnumIndex(const char* name, const char* const* literals) const override;
    const char16_t* getEnum(const char* name) const override;
    // The result goes into an array supplied by the caller rather than into a returned one, unlike
    // getStringArray.
    void getEnumLiterals(s32 index, core::array<core::stringw>& out) const override;
    void getEnumLiterals(const char* name, core::array<core::stringw>& out) const override;

    void addColor(const char* name, u32 argb) override;
    u32 getColor(s32 index) const override;
    u32 getColor(const char* name) const override;
    void addColorf(const char* name, const core::colorf& value) override;
    core::colorf getColorf(s32 index) const override;
    core::colorf getColorf(const char* name) const override;
    void addVector3d(const char* name, const core::vector3df& value) override;
    core::vector3df getVector3d(s32 index) const override;
    core::vector3df getVector3d(const char* name) const override;
    void addPosition(const char* name, const core::position2di& value) override;
    core::position2di getPosition(s32 index) const override;
    core::position2di getPosition(const char* name) const override;
    void addRect(const char* name, const core::recti& value) override;
    core::recti getRect(s32 index) const override;
    core::recti getRect(const char* name) const override;
    void addMatrix(const char* name, const core::matrix& value) override;
    core::matrix getMatrix(s32 index) const override;
    core::matrix getMatrix(const char* name) const override;
    void addQuaternion(const char* name, const core::quaternion& value) override;
    core::quaternion getQuaternion(s32 index) const override;
    core::quaternion getQuaternion(const char* name) const override;
    void addBox(const char* name, const core::box3df& value) override;
    core::box3df getBox(s32 index) const override;
    core::box3df getBox(const char* name) const override;
    void addPlane(const char* name, const core::plane3df& value) override;
    core::plane3df getPlane(s32 index) const override;
    core::plane3df getPlane(const char* name) const override;
    void addTriangle(const char* name, const core::triangle3df& value) override;
    core::triangle3df getTriangle(s32 index) const override;
    core::triangle3df getTriangle(const char* name) const override;
    void addLine2d(const char* name, const core::line2df& value) override;
    core::line2df getLine2d(s32 index) const override;
    core::line2df getLine2d(const char* name) const override;
    void addLine3d(const char* name, const core::line3df& value) override;
    core::line3df getLine3d(s32 index) const override;
    core::line3df getLine3d(const char* name) const override;

    // A void pointer carries neither type nor size, so whoever reads it back must already know
    // what it points to.
    void addUserPointer(const char* name, void* value) override;
    void* getUserPointer(s32 index) const override;
    void* getUserPointer(const char* name) const override;

private:
    // Null for an invalid position or a name not found.
    IAttribute* at(s32 index) const;
    // A const method that hands out a non-const attribute: constness covers the array of pointers,
    // not the objects behind them. The pointer is borrowed, so a caller that keeps it needs a grab
    // of its own.
    IAttribute* find(const char* name) const;
    // Takes over the caller's reference.
    void append(IAttribute* attribute);
    // Drops the first attribute of that name, if any.
    void remove(const char* name);

    // One counted reference per element, in insertion order; the element's index is the position
    // that the public methods accept.
    core::array<IAttribute*> Attributes;
};
} // namespace kem::io
