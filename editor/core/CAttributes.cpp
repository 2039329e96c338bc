/*
 * Keeps an ordered list of named, typed attributes and gives access to them by index or by name.
 * Every typed group follows one pattern: add appends a new attribute object, get forwards to the
 * attribute found or returns a fixed fallback, set by index changes only what exists, and set by
 * name changes the first match or adds one. Lookups go through at and find, which answer null for
 * a miss. The values and any conversion between types belong to the attribute classes. The list
 * holds one reference to each attribute, given up in remove and clear.
 */
#include "core/CAttributes.h"

#include "core/CBoolAttribute.h"
#include "core/CEnumAttribute.h"
#include "core/CFloatAttribute.h"
#include "core/CIntAttribute.h"
#include "core/CNumbersAttribute.h"
#include "core/CStringAttribute.h"
#include "core/CStringWArrayAttribute.h"
#include "core/CUserPointerAttribute.h"
#include "core/kemUtf16.h"

#include <type_traits>

namespace kem::io
{
namespace
{
// Copies as much of text as fits with its terminator; nothing when there is
// no room even for that.
template <typename T> void copyBounded(const core::string<T>& text, T* target, s32 capacity)
{
    // Also guards the casts below: a negative capacity would turn into a huge unsigned one.
    if (!target || capacity <= 0)
        return;
    u32 count = text.size();
    // One place is kept for the terminator, so a capacity of 4 takes at most 3 characters.
    if (count > static_cast<u32>(capacity) - 1)
    {
        count = static_cast<u32>(capacity) - 1;
        if constexpr (std::is_same_v<T, char16_t>)
        {
            // A cut must not leave half a surrogate pair. With "a" followed by a pair (3 units)
            // and capacity 3, the count drops to 2, the unit at 1 is a high surrogate, and only
            // "a" is copied.
            if (count > 0 && core::isHighSurrogate(text[count - 1]))
                --count;
        }
    }
    for (u32 i = 0; i < count; ++i)
        target[i] = text[i];
    target[count] = 0;
}

// Finds the place of a value in a table of literals that must end with a null pointer; without
// that end the loop would run past the table. The first match wins, and -1 stands for no match, a
// null value or a null table. For the table "off", "on", null the value "on" gives 1.
template <typename T> s32 literalIndex(const char16_t* value, const T* const* literals)
{
    if (!value || !literals)
        return -1;
    const core::stringw text(value);
    for (s32 i = 0; literals[i]; ++i)
    {
        // Each literal is turned into a stringw first, so that one comparison serves tables of
        // narrow and of UTF-16 texts.
        if (core::stringw(literals[i]) == text)
            return i;
    }
    return -1;
}

// The type tag is asked before the cast, so a null or an attribute of another type ends here. An
// attribute that carries the tag without being a CEnumAttribute still gives null.
const CEnumAttribute* asEnum(const IAttribute* attribute)
{
    if (!attribute || attribute->getType() != EAT_ENUM)
        return nullptr;
    return dynamic_cast<const CEnumAttribute*>(attribute);
}
} // namespace

// Lets callers make a list through the interface, without knowing the class. The new object
// belongs to the caller.
IAttributes* createAttributes()
{
    return new CAttributes();
}

// The list stores plain pointers, so the references have to be given back by hand.
CAttributes::~CAttributes()
{
    clear();
}

// Takes any index: negative ones are refused before the cast to unsigned, and those past the end
// after it. The methods that take an index rely on this and check only for null.
IAttribute* CAttributes::at(s32 index) const
{
    if (index < 0 || static_cast<u32>(index) >= Attributes.size())
        return nullptr;
    return Attributes[static_cast<u32>(index)];
}

// The counterpart of at for names; null when no attribute has the name or the name itself is null.
IAttribute* CAttributes::find(const char* name) const
{
    const s32 index = findAttribute(name);
    return index < 0 ? nullptr : Attributes[static_cast<u32>(index)];
}

// Takes over the reference that came with the new object, so no further one is taken. Nothing
// looks for an attribute of the same name: a second one is stored too, but lookups by name keep
// finding the first.
void CAttributes::append(IAttribute* attribute)
{
    Attributes.push_back(attribute);
}

// Removes the first attribute of that name only; a later duplicate then becomes the one found.
// Indices obtained earlier may name another attribute afterwards.
void CAttributes::remove(const char* name)
{
    const s32 index = findAttribute(name);
    if (index < 0)
        return;
    // Dropped while the list still holds the pointer; after the erase this place no longer refers
    // to it.
    Attributes[static_cast<u32>(index)]->drop();
    Attributes.erase(static_cast<u32>(index));
}

// --- general ---

u32 CAttributes::getAttributeCount() const
{
    return Attributes.size();
}

// Null for an index out of range, so a caller must test the result before using it as text.
const char* CAttributes::getAttributeName(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getName().c_str() : nullptr;
}

// EAT_UNKNOWN is the answer for an index out of range, not an error.
AttributeType CAttributes::getAttributeType(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getType() : EAT_UNKNOWN;
}

AttributeType CAttributes::getAttributeType(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getType() : EAT_UNKNOWN;
}

// Unlike getAttributeName this gives a readable text for a bad index, so the result can be printed
// without a test.
const char16_t* CAttributes::getAttributeTypeName(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getTypeName() : u"unknown";
}

const char16_t* CAttributes::getAttributeTypeName(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getTypeName() : u"unknown";
}

// The way to tell a missing attribute from one that holds the fallback value, which the getters
// cannot do.
bool CAttributes::existsAttribute(const char* name) const
{
    return findAttribute(name) >= 0;
}

// Walks the list from the front, so the first of several equal names wins and the cost grows with
// the number of attributes. Code that reads one attribute many times does better to keep the
// index, as long as nothing is removed.
s32 CAttributes::findAttribute(const char* name) const
{
    // Makes a null name a plain miss for everything that looks up by name.
    if (!name)
        return -1;
    for (u32 i = 0; i < Attributes.size(); ++i)
    {
        if (Attributes[i]->getName() == name)
            return static_cast<s32>(i);
    }
    return -1;
}

// Every reference is given up first and the list emptied afterwards; dropped pointers left in it
// would be dropped again by the next clear or by the destructor.
void CAttributes::clear()
{
    for (IAttribute* attribute : Attributes)
        attribute->drop();
    Attributes.clear();
}

// --- texts ---

void CAttributes::addString(const char* name, const char* value)
{
    append(new CStringAttribute(name, value));
}

// Makes the same attribute class as addString; only the constructor differs, chosen by the type of
// the value.
void CAttributes::addStringW(const char* name, const char16_t* value)
{
    append(new CStringAttribute(name, value));
}

// Asks whatever attribute stands at the index, text or not; how a number reads as text is up to
// its class. A missing attribute reads as an empty text.
core::stringc CAttributes::getString(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getString() : core::stringc();
}

core::stringc CAttributes::getString(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getString() : core::stringc();
}

// Goes through the returned string, so a missing attribute leaves an empty, terminated text in the
// target. A text that does not fit is cut without notice to the caller.
void CAttributes::getString(const char* name, char* target, s32 capacity) const
{
    copyBounded(getString(name), target, capacity);
}

core::stringw CAttributes::getStringW(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getStringW() : core::stringw();
}

core::stringw CAttributes::getStringW(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getStringW() : core::stringw();
}

// The bounded copy of UTF-16 text; capacity counts char16_t units including the terminator, not
// bytes.
void CAttributes::getStringW(const char* name, char16_t* target, s32 capacity) const
{
    copyBounded(getStringW(name), target, capacity);
}

// An index never adds an attribute: out of range, the call does nothing.
void CAttributes::setString(s32 index, const char* value)
{
    if (IAttribute* attribute = at(index))
        attribute->setString(value);
}

// Null means removal here, so the order of the tests matters: it is settled before any lookup. An
// empty text is a value like any other and is stored.
void CAttributes::setString(const char* name, const char* value)
{
    if (!value)
        remove(name);
    else if (IAttribute* attribute = find(name))
        attribute->setString(value);
    else
        addString(name, value);
}

// Null is handed to the attribute as it comes; only the version by name treats it as a removal.
void CAttributes::setStringW(s32 index, const char16_t* value)
{
    if (IAttribute* attribute = at(index))
        attribute->setStringW(value);
}

// Same rules as setString by name, null included. An existing attribute keeps its place in the
// list and its class.
void CAttributes::setStringW(const char* name, const char16_t* value)
{
    if (!value)
        remove(name);
    else if (IAttribute* attribute = find(name))
        attribute->setStringW(value);
    else
        addStringW(name, value);
}

// --- bytes ---

void CAttributes::addBinary(const char* name, const void* data, s32 count)
{
    append(new CBinaryAttribute(name, data, count));
}

// For a missing attribute outData is left untouched and nothing is reported, so the caller should
// fill it beforehand or ask existsAttribute.
void CAttributes::getBinary(s32 index, void* outData, s32 maxLength) const
{
    if (const IAttribute* attribute = at(index))
        attribute->getBinary(outData, maxLength);
}

void CAttributes::getBinary(const char* name, void* outData, s32 maxLength) const
{
    if (const IAttribute* attribute = find(name))
        attribute->getBinary(outData, maxLength);
}

void CAttributes::setBinary(s32 index, const void* data, s32 count)
{
    if (IAttribute* attribute = at(index))
        attribute->setBinary(data, count);
}

// A null data pointer does not remove the attribute, unlike in setString; it is passed on with its
// count.
void CAttributes::setBinary(const char* name, const void* data, s32 count)
{
    if (IAttribute* attribute = find(name))
        attribute->setBinary(data, count);
    else
        addBinary(name, data, count);
}

// --- enumerations ---

void CAttributes::addEnum(const char* name, s32 enumValue, const char* const* literals)
{
    // Made without a value and then set by number. The cast on the null is needed: a bare one
    // would not say which text type is meant.
    auto* attribute = new CEnumAttribute(name, static_cast<const char*>(nullptr), literals);
    // Set before the attribute joins the list, so the list never shows it without its value.
    attribute->setInt(enumValue);
    append(attribute);
}

void CAttributes::addEnum(const char* name, const char* enumValue, const char* const* literals)
{
    append(new CEnumAttribute(name, enumValue, literals));
}

// The variants with texts differ only in the types of value and literals; each goes to the
// matching constructor of CEnumAttribute.
void CAttributes::addEnum(const char* name, const char16_t* enumValue, const char16_t* const* literals)
{
    append(new CEnumAttribute(name, enumValue, literals));
}

void CAttributes::addEnum(const char* name, const char* enumValue, const char16_t* const* literals)
{
    append(new CEnumAttribute(name, enumValue, literals));
}

// The variant for UTF-16 literals, built in the same two steps as the narrow one.
void CAttributes::addEnum(const char* name, s32 enumValue, const char16_t* const* literals)
{
    auto* attribute = new CEnumAttribute(name, static_cast<const char16_t*>(nullptr), literals);
    attribute->setInt(enumValue);
    append(attribute);
}

// Forwarded to an attribute of any type, whereas getEnumIndex accepts real enumerations only. Null
// for a missing attribute.
const char16_t* CAttributes::getEnum(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getEnum() : nullptr;
}

const char16_t* CAttributes::getEnum(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getEnum() : nullptr;
}

// The index returned is a place in the caller's table, not in the literals stored with the
// attribute, so the two may be ordered differently. A result of -1 covers a missing attribute, one
// of another type and a value the table lacks; test it before using it as an index.
s32 CAttributes::getEnumIndex(s32 index, const char* const* literals) const
{
    const CEnumAttribute* attribute = asEnum(at(index));
    return attribute ? literalIndex(attribute->getEnum(), literals) : -1;
}

s32 CAttributes::getEnumIndex(const char* name, const char16_t* const* literals) const
{
    const CEnumAttribute* attribute = asEnum(find(name));
    return attribute ? literalIndex(attribute->getEnum(), literals) : -1;
}

s32 CAttributes::getEnumIndex(const char* name, const char* const* literals) const
{
    const CEnumAttribute* attribute = asEnum(find(name));
    return attribute ? literalIndex(attribute->getEnum(), literals) : -1;
}

// The output is replaced as a whole for an enumeration and left as it was otherwise. A caller that
// reuses one array in a loop would see the previous literals again after a miss.
void CAttributes::getEnumLiterals(s32 index, core::array<core::stringw>& out) const
{
    if (const CEnumAttribute* attribute = asEnum(at(index)))
        out = attribute->getEnumLiterals();
}

void CAttributes::getEnumLiterals(const char* name, core::array<core::stringw>& out) const
{
    if (const CEnumAttribute* attribute = asEnum(find(name)))
        out = attribute->getEnumLiterals();
}

void CAttributes::setEnum(s32 index, const char16_t* enumValue, const char16_t* const* literals)
{
    if (IAttribute* attribute = at(index))
        attribute->setEnum(enumValue, literals);
}

// A new attribute gets both value and literals; an existing one of any type is handed both and
// decides what to do with them.
void CAttributes::setEnum(const char* name, const char16_t* enumValue, const char16_t* const* literals)
{
    if (IAttribute* attribute = find(name))
        attribute->setEnum(enumValue, literals);
    else
        addEnum(name, enumValue, literals);
}

// --- numbers and pointers ---

void CAttributes::addInt(const char* name, s32 value)
{
    append(new CIntAttribute(name, value));
}

// The type is not checked: an attribute of another class answers with its own getInt. The 0 for a
// missing attribute looks the same as a stored 0.
s32 CAttributes::getInt(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getInt() : 0;
}

s32 CAttributes::getInt(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getInt() : 0;
}

void CAttributes::setInt(s32 index, s32 value)
{
    if (IAttribute* attribute = at(index))
        attribute->setInt(value);
}

// Updates in place when the name exists, so repeated calls do not pile up duplicates as repeated
// calls of addInt would.
void CAttributes::setInt(const char* name, s32 value)
{
    if (IAttribute* attribute = find(name))
        attribute->setInt(value);
    else
        addInt(name, value);
}

void CAttributes::addFloat(const char* name, f32 value)
{
    append(new CFloatAttribute(name, value));
}

f32 CAttributes::getFloat(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getFloat() : 0.0f;
}

f32 CAttributes::getFloat(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getFloat() : 0.0f;
}

void CAttributes::setFloat(s32 index, f32 value)
{
    if (IAttribute* attribute = at(index))
        attribute->setFloat(value);
}

// An existing attribute keeps its type: setting a float on one made by addInt calls that
// attribute's setFloat and does not turn it into a float attribute.
void CAttributes::setFloat(const char* name, f32 value)
{
    if (IAttribute* attribute = find(name))
        attribute->setFloat(value);
    else
        addFloat(name, value);
}

void CAttributes::addBool(const char* name, bool value)
{
    append(new CBoolAttribute(name, value));
}

bool CAttributes::getBool(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getBool() : false;
}

// Missing reads as false, so an option that should be on by default needs existsAttribute first.
bool CAttributes::getBool(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getBool() : false;
}

void CAttributes::setBool(s32 index, bool value)
{
    if (IAttribute* attribute = at(index))
        attribute->setBool(value);
}

void CAttributes::setBool(const char* name, bool value)
{
    if (IAttribute* attribute = find(name))
        attribute->setBool(value);
    else
        addBool(name, value);
}

void CAttributes::addStringArray(const char* name, const core::array<core::stringw>& value)
{
    append(new CStringWArrayAttribute(name, value));
}

// Returns an array by value, empty when the attribute is missing; changes to it do not reach the
// list, for which setStringArray is needed.
core::array<core::stringw> CAttributes::getStringArray(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getStringArray() : core::array<core::stringw>();
}

core::array<core::stringw> CAttributes::getStringArray(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getStringArray() : core::array<core::stringw>();
}

void CAttributes::setStringArray(s32 index, const core::array<core::stringw>& value)
{
    if (IAttribute* attribute = at(index))
        attribute->setStringArray(value);
}

// An empty array is stored as a value and does not remove the attribute.
void CAttributes::setStringArray(const char* name, const core::array<core::stringw>& value)
{
    if (IAttribute* attribute = find(name))
        attribute->setStringArray(value);
    else
        addStringArray(name, value);
}

void CAttributes::addUserPointer(const char* name, void* value)
{
    append(new CUserPointerAttribute(name, value));
}

// Null both for a missing attribute and for one that holds a null pointer.
void* CAttributes::getUserPointer(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getUserPointer() : nullptr;
}

void* CAttributes::getUserPointer(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getUserPointer() : nullptr;
}

void CAttributes::setUserPointer(s32 index, void* value)
{
    if (IAttribute* attribute = at(index))
        attribute->setUserPointer(value);
}

// Null is stored like any other pointer; remove is the way to take the attribute out.
void CAttributes::setUserPointer(const char* name, void* value)
{
    if (IAttribute* attribute = find(name))
        attribute->setUserPointer(value);
    else
        addUserPointer(name, value);
}

// --- records ---

void CAttributes::addColor(const char* name, u32 argb)
{
    append(new CColorAttribute(name, argb));
}

// The fallback is 0 in all four channels, alpha included, while getColorf falls back to a last
// component of 1. The two therefore disagree about a missing colour.
u32 CAttributes::getColor(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getColor() : 0u;
}

u32 CAttributes::getColor(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getColor() : 0u;
}

void CAttributes::setColor(s32 index, u32 argb)
{
    if (IAttribute* attribute = at(index))
        attribute->setColor(argb);
}

void CAttributes::setColor(const char* name, u32 argb)
{
    if (IAttribute* attribute = find(name))
        attribute->setColor(argb);
    else
        addColor(name, argb);
}

void CAttributes::addColorf(const char* name, const core::colorf& value)
{
    append(new CColorfAttribute(name, value));
}

// The same fallback is written out again in the version by name; the two have to change together,
// or a miss would read differently by index and by name.
core::colorf CAttributes::getColorf(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getColorf() : core::colorf{0.0f, 0.0f, 0.0f, 1.0f};
}

core::colorf CAttributes::getColorf(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getColorf() : core::colorf{0.0f, 0.0f, 0.0f, 1.0f};
}

void CAttributes::setColorf(s32 index, const core::colorf& value)
{
    if (IAttribute* attribute = at(index))
        attribute->setColorf(value);
}

// Works on any attribute of that name, also one made by addColor, whose class then decides how the
// float components are kept.
void CAttributes::setColorf(const char* name, const core::colorf& value)
{
    if (IAttribute* attribute = find(name))
        attribute->setColorf(value);
    else
        addColorf(name, value);
}

void CAttributes::addVector3d(const char* name, const core::vector3df& value)
{
    append(new CVector3DAttribute(name, value));
}

// A missing vector reads as the origin, which is also a common stored value.
core::vector3df CAttributes::getVector3d(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getVector3d() : core::vector3df{0.0f, 0.0f, 0.0f};
}

core::vector3df CAttributes::getVector3d(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getVector3d() : core::vector3df{0.0f, 0.0f, 0.0f};
}

void CAttributes::setVector3d(s32 index, const core::vector3df& value)
{
    if (IAttribute* attribute = at(index))
        attribute->setVector3d(value);
}

void CAttributes::setVector3d(const char* name, const core::vector3df& value)
{
    if (IAttribute* attribute = find(name))
        attribute->setVector3d(value);
    else
        addVector3d(name, value);
}

void CAttributes::addPosition(const char* name, const core::position2di& value)
{
    append(new CPosition2DAttribute(name, value));
}

// Whole-number coordinates; a missing position reads as 0, 0.
core::position2di CAttributes::getPosition(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getPosition() : core::position2di(0, 0);
}

core::position2di CAttributes::getPosition(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getPosition() : core::position2di(0, 0);
}

void CAttributes::setPosition(s32 index, const core::position2di& value)
{
    if (IAttribute* attribute = at(index))
        attribute->setPosition(value);
}

void CAttributes::setPosition(const char* name, const core::position2di& value)
{
    if (IAttribute* attribute = find(name))
        attribute->setPosition(value);
    else
        addPosition(name, value);
}

void CAttributes::addRect(const char* name, const core::recti& value)
{
    append(new CRectAttribute(name, value));
}

// The fallback is a rectangle with all four values 0, so it has no area.
core::recti CAttributes::getRect(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getRect() : core::recti(0, 0, 0, 0);
}

core::recti CAttributes::getRect(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getRect() : core::recti(0, 0, 0, 0);
}

void CAttributes::setRect(s32 index, const core::recti& value)
{
    if (IAttribute* attribute = at(index))
        attribute->setRect(value);
}

// The rectangle goes on as given; its corners are neither ordered nor checked here.
void CAttributes::setRect(const char* name, const core::recti& value)
{
    if (IAttribute* attribute = find(name))
        attribute->setRect(value);
    else
        addRect(name, value);
}

void CAttributes::addMatrix(const char* name, const core::matrix& value)
{
    append(new CMatrixAttribute(name, value));
}

// A missing attribute gives whatever matrix the default constructor makes, so a change to that
// constructor changes this fallback too.
core::matrix CAttributes::getMatrix(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getMatrix() : core::matrix();
}

core::matrix CAttributes::getMatrix(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getMatrix() : core::matrix();
}

void CAttributes::setMatrix(s32 index, const core::matrix& value)
{
    if (IAttribute* attribute = at(index))
        attribute->setMatrix(value);
}

void CAttributes::setMatrix(const char* name, const core::matrix& value)
{
    if (IAttribute* attribute = find(name))
        attribute->setMatrix(value);
    else
        addMatrix(name, value);
}

void CAttributes::addQuaternion(const char* name, const core::quaternion& value)
{
    append(new CQuaternionAttribute(name, value));
}

// The fallback is not all zeros: it is built from 0, 1, 0, 0 in the constructor's order, the same
// as in the version by name.
core::quaternion CAttributes::getQuaternion(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getQuaternion() : core::quaternion(0.0f, 1.0f, 0.0f, 0.0f);
}

core::quaternion CAttributes::getQuaternion(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getQuaternion() : core::quaternion(0.0f, 1.0f, 0.0f, 0.0f);
}

void CAttributes::setQuaternion(s32 index, const core::quaternion& value)
{
    if (IAttribute* attribute = at(index))
        attribute->setQuaternion(value);
}

void CAttributes::setQuaternion(const char* name, const core::quaternion& value)
{
    if (IAttribute* attribute = find(name))
        attribute->setQuaternion(value);
    else
        addQuaternion(name, value);
}

void CAttributes::addBox(const char* name, const core::box3df& value)
{
    append(new CBBoxAttribute(name, value));
}

// A missing box has both corners at the origin and so looks like a box around that single point.
// Merging it into other bounds unchecked would pull the origin in.
core::box3df CAttributes::getBox(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getBox() : core::box3df{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
}

core::box3df CAttributes::getBox(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getBox() : core::box3df{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
}

void CAttributes::setBox(s32 index, const core::box3df& value)
{
    if (IAttribute* attribute = at(index))
        attribute->setBox(value);
}

void CAttributes::setBox(const char* name, const core::box3df& value)
{
    if (IAttribute* attribute = find(name))
        attribute->setBox(value);
    else
        addBox(name, value);
}

void CAttributes::addPlane(const char* name, const core::plane3df& value)
{
    append(new CPlaneAttribute(name, value));
}

// The fallback plane has the normal 0, 1, 0 and a distance of zero, so its normal can be used
// without a test for zero length.
core::plane3df CAttributes::getPlane(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getPlane() : core::plane3df{{0.0f, 1.0f, 0.0f}, -0.0f};
}

core::plane3df CAttributes::getPlane(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getPlane() : core::plane3df{{0.0f, 1.0f, 0.0f}, -0.0f};
}

void CAttributes::setPlane(s32 index, const core::plane3df& value)
{
    if (IAttribute* attribute = at(index))
        attribute->setPlane(value);
}

void CAttributes::setPlane(const char* name, const core::plane3df& value)
{
    if (IAttribute* attribute = find(name))
        attribute->setPlane(value);
    else
        addPlane(name, value);
}

void CAttributes::addTriangle(const char* name, const core::triangle3df& value)
{
    append(new CTriangleAttribute(name, value));
}

// The empty braces value-initialise the triangle, so no stray values come back for a missing
// attribute.
core::triangle3df CAttributes::getTriangle(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getTriangle() : core::triangle3df{};
}

core::triangle3df CAttributes::getTriangle(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getTriangle() : core::triangle3df{};
}

void CAttributes::setTriangle(s32 index, const core::triangle3df& value)
{
    if (IAttribute* attribute = at(index))
        attribute->setTriangle(value);
}

// All corners are replaced together; to move one, read the triangle, change it and set it again.
void CAttributes::setTriangle(const char* name, const core::triangle3df& value)
{
    if (IAttribute* attribute = find(name))
        attribute->setTriangle(value);
    else
        addTriangle(name, value);
}

void CAttributes::addLine2d(const char* name, const core::line2df& value)
{
    append(new CLine2dAttribute(name, value));
}

// Start and end are both 0, 0 for a missing line, so its length is zero; code that divides by the
// length has to expect that.
core::line2df CAttributes::getLine2d(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getLine2d() : core::line2df{{0.0f, 0.0f}, {0.0f, 0.0f}};
}

core::line2df CAttributes::getLine2d(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getLine2d() : core::line2df{{0.0f, 0.0f}, {0.0f, 0.0f}};
}

void CAttributes::setLine2d(s32 index, const core::line2df& value)
{
    if (IAttribute* attribute = at(index))
        attribute->setLine2d(value);
}

void CAttributes::setLine2d(const char* name, const core::line2df& value)
{
    if (IAttribute* attribute = find(name))
        attribute->setLine2d(value);
    else
        addLine2d(name, value);
}

void CAttributes::addLine3d(const char* name, const core::line3df& value)
{
    append(new CLine3dAttribute(name, value));
}

// The fallback has zero length, as for the 2D line.
core::line3df CAttributes::getLine3d(s32 index) const
{
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getLine3d() : core::line3df{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
}

core::line3df CAttributes::getLine3d(const char* name) const
{
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getLine3d() : core::line3df{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
}

void CAttributes::setLine3d(s32 index, const core::line3df& value)
{
    if (IAttribute* attribute = at(index))
        attribute->setLine3d(value);
}

// The 2D and 3D lines share one set of names: if a 2D line already has this name, it receives the
// call and no 3D attribute is added.
void CAttributes::setLine3d(const char* name, const core::line3df& value)
{
    if (IAttribute* attribute = find(name))
        attribute->setLine3d(value);
    else
        addLine3d(name, value);
}
} // namespace kem::io
