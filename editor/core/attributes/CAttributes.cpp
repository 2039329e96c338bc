/*
 * Keeps a list of named, typed values in the order they were added, and finds them by position or
 * by name. Plain numbers, texts, colors, positions and rectangles sit directly in their entry;
 * other kinds, and values set in a form their entry cannot hold, live in a reference-counted
 * attribute object. Names and first texts are carved from memory blocks that are released or
 * reused as a whole, while texts that outgrow their place get a buffer of their own. The adds
 * append an entry, the name-based sets look for one first and add only when none is found, and the
 * gets fall back to a default. Name lookups try the entry after the last hit, then a linear search
 * or a hash index that is made when first needed and dropped when positions change.
 */
#include "core/attributes/CAttributes.h"

#include "core/attributes/CBoolAttribute.h"
#include "core/attributes/CEnumAttribute.h"
#include "core/attributes/CFloatAttribute.h"
#include "core/attributes/CIntAttribute.h"
#include "core/attributes/CNumbersAttribute.h"
#include "core/attributes/CStringAttribute.h"
#include "core/attributes/CStringWArrayAttribute.h"
#include "core/attributes/CUserPointerAttribute.h"
#include "core/text/kemNameBytesEqual.h"
#include "core/text/kemUtf16.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace kem::io
{
namespace
{
// Caps the doubling of blocks, not the size of a request: after a 4096-byte block comes one of
// 8192, then 8192 again, while a 20000-byte text still gets a block of exactly 20000 bytes.
constexpr u32 largestBlockSize = 8192;
// Texts are measured in u32 bytes with room for block padding.
constexpr std::size_t largestTextBytes = 0xFFFFFF00u;
constexpr std::size_t firstEntryCount = 8;
// Smaller sets are searched from the start; larger ones through the index.
constexpr std::size_t indexedFrom = 12;

// The type names of the kinds held in place, as their attribute classes
// give them.
struct STypeName
{
    AttributeType type;
    const char16_t* name;
};

// Has to list each kind that is held without an object, as a kind left out would report its type
// name as "unknown".
constexpr STypeName inPlaceTypeNames[] = {
    {EAT_INT, u"int"},   {EAT_FLOAT, u"float"}, {EAT_STRING, u"string"},       {EAT_BOOL, u"bool"},
    {EAT_ENUM, u"enum"}, {EAT_COLOR, u"color"}, {EAT_POSITION2D, u"position"}, {EAT_RECT, u"rect"},
};

const char16_t* inPlaceTypeName(AttributeType type)
{
    for (const STypeName& entry : inPlaceTypeNames)
        if (entry.type == type)
            return entry.name;
    return u"unknown";
}

// Copies as much of text as fits with its terminator; nothing when there is
// no room even for that.
template <typename T> void copyBounded(const core::string<T>& text, T* target, s32 capacity)
{
    // The capacity test also protects the subtractions below: a capacity of 0 would turn capacity
    // - 1 into the largest u32, and the whole text would be copied.
    if (!target || capacity <= 0)
        return;
    u32 count = text.size();
    if (count > static_cast<u32>(capacity) - 1)
    {
        // One place is kept for the terminator. With a capacity of 5, "hello" is cut to "hell" and
        // the fifth place takes the zero; with a capacity of 1 only the zero is written.
        count = static_cast<u32>(capacity) - 1;
        if constexpr (std::is_same_v<T, char16_t>)
        {
            // A cut must not leave half of a surrogate pair. With units A, B, high, low and a
            // capacity of 4, count is first 3, the third unit is a high surrogate, and so only A
            // and B are copied.
            if (count > 0 && core::isHighSurrogate(text[count - 1]))
                --count;
        }
    }
    for (u32 i = 0; i < count; ++i)
        target[i] = text[i];
    target[count] = 0;
}

// A literal unit as the wide engine string widens it.
char16_t wideUnit(char16_t unit)
{
    return unit;
}

char16_t wideUnit(char unit)
{
    // Goes through signed char explicitly, so the result does not depend on whether the platform's
    // char is signed. A byte of 0xE9 is -23 and becomes 0xFFE9, not 0x00E9; ASCII keeps its value.
    return static_cast<char16_t>(static_cast<s16>(static_cast<signed char>(unit)));
}

template <typename T> bool sameText(const char16_t* text, const T* literal)
{
    for (;; ++text, ++literal)
    {
        // The mismatch test has to come first: once it has passed, a zero in text means that
        // literal ended at the same place. "ab" against "abc" fails at the third unit, zero
        // against c.
        if (*text != wideUnit(*literal))
            return false;
        if (!*text)
            return true;
    }
}

// The list ends at a null pointer, so an array passed here needs one as its last element. With
// "none", "left", "right", null, the value "right" gives 2. The comparison is case-sensitive and
// the first match wins; a null value or list gives -1.
template <typename T> s32 literalIndex(const char16_t* value, const T* const* literals)
{
    if (!value || !literals)
        return -1;
    for (s32 i = 0; literals[i]; ++i)
    {
        if (sameText(value, literals[i]))
            return i;
    }
    return -1;
}

const CEnumAttribute* asEnumObject(const IAttribute& attribute)
{
    // The cheap type test spares the dynamic_cast for other kinds; the cast then answers null if
    // an object reports EAT_ENUM without being a CEnumAttribute.
    if (attribute.getType() != EAT_ENUM)
        return nullptr;
    return dynamic_cast<const CEnumAttribute*>(&attribute);
}

// Counts units without the terminator. A null text counts as 0, which lets the adds and sets pass
// null on to setText, where a length of 0 stores an empty text and the pointer is not read.
template <typename T> u32 lengthOf(const T* text)
{
    u32 length = 0;
    if (text)
        while (text[length])
            ++length;
    return length;
}

// An empty text is stored as a null pointer, so readers come through here to get a terminated text
// instead. The empty array is static, so a pointer to it stays valid after the call.
template <typename T> const T* textOf(const void* text)
{
    static constexpr T empty[1] = {};
    return text ? static_cast<const T*>(text) : empty;
}
} // namespace

IAttributes* createAttributes()
{
    return new CAttributes();
}

// Objects and separately allocated text buffers are held by raw pointers in the entries and have
// to be given back by hand.
CAttributes::~CAttributes()
{
    releaseAll();
}

// --- entries ---

CAttributes::SEntry* CAttributes::at(s32 index)
{
    // The pointer answered is into the entry array, so it holds only until an entry is added or
    // removed. A position out of range gives null, which the callers turn into a default or into
    // doing nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= Entries.size())
        return nullptr;
    return &Entries[static_cast<std::size_t>(index)];
}

const CAttributes::SEntry* CAttributes::at(s32 index) const
{
    return const_cast<CAttributes*>(this)->at(index);
}

CAttributes::SEntry* CAttributes::find(const char* name)
{
    const s32 index = findAttribute(name);
    return index < 0 ? nullptr : &Entries[static_cast<std::size_t>(index)];
}

const CAttributes::SEntry* CAttributes::find(const char* name) const
{
    return const_cast<CAttributes*>(this)->find(name);
}

// Hands out size bytes from the current block at an even address, so that char16_t texts can
// follow names of odd size. A stored name "ab" takes 3 bytes; the next request then starts one
// padding byte later. What is handed out is not given back singly, only together in clear() or
// with the set.
void* CAttributes::reserve(u32 size)
{
    const u32 padding = static_cast<u32>(reinterpret_cast<std::uintptr_t>(BlockSpace) & 1);
    // Only the lowest address bit matters, as the widest unit placed here is two bytes.
    if (size + padding > BlockSpaceLeft)
    {
        // The rest of the current block is given up rather than split. Doubling keeps the number
        // of blocks low as a set grows.
        u32 blockSize = BlockSize * 2;
        if (blockSize > largestBlockSize)
            blockSize = largestBlockSize;
        if (blockSize < size)
            blockSize = size;
        // Block is null while the set still writes into FirstBlock, which is part of the set and
        // must not go on the list. A full block has to be kept, since entries point into it.
        if (Block)
            FullBlocks.push_back(std::move(Block));
        Block.reset(new std::byte[blockSize]);
        BlockSpace = Block.get();
        BlockSpaceLeft = blockSize;
        // Must stay the true size of Block, because clear() sets the free space from it when it
        // takes the block up again.
        BlockSize = blockSize;
    }
    else
    {
        BlockSpace += padding;
        BlockSpaceLeft -= padding;
    }
    std::byte* reserved = BlockSpace;
    BlockSpace += size;
    BlockSpaceLeft -= size;
    return reserved;
}

// The copy keeps its address until clear() or the end of the set, as blocks are only added and a
// full one changes its owner without moving.
void* CAttributes::store(const void* bytes, u32 size)
{
    void* stored = reserve(size);
    std::memcpy(stored, bytes, size);
    return stored;
}

// Stores length units plus a terminator, picking the place by what the entry has already: nothing
// for an empty text, the old room if it is large enough, block space for a first text (fresh),
// otherwise a buffer of its own. units may point into the entry's present text, so each branch
// copies before it frees anything.
template <typename T> void CAttributes::setText(SEntry& entry, const T* units, u32 length, bool fresh)
{
    // A length near the top of the range would wrap the byte count.
    const std::size_t wideSize = (static_cast<std::size_t>(length) + 1) * sizeof(T);
    if (wideSize > largestTextBytes)
        std::abort();
    const u32 size = static_cast<u32>(wideSize);
    if (length == 0)
    {
        // Null stands for empty, whichever unit type the entry uses. The room goes too: textRoom
        // must be 0 whenever text is null, or the next set would copy to a null address.
        entry.text = nullptr;
        entry.textRoom = 0;
        delete[] entry.ownText;
        entry.ownText = nullptr;
    }
    else if (size <= entry.textRoom)
    {
        // memmove, because the new value may overlap the old one, as when a caller passes back
        // part of the text getEnum gave it. textRoom stays as it was, so a short text can grow
        // again in place: with a room of 12 bytes, five char16_t units and their zero still fit
        // after a shorter text.
        std::memmove(entry.text, units, size - sizeof(T));
        static_cast<T*>(entry.text)[length] = 0;
    }
    else if (fresh)
    {
        // Only a newly appended entry comes this way, as it has no earlier text whose room would
        // be left unused.
        entry.text = reserve(size);
        std::memcpy(entry.text, units, size - sizeof(T));
        static_cast<T*>(entry.text)[length] = 0;
        entry.textRoom = size;
    }
    else
    {
        // Texts that change get a buffer of their own, so changing one again
        // and again leaves nothing behind in the blocks.
        auto* room = new std::byte[size];
        // The copy has to be made before the old buffer is deleted, since units may lie in that
        // buffer.
        std::memcpy(room, units, size - sizeof(T));
        delete[] entry.ownText;
        entry.ownText = room;
        // Without this flag releaseAll() would pass over the entries and the buffer would not be
        // freed.
        EntriesOwn = true;
        entry.text = room;
        static_cast<T*>(entry.text)[length] = 0;
        entry.textRoom = size;
    }
    // Counts units, while textRoom counts bytes. Readers pass it on so that the text need not be
    // measured again.
    entry.textLength = length;
}

// Nothing here looks for an entry of the same name, so a name can occur more than once; lookups by
// name then answer the first one. A null name is stored as an empty one, and the replacement has
// to come before the key is made, which measures the text.
CAttributes::SEntry& CAttributes::append(const char* name, AttributeType type)
{
    const char* text = name ? name : "";
    const AttributeKey key = AttributeKey::of(text);
    return appendKeyed(text, key.length(), key.hash(), true, type);
}

const CAttributes::SEntry CAttributes::BlankEntry;

// Doubles the room, from 8 entries to 16, 32 and so on, so that adding many entries one by one
// moves each only a few times on average.
void CAttributes::growEntries()
{
    Entries.reserve(Entries.capacity() == 0 ? firstEntryCount : Entries.capacity() * 2);
}

// Finishes the entry just put at the end: gives it a copy of its name if asked, then brings the
// name index up to date or drops it. It works on Entries.back(), so it has to run before another
// entry is added.
void CAttributes::settleAppended(bool copyName)
{
    SEntry& entry = Entries.back();
    if (copyName)
    {
        // Until here the entry points at the caller's name, which may be gone after the call. The
        // extra byte takes the terminator along.
        entry.name = static_cast<const char*>(store(entry.name, entry.nameLength + 1));
        NamesCopied = true;
        // The remembered names are compared by address when an index is taken up again, and a
        // copied name has an address of its own in each filling, so the list is of no more use.
        IndexedNames.clear();
    }
    if (IndexValid)
    {
        // Keeps the table at most half full, which keeps runs of taken slots short and guarantees
        // the empty slot a search stops at. An index of 64 slots takes up to 32 entries; the 33rd
        // drops it.
        if (Entries.size() * 2 > Index.size())
        {
            IndexValid = false; // remade larger by the next lookup
            IndexedNames.clear();
        }
        else
        {
            // Has to come before the test of firstOfName below, which it sets.
            addToIndex(static_cast<u32>(Entries.size() - 1));
            // IndexedNames has to match the index exactly or be empty. A repeated name breaks the
            // rule that position i of the list is entry i of an index of distinct names, so the
            // list is given up.
            if (!IndexedNames.empty() && entry.firstOfName)
                IndexedNames.push_back(entry.name);
            else
                IndexedNames.clear();
        }
    }
}

// Appends a wide text of a known length and answers the place for its units, which the caller
// fills in; this saves a second copy for a reader that decodes as it goes. The terminator is
// already written. For a length of 0 there is nothing to fill and the answer is null, though the
// entry has been added.
char16_t* CAttributes::appendText(CAttributeNames& names, const CAttributeNames::SName& name, AttributeType type,
                                  u32 length)
{
    SEntry& entry = appendShared(names, name, type);
    entry.wide = true;
    if (length == 0)
        return nullptr;
    const std::size_t wideSize = (static_cast<std::size_t>(length) + 1) * sizeof(char16_t);
    if (wideSize > largestTextBytes)
        std::abort();
    const u32 size = static_cast<u32>(wideSize);
    auto* units = static_cast<char16_t*>(reserve(size));
    units[length] = 0;
    entry.text = units;
    entry.textRoom = size;
    entry.textLength = length;
    return units;
}

// Makes room for count more entries in one step when their number is known beforehand, in place of
// repeated doubling.
void CAttributes::reserveEntries(u32 count)
{
    Entries.reserve(Entries.size() + count);
}

// Takes over the caller's reference to object, which release() later drops. The entry copies the
// object's type, so asking for a type does not need the object.
void CAttributes::appendObject(const char* name, IAttribute* object)
{
    SEntry& entry = append(name, object->getType());
    entry.object = object;
    EntriesOwn = true;
}

// Removes only the first entry of that name; if there is another, lookups find that one from now
// on. A name that is not found, or null, changes nothing.
void CAttributes::remove(const char* name)
{
    const s32 index = findAttribute(name);
    if (index >= 0)
    {
        // Has to come before the erase, as afterwards the entry's object and buffer could no
        // longer be reached.
        release(Entries[static_cast<std::size_t>(index)]);
        Entries.erase(Entries.begin() + index);
        // Erasing moves the later entries down by one, so positions held in the index are off, and
        // so are the marks for first entries: removing the first of two equal names makes the
        // second the first.
        IndexValid = false;
        DistinctNamesBefore = 0;
        IndexedNames.clear();
    }
}

// Clears the pointers after giving up what they own, so that a second call on the same entry does
// nothing.
void CAttributes::release(SEntry& entry)
{
    if (entry.object)
        entry.object->drop();
    entry.object = nullptr;
    delete[] entry.ownText;
    entry.ownText = nullptr;
}

void CAttributes::releaseAll()
{
    // Sets holding only plain values and block texts skip the walk over their entries. This relies
    // on EntriesOwn being set wherever an entry receives an object or a buffer, as in setText,
    // appendObject and box.
    if (!EntriesOwn)
        return;
    for (SEntry& entry : Entries)
        release(entry);
    EntriesOwn = false;
}

// Gives an attribute object for reading: the entry's own with one more reference, or a temporary
// one made from the value in place, which goes with the returned pointer. The entry is left
// unchanged, so a read in an unusual form does not turn it into an object for good.
RefPtr<IAttribute> CAttributes::objectFor(const SEntry& entry) const
{
    if (entry.object)
        return RefPtr<IAttribute>::share(entry.object);
    IAttribute* object = nullptr;
    switch (entry.type)
    {
    case EAT_INT:
        object = new CIntAttribute(entry.name, entry.ints[0]);
        break;
    case EAT_FLOAT:
        object = new CFloatAttribute(entry.name, entry.real);
        break;
    case EAT_BOOL:
        object = new CBoolAttribute(entry.name, entry.ints[0] != 0);
        break;
    case EAT_STRING:
        if (entry.wide)
            object = new CStringAttribute(entry.name, textOf<char16_t>(entry.text));
        else
            object = new CStringAttribute(entry.name, textOf<char>(entry.text));
        break;
    case EAT_ENUM:
        // The typed null selects the constructor for wide literals; an enumeration held in place
        // has no list of literals to pass on.
        object =
            new CEnumAttribute(entry.name, textOf<char16_t>(entry.text), static_cast<const char16_t* const*>(nullptr));
        break;
    case EAT_COLOR:
        object = new CColorAttribute(entry.name, static_cast<u32>(entry.ints[0]));
        break;
    case EAT_POSITION2D:
        object = new CPosition2DAttribute(entry.name, core::position2di(entry.ints[0], entry.ints[1]));
        break;
    case EAT_RECT:
    default:
        object =
            new CRectAttribute(entry.name, core::recti(entry.ints[0], entry.ints[1], entry.ints[2], entry.ints[3]));
        break;
    }
    // Adopts the reference that came with new, where the early return above adds one because the
    // entry keeps its own.
    return RefPtr<IAttribute>::adopt(object);
}

// Turns an entry held in place into one with an object, for sets the plain form cannot take. This
// goes one way: later gets and sets see the object and pass over the fields in place. The entry
// keeps its type, so setting a rectangle on an int entry leaves it an int, and its attribute class
// decides what becomes of the value.
IAttribute& CAttributes::box(SEntry& entry)
{
    if (!entry.object)
    {
        // release() hands the only reference over to the entry; otherwise the object would be gone
        // at the end of this statement.
        entry.object = objectFor(entry).release();
        EntriesOwn = true;
        // The text buffer stays with the entry: the value now being set may
        // be the text this set handed out (getEnum, getStringW) and is read
        // by the object's setter after this returns.
        entry.text = nullptr;
        entry.textRoom = 0;
        entry.textLength = 0;
    }
    return *entry.object;
}

// --- values held in place; everything else is asked of the object ---

s32 CAttributes::intOf(const SEntry& entry) const
{
    // A boxed entry has to be asked through its object even if its type is int, since ints[0] is
    // no longer kept up to date after boxing.
    if (!entry.object && (entry.type == EAT_INT || entry.type == EAT_BOOL))
        return entry.ints[0];
    return objectFor(entry)->getInt();
}

f32 CAttributes::floatOf(const SEntry& entry) const
{
    if (!entry.object && entry.type == EAT_FLOAT)
        return entry.real;
    // Large integers are rounded to what a float can hold: 16777217 comes back as 16777216.
    if (!entry.object && (entry.type == EAT_INT || entry.type == EAT_BOOL))
        return static_cast<f32>(entry.ints[0]);
    return objectFor(entry)->getFloat();
}

bool CAttributes::boolOf(const SEntry& entry) const
{
    if (!entry.object && (entry.type == EAT_INT || entry.type == EAT_BOOL))
        return entry.ints[0] != 0;
    return objectFor(entry)->getBool();
}

core::stringc CAttributes::stringOf(const SEntry& entry) const
{
    // The narrow form is taken as it is, with its stored length. Wide texts and enumerations are
    // converted below, and other kinds are formatted by their attribute class.
    if (!entry.object && entry.type == EAT_STRING && !entry.wide)
        return core::stringc(textOf<char>(entry.text), entry.textLength);
    if (!entry.object && (entry.type == EAT_STRING || entry.type == EAT_ENUM))
        return core::stringc(textOf<char16_t>(entry.text));
    return objectFor(entry)->getString();
}

core::stringw CAttributes::stringWOf(const SEntry& entry) const
{
    // An empty text passes here whatever its unit type, since its pointer is null and textOf
    // supplies an empty wide one.
    if (!entry.object && (entry.type == EAT_STRING || entry.type == EAT_ENUM) && (entry.wide || !entry.textLength))
        return core::stringw(textOf<char16_t>(entry.text), entry.textLength);
    if (!entry.object && entry.type == EAT_STRING)
        return core::stringw(textOf<char>(entry.text));
    return objectFor(entry)->getStringW();
}

u32 CAttributes::colorOf(const SEntry& entry) const
{
    if (!entry.object && entry.type == EAT_COLOR)
        return static_cast<u32>(entry.ints[0]);
    return objectFor(entry)->getColor();
}

core::recti CAttributes::rectOf(const SEntry& entry) const
{
    if (!entry.object && entry.type == EAT_RECT)
        return core::recti(entry.ints[0], entry.ints[1], entry.ints[2], entry.ints[3]);
    return objectFor(entry)->getRect();
}

core::position2di CAttributes::positionOf(const SEntry& entry) const
{
    // A rectangle answers with its first corner, x1 and y1, which lie in the same two fields as a
    // position. Setting a position has no such shortcut and boxes a rectangle.
    if (!entry.object && (entry.type == EAT_POSITION2D || entry.type == EAT_RECT))
        return core::position2di(entry.ints[0], entry.ints[1]);
    return objectFor(entry)->getPosition();
}

// Answers a pointer into the entry or its object, so the caller has to copy the text if it is to
// outlast a change to the set. That is why objectFor is not used here: a temporary object would
// take its text with it on return.
const char16_t* CAttributes::enumOf(const SEntry& entry) const
{
    if (entry.object)
        return entry.object->getEnum();
    if (entry.type != EAT_ENUM)
        return nullptr;
    return textOf<char16_t>(entry.text);
}

// Keeps the entry's kind and converts the number to it: 5 set on a bool is stored as 1, on a float
// as 5.0. Only kinds without such a conversion are boxed.
void CAttributes::setIntOf(SEntry& entry, s32 value)
{
    if (!entry.object && entry.type == EAT_INT)
        entry.ints[0] = value;
    else if (!entry.object && entry.type == EAT_BOOL)
        entry.ints[0] = value != 0 ? 1 : 0;
    else if (!entry.object && entry.type == EAT_FLOAT)
        entry.real = static_cast<f32>(value);
    else
        box(entry).setInt(value);
}

// Unlike setIntOf, this boxes an int or bool entry, leaving the conversion from a fraction to the
// attribute class.
void CAttributes::setFloatOf(SEntry& entry, f32 value)
{
    if (!entry.object && entry.type == EAT_FLOAT)
        entry.real = value;
    else
        box(entry).setFloat(value);
}

void CAttributes::setBoolOf(SEntry& entry, bool value)
{
    if (!entry.object && entry.type == EAT_BOOL)
        entry.ints[0] = value ? 1 : 0;
    else
        box(entry).setBool(value);
}

// Only texts and enumerations can take a text in place; for the others the attribute class parses
// it. A narrow string entry stays narrow.
void CAttributes::setStringOf(SEntry& entry, const char* value)
{
    if (entry.object || (entry.type != EAT_STRING && entry.type != EAT_ENUM))
    {
        box(entry).setString(value);
        return;
    }
    if (entry.type == EAT_STRING && !entry.wide)
    {
        setText(entry, value, lengthOf(value), false);
        return;
    }
    // Wide texts and enumerations take the narrow text widened.
    const core::stringw widened(value);
    setText(entry, widened.c_str(), widened.size(), false);
}

// Enumerations go to an object here, while setStringOf changes them in place.
void CAttributes::setStringWOf(SEntry& entry, const char16_t* value)
{
    if (entry.object || entry.type != EAT_STRING)
    {
        box(entry).setStringW(value);
        return;
    }
    // The narrow form goes; the wide text may take its place.
    entry.wide = true;
    // The room left from the narrow text is counted in bytes and starts at an even address, so it
    // can be used for wide units: 12 bytes that held up to 11 narrow characters take up to 5 wide
    // ones.
    setText(entry, value, lengthOf(value), false);
}

void CAttributes::setColorOf(SEntry& entry, u32 argb)
{
    // The color shares the signed fields, and the casts keep all 32 bits: 0xFF000000 is stored as
    // -16777216 and colorOf turns it back into 0xFF000000.
    if (!entry.object && entry.type == EAT_COLOR)
        entry.ints[0] = static_cast<s32>(argb);
    else
        box(entry).setColor(argb);
}

void CAttributes::setRectOf(SEntry& entry, const core::recti& value)
{
    if (!entry.object && entry.type == EAT_RECT)
    {
        entry.ints[0] = value.x1;
        entry.ints[1] = value.y1;
        entry.ints[2] = value.x2;
        entry.ints[3] = value.y2;
    }
    else
        box(entry).setRect(value);
}

void CAttributes::setPositionOf(SEntry& entry, const core::position2di& value)
{
    if (!entry.object && entry.type == EAT_POSITION2D)
    {
        entry.ints[0] = value.X;
        entry.ints[1] = value.Y;
    }
    else
        box(entry).setPosition(value);
}

// Literals need an object, as an entry has no field for them. Without literals an enumeration in
// place just takes the new text, and a null text empties it; an entry already boxed passes both on
// to its object.
void CAttributes::setEnumOf(SEntry& entry, const char16_t* enumValue, const char16_t* const* literals)
{
    if (!entry.object && entry.type == EAT_ENUM && !literals)
    {
        setText(entry, enumValue, lengthOf(enumValue), false);
    }
    else
        box(entry).setEnum(enumValue, literals);
}

// --- general ---

u32 CAttributes::getAttributeCount() const
{
    return static_cast<u32>(Entries.size());
}

const char* CAttributes::getAttributeName(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? entry->name : nullptr;
}

AttributeType CAttributes::getAttributeType(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? entry->type : EAT_UNKNOWN;
}

AttributeType CAttributes::getAttributeType(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? entry->type : EAT_UNKNOWN;
}

const char16_t* CAttributes::getAttributeTypeName(s32 index) const
{
    const SEntry* entry = at(index);
    if (!entry)
        return u"unknown";
    // An object names its own type, which covers the kinds that are not in the table.
    return entry->object ? entry->object->getTypeName() : inPlaceTypeName(entry->type);
}

const char16_t* CAttributes::getAttributeTypeName(const char* name) const
{
    // A name that is not found gives -1, which the version by position answers with "unknown".
    return getAttributeTypeName(findAttribute(name));
}

bool CAttributes::existsAttribute(const char* name) const
{
    return findAttribute(name) >= 0;
}

s32 CAttributes::findAttribute(const char* name) const
{
    return name ? indexOf(AttributeKey::of(name)) : -1;
}

namespace
{
// The hash first: it tells apart nearly every other name. (A template, as
// the entry type is the set's own.)
template <typename Entry> bool isNamed(const Entry& entry, const AttributeKey& key)
{
    // The length has to be compared before the bytes, since sameBytes reads key.length() bytes of
    // both names.
    return entry.nameHash == key.hash() && entry.nameLength == key.length() &&
           kem::core::sameBytes(entry.name, key.text(), key.length());
}
} // namespace

// Finds the first entry of a name. Though const, lookups write LastFound, the index and the marks
// for first entries, so threads must not look up names in the same set at the same time without a
// lock.
s32 CAttributes::indexOf(const AttributeKey& key) const
{
    // Elements read their attributes mostly in the order they were written:
    // the entry after the one found last is tried first, with nothing else
    // to do when it answers. Only the first entry of a name may answer.
    const std::size_t at = LastFound + 1;
    // The range test is needed, as LastFound is not reset by remove() and may lie beyond the end.
    // With the names a, b, a and b found last, a matches at position 2, but that entry is not the
    // first of its name, so the search goes on and answers 0.
    if (at < Entries.size() && isNamed(Entries[at], key) &&
        (at < DistinctNamesBefore || (IndexValid && Entries[at].firstOfName)))
    {
        LastFound = at;
        return static_cast<s32>(at);
    }
    return indexOfOther(key);
}

s32 CAttributes::indexOfOther(const AttributeKey& key) const
{
    if (!IndexValid)
    {
        // For a handful of entries, comparing hashes in a row costs less than building a table.
        // Going from the front finds the first of several equal names.
        if (Entries.size() < indexedFrom)
        {
            for (std::size_t i = 0; i < Entries.size(); ++i)
                if (isNamed(Entries[i], key))
                {
                    LastFound = i;
                    return static_cast<s32>(i);
                }
            return -1;
        }
        // The index is made only when a lookup needs it, so a set that is filled and never
        // searched by name does not pay for one.
        if (!reuseIndexOfSameNames())
            makeIndex();
    }
    const SEntry* entries = Entries.data();
    const u32* index = Index.data();
    // The number of slots is a power of two, so the mask takes the place of a division: with 64
    // slots, a hash ending in 0x2D starts at slot 45.
    const std::size_t mask = Index.size() - 1;
    // Tries slot after slot and wraps at the end, from 63 back to 0 with 64 slots. An empty slot
    // ends the search, because placeInIndex would have put the name there or earlier; at least
    // half of the slots are empty, so one is met.
    for (std::size_t slot = key.hash() & mask; index[slot] != 0; slot = (slot + 1) & mask)
        if (isNamed(entries[index[slot] - 1], key))
        {
            // Slots hold the position plus one, leaving 0 to mean empty.
            LastFound = index[slot] - 1;
            return static_cast<s32>(LastFound);
        }
    return -1;
}

// Builds the table anew from the entries, marks each entry that is the first of its name, and
// notes the names if a later filling could use the same table.
void CAttributes::makeIndex() const
{
    // Starts at least a quarter-full limit below the load that drops the index: 12 entries ask for
    // 48 slots and get 64, and further entries can be added up to 32 before the table is made
    // again.
    std::size_t slots = 32;
    while (slots < Entries.size() * 4)
        slots *= 2;
    Index.assign(slots, 0);
    IndexValid = true;
    // addToIndex for every entry, in one pass: a large project's load makes
    // an index for nearly every element.
    u32* index = Index.data();
    const std::size_t mask = slots - 1;
    const SEntry* entries = Entries.data();
    const u32 count = static_cast<u32>(Entries.size());
    // Names copied into the set's own blocks get new addresses with each filling, so a list of
    // them could not be recognized again.
    bool namesOnce = !NamesCopied;
    for (u32 position = 0; position < count; ++position)
    {
        entries[position].firstOfName = placeInIndex(index, mask, entries, position);
        namesOnce = namesOnce && entries[position].firstOfName;
    }
    // Filled only if all names are shared and distinct; otherwise it stays empty and the next
    // filling makes its own index.
    IndexedNames.clear();
    if (namesOnce)
        for (u32 position = 0; position < count; ++position)
            IndexedNames.push_back(entries[position].name);
}

// Takes up the table left from before clear() if the set now holds the same names in the same
// order. The slots depend only on names and positions, not on values, so the table then fits
// unchanged.
bool CAttributes::reuseIndexOfSameNames() const
{
    // The count has to match as well: with fewer entries the old table would hold positions beyond
    // the end.
    if (NamesCopied || IndexedNames.size() != Entries.size())
        return false;
    // Comparing addresses is enough for names shared through CAttributeNames, and far cheaper than
    // hashing into a new table. Equal names at different addresses merely cause a new index.
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].name != IndexedNames[i])
            return false;
    // The entries are new and need their marks set. All of them are first ones, since the list is
    // kept only for an index without repeated names.
    for (const SEntry& entry : Entries)
        entry.firstOfName = true;
    IndexValid = true;
    return true;
}

// Puts one entry into the table unless its name is there already, and tells whether it was the
// first of its name. Entries have to be placed in rising position, or a later one would take the
// slot that belongs to the first.
bool CAttributes::placeInIndex(u32* index, std::size_t mask, const SEntry* entries, u32 position)
{
    const SEntry& added = entries[position];
    std::size_t slot = added.nameHash & mask;
    for (; index[slot] != 0; slot = (slot + 1) & mask)
    {
        const SEntry& entry = entries[index[slot] - 1];
        // Names a reader shares between sets are one copy each.
        if (entry.nameHash == added.nameHash && entry.nameLength == added.nameLength &&
            (entry.name == added.name || kem::core::sameBytes(entry.name, added.name, added.nameLength)))
            return false;
    }
    // Stored plus one, so that position 0 can be told from an empty slot.
    index[slot] = position + 1;
    return true;
}

// Expects a valid index with room left, which settleAppended checks before it calls this.
void CAttributes::addToIndex(u32 position) const
{
    Entries[position].firstOfName = placeInIndex(Index.data(), Index.size() - 1, Entries.data(), position);
}

void CAttributes::clear()
{
    // The room stays for the next attributes (a reader fills one set per
    // element): the entry array, the newest, largest block, and the index
    // with the names it was made for, taken up again by a filling of the
    // same names.
    releaseAll();
    // Comes after releaseAll(), which needs the entries to reach their objects and buffers.
    Entries.clear();
    // The table itself and IndexedNames are left alone on purpose: the next lookup that needs an
    // index compares the new names with them.
    IndexValid = false;
    LastFound = noneFound;
    DistinctNamesBefore = 0;
    NamesCopied = false;
    // From here on names and texts of the former entries are gone, so pointers from
    // getAttributeName or getEnum must not be used across a clear().
    FullBlocks.clear();
    // A set that never outgrew its built-in first block starts there again.
    BlockSpace = Block ? Block.get() : FirstBlock;
    BlockSpaceLeft = Block ? BlockSize : FirstBlockSize;
}

// --- texts ---

void CAttributes::addString(const char* name, const char* value)
{
    setText(append(name, EAT_STRING), value, lengthOf(value), true);
}

void CAttributes::addStringW(const char* name, const char16_t* value)
{
    addStringW(name, value, lengthOf(value));
}

// Takes the length from the caller, so value need not be terminated; setText adds the zero. The
// wide flag has to be set by hand, as setText does not record the unit type.
void CAttributes::addStringW(const char* name, const char16_t* value, u32 length)
{
    SEntry& entry = append(name, EAT_STRING);
    entry.wide = true;
    setText(entry, value, length, true);
}

core::stringc CAttributes::getString(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? stringOf(*entry) : core::stringc();
}

core::stringc CAttributes::getString(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? stringOf(*entry) : core::stringc();
}

void CAttributes::getString(const char* name, char* target, s32 capacity) const
{
    // For a name that is not found this writes an empty text, so target is terminated whenever
    // capacity is above 0.
    copyBounded(getString(name), target, capacity);
}

core::stringw CAttributes::getStringW(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? stringWOf(*entry) : core::stringw();
}

core::stringw CAttributes::getStringW(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? stringWOf(*entry) : core::stringw();
}

void CAttributes::getStringW(const char* name, char16_t* target, s32 capacity) const
{
    copyBounded(getStringW(name), target, capacity);
}

void CAttributes::setString(s32 index, const char* value)
{
    if (SEntry* entry = at(index))
        setStringOf(*entry, value);
}

// A null value removes the entry, where setting by position keeps it, so that positions held by
// the caller stay right. An existing entry keeps its kind: "12" set on an int entry goes to the
// int attribute to be parsed and does not make it a string.
void CAttributes::setString(const char* name, const char* value)
{
    if (!value)
        remove(name);
    else if (SEntry* entry = find(name))
        setStringOf(*entry, value);
    else
        addString(name, value);
}

void CAttributes::setStringW(s32 index, const char16_t* value)
{
    if (SEntry* entry = at(index))
        setStringWOf(*entry, value);
}

void CAttributes::setStringW(const char* name, const char16_t* value)
{
    // Null means removal here too, as in the narrow version; an empty text does not, and leaves an
    // entry with an empty value.
    if (!value)
        remove(name);
    else if (SEntry* entry = find(name))
        setStringWOf(*entry, value);
    else
        addStringW(name, value);
}

// --- bytes ---

void CAttributes::addBinary(const char* name, const void* data, s32 count)
{
    // Bytes have no form in place, so the entry gets an object from the start, as do arrays,
    // pointers, vectors and the other larger records.
    appendObject(name, new CBinaryAttribute(name, data, count));
}

void CAttributes::getBinary(s32 index, void* outData, s32 maxLength) const
{
    // Without an entry outData is not written, so the caller should fill it beforehand if the name
    // may be missing.
    if (const SEntry* entry = at(index))
        objectFor(*entry)->getBinary(outData, maxLength);
}

void CAttributes::getBinary(const char* name, void* outData, s32 maxLength) const
{
    if (const SEntry* entry = find(name))
        objectFor(*entry)->getBinary(outData, maxLength);
}

void CAttributes::setBinary(s32 index, const void* data, s32 count)
{
    if (SEntry* entry = at(index))
        box(*entry).setBinary(data, count);
}

void CAttributes::setBinary(const char* name, const void* data, s32 count)
{
    if (SEntry* entry = find(name))
        box(*entry).setBinary(data, count);
    else
        addBinary(name, data, count);
}

// --- enumerations ---

template <typename T> void CAttributes::addEnumText(const char* name, const T* value)
{
    // Appended first, so that an empty or null value still leaves an enumeration entry, with a
    // null text that reads as empty.
    SEntry& entry = append(name, EAT_ENUM);
    const u32 length = lengthOf(value);
    if (length == 0)
        return;
    // Widened straight into its place.
    const u32 size = (length + 1) * static_cast<u32>(sizeof(char16_t));
    auto* units = static_cast<char16_t*>(reserve(size));
    for (u32 i = 0; i < length; ++i)
        units[i] = wideUnit(value[i]);
    units[length] = 0;
    entry.text = units;
    entry.textRoom = size;
    entry.textLength = length;
}

void CAttributes::addEnum(const char* name, s32 enumValue, const char* const* literals)
{
    // The cast is needed to choose between the constructors for narrow and wide texts. The value
    // is given as a number, so the object is made without a text and receives the number through
    // setInt; there is an object even when literals is null.
    auto* attribute = new CEnumAttribute(name, static_cast<const char*>(nullptr), literals);
    attribute->setInt(enumValue);
    appendObject(name, attribute);
}

void CAttributes::addEnum(const char* name, const char* enumValue, const char* const* literals)
{
    // Only a list of literals makes an object necessary; without one the value is kept in place as
    // wide text, whichever type it came in.
    if (literals)
        appendObject(name, new CEnumAttribute(name, enumValue, literals));
    else
        addEnumText(name, enumValue);
}

void CAttributes::addEnum(const char* name, const char16_t* enumValue, const char16_t* const* literals)
{
    if (literals)
        appendObject(name, new CEnumAttribute(name, enumValue, literals));
    else
        addEnumText(name, enumValue);
}

void CAttributes::addEnum(const char* name, const char* enumValue, const char16_t* const* literals)
{
    if (literals)
        appendObject(name, new CEnumAttribute(name, enumValue, literals));
    else
        addEnumText(name, enumValue);
}

void CAttributes::addEnum(const char* name, s32 enumValue, const char16_t* const* literals)
{
    auto* attribute = new CEnumAttribute(name, static_cast<const char16_t*>(nullptr), literals);
    attribute->setInt(enumValue);
    appendObject(name, attribute);
}

const char16_t* CAttributes::getEnum(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? enumOf(*entry) : nullptr;
}

const char16_t* CAttributes::getEnum(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? enumOf(*entry) : nullptr;
}

s32 CAttributes::getEnumIndex(s32 index, const char* const* literals) const
{
    const SEntry* entry = at(index);
    // The type is tested first, as an object of another kind may answer getEnum as well. The
    // result is -1 for a missing entry, another kind, or a value not among the literals.
    return entry && entry->type == EAT_ENUM ? literalIndex(enumOf(*entry), literals) : -1;
}

s32 CAttributes::getEnumIndex(const char* name, const char16_t* const* literals) const
{
    const SEntry* entry = find(name);
    return entry && entry->type == EAT_ENUM ? literalIndex(enumOf(*entry), literals) : -1;
}

s32 CAttributes::getEnumIndex(const char* name, const char* const* literals) const
{
    const SEntry* entry = find(name);
    return entry && entry->type == EAT_ENUM ? literalIndex(enumOf(*entry), literals) : -1;
}

void CAttributes::getEnumLiterals(s32 index, core::array<core::stringw>& out) const
{
    const SEntry* entry = at(index);
    // A missing entry or another kind leaves out untouched, while an enumeration without literals
    // empties it, so a caller can tell the two apart only by what out held before.
    if (!entry || entry->type != EAT_ENUM)
        return;
    if (!entry->object)
        out = core::array<core::stringw>(); // held in place: no literals
    else if (const CEnumAttribute* attribute = asEnumObject(*entry->object))
        out = attribute->getEnumLiterals();
}

void CAttributes::getEnumLiterals(const char* name, core::array<core::stringw>& out) const
{
    getEnumLiterals(findAttribute(name), out);
}

void CAttributes::setEnum(s32 index, const char16_t* enumValue, const char16_t* const* literals)
{
    if (SEntry* entry = at(index))
        setEnumOf(*entry, enumValue, literals);
}

void CAttributes::setEnum(const char* name, const char16_t* enumValue, const char16_t* const* literals)
{
    // Literals passed for an existing entry box it, and for a new one addEnum makes an object, so
    // both ways the list is kept.
    if (SEntry* entry = find(name))
        setEnumOf(*entry, enumValue, literals);
    else
        addEnum(name, enumValue, literals);
}

// --- numbers and pointers ---

void CAttributes::addInt(const char* name, s32 value)
{
    append(name, EAT_INT).ints[0] = value;
}

s32 CAttributes::getInt(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? intOf(*entry) : 0;
}

s32 CAttributes::getInt(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? intOf(*entry) : 0;
}

void CAttributes::setInt(s32 index, s32 value)
{
    if (SEntry* entry = at(index))
        setIntOf(*entry, value);
}

// The pattern of the sets by name: one lookup, then a change in place that keeps the entry's kind
// and position, or an add at the end with the kind that belongs to the value. The sets by position
// add nothing.
void CAttributes::setInt(const char* name, s32 value)
{
    if (SEntry* entry = find(name))
        setIntOf(*entry, value);
    else
        addInt(name, value);
}

void CAttributes::addFloat(const char* name, f32 value)
{
    append(name, EAT_FLOAT).real = value;
}

f32 CAttributes::getFloat(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? floatOf(*entry) : 0.0f;
}

f32 CAttributes::getFloat(const char* name) const
{
    const SEntry* entry = find(name);
    // A missing entry and a stored 0 look alike; callers that need to tell them apart ask
    // existsAttribute.
    return entry ? floatOf(*entry) : 0.0f;
}

void CAttributes::setFloat(s32 index, f32 value)
{
    if (SEntry* entry = at(index))
        setFloatOf(*entry, value);
}

void CAttributes::setFloat(const char* name, f32 value)
{
    if (SEntry* entry = find(name))
        setFloatOf(*entry, value);
    else
        addFloat(name, value);
}

void CAttributes::addBool(const char* name, bool value)
{
    append(name, EAT_BOOL).ints[0] = value ? 1 : 0;
}

bool CAttributes::getBool(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? boolOf(*entry) : false;
}

bool CAttributes::getBool(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? boolOf(*entry) : false;
}

void CAttributes::setBool(s32 index, bool value)
{
    if (SEntry* entry = at(index))
        setBoolOf(*entry, value);
}

void CAttributes::setBool(const char* name, bool value)
{
    if (SEntry* entry = find(name))
        setBoolOf(*entry, value);
    else
        addBool(name, value);
}

void CAttributes::addStringArray(const char* name, const core::array<core::stringw>& value)
{
    appendObject(name, new CStringWArrayAttribute(name, value));
}

core::array<core::stringw> CAttributes::getStringArray(s32 index) const
{
    const SEntry* entry = at(index);
    // Works on entries held in place as well: objectFor wraps the value for the length of this
    // call, and its attribute class decides what it gives as an array.
    return entry ? objectFor(*entry)->getStringArray() : core::array<core::stringw>();
}

core::array<core::stringw> CAttributes::getStringArray(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? objectFor(*entry)->getStringArray() : core::array<core::stringw>();
}

void CAttributes::setStringArray(s32 index, const core::array<core::stringw>& value)
{
    // Writing needs box where reading uses objectFor, as a change made to a temporary object would
    // be lost with it.
    if (SEntry* entry = at(index))
        box(*entry).setStringArray(value);
}

void CAttributes::setStringArray(const char* name, const core::array<core::stringw>& value)
{
    if (SEntry* entry = find(name))
        box(*entry).setStringArray(value);
    else
        addStringArray(name, value);
}

void CAttributes::addUserPointer(const char* name, void* value)
{
    appendObject(name, new CUserPointerAttribute(name, value));
}

void* CAttributes::getUserPointer(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? objectFor(*entry)->getUserPointer() : nullptr;
}

void* CAttributes::getUserPointer(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? objectFor(*entry)->getUserPointer() : nullptr;
}

void CAttributes::setUserPointer(s32 index, void* value)
{
    if (SEntry* entry = at(index))
        box(*entry).setUserPointer(value);
}

void CAttributes::setUserPointer(const char* name, void* value)
{
    if (SEntry* entry = find(name))
        box(*entry).setUserPointer(value);
    else
        addUserPointer(name, value);
}

// --- records ---

void CAttributes::addColor(const char* name, u32 argb)
{
    append(name, EAT_COLOR).ints[0] = static_cast<s32>(argb);
}

u32 CAttributes::getColor(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? colorOf(*entry) : 0u;
}

u32 CAttributes::getColor(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? colorOf(*entry) : 0u;
}

void CAttributes::setColor(s32 index, u32 argb)
{
    if (SEntry* entry = at(index))
        setColorOf(*entry, argb);
}

void CAttributes::setColor(const char* name, u32 argb)
{
    if (SEntry* entry = find(name))
        setColorOf(*entry, argb);
    else
        addColor(name, argb);
}

void CAttributes::addPosition(const char* name, const core::position2di& value)
{
    SEntry& entry = append(name, EAT_POSITION2D);
    entry.ints[0] = value.X;
    entry.ints[1] = value.Y;
}

core::position2di CAttributes::getPosition(s32 index) const
{
    const SEntry* entry = at(index);
    // The default here and in the other record getters is built on the spot, so a missing entry
    // stays missing after a read.
    return entry ? positionOf(*entry) : core::position2di(0, 0);
}

core::position2di CAttributes::getPosition(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? positionOf(*entry) : core::position2di(0, 0);
}

void CAttributes::setPosition(s32 index, const core::position2di& value)
{
    if (SEntry* entry = at(index))
        setPositionOf(*entry, value);
}

void CAttributes::setPosition(const char* name, const core::position2di& value)
{
    if (SEntry* entry = find(name))
        setPositionOf(*entry, value);
    else
        addPosition(name, value);
}

void CAttributes::addRect(const char* name, const core::recti& value)
{
    SEntry& entry = append(name, EAT_RECT);
    entry.ints[0] = value.x1;
    entry.ints[1] = value.y1;
    entry.ints[2] = value.x2;
    entry.ints[3] = value.y2;
}

core::recti CAttributes::getRect(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? rectOf(*entry) : core::recti(0, 0, 0, 0);
}

core::recti CAttributes::getRect(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? rectOf(*entry) : core::recti(0, 0, 0, 0);
}

void CAttributes::setRect(s32 index, const core::recti& value)
{
    if (SEntry* entry = at(index))
        setRectOf(*entry, value);
}

void CAttributes::setRect(const char* name, const core::recti& value)
{
    if (SEntry* entry = find(name))
        setRectOf(*entry, value);
    else
        addRect(name, value);
}

void CAttributes::addColorf(const char* name, const core::colorf& value)
{
    appendObject(name, new CColorfAttribute(name, value));
}

core::colorf CAttributes::getColorf(s32 index) const
{
    const SEntry* entry = at(index);
    // The default is not all zeros: its last component is 1. An entry held as a 32-bit color is
    // asked through a temporary CColorAttribute.
    return entry ? objectFor(*entry)->getColorf() : core::colorf{0.0f, 0.0f, 0.0f, 1.0f};
}

core::colorf CAttributes::getColorf(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? objectFor(*entry)->getColorf() : core::colorf{0.0f, 0.0f, 0.0f, 1.0f};
}

void CAttributes::setColorf(s32 index, const core::colorf& value)
{
    if (SEntry* entry = at(index))
        box(*entry).setColorf(value);
}

void CAttributes::setColorf(const char* name, const core::colorf& value)
{
    if (SEntry* entry = find(name))
        box(*entry).setColorf(value);
    else
        addColorf(name, value);
}

void CAttributes::addVector3d(const char* name, const core::vector3df& value)
{
    appendObject(name, new CVector3DAttribute(name, value));
}

core::vector3df CAttributes::getVector3d(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? objectFor(*entry)->getVector3d() : core::vector3df{0.0f, 0.0f, 0.0f};
}

core::vector3df CAttributes::getVector3d(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? objectFor(*entry)->getVector3d() : core::vector3df{0.0f, 0.0f, 0.0f};
}

void CAttributes::setVector3d(s32 index, const core::vector3df& value)
{
    if (SEntry* entry = at(index))
        box(*entry).setVector3d(value);
}

void CAttributes::setVector3d(const char* name, const core::vector3df& value)
{
    if (SEntry* entry = find(name))
        box(*entry).setVector3d(value);
    else
        addVector3d(name, value);
}

void CAttributes::addMatrix(const char* name, const core::matrix& value)
{
    appendObject(name, new CMatrixAttribute(name, value));
}

core::matrix CAttributes::getMatrix(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? objectFor(*entry)->getMatrix() : core::matrix();
}

core::matrix CAttributes::getMatrix(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? objectFor(*entry)->getMatrix() : core::matrix();
}

void CAttributes::setMatrix(s32 index, const core::matrix& value)
{
    if (SEntry* entry = at(index))
        box(*entry).setMatrix(value);
}

void CAttributes::setMatrix(const char* name, const core::matrix& value)
{
    if (SEntry* entry = find(name))
        box(*entry).setMatrix(value);
    else
        addMatrix(name, value);
}

void CAttributes::addQuaternion(const char* name, const core::quaternion& value)
{
    appendObject(name, new CQuaternionAttribute(name, value));
}

core::quaternion CAttributes::getQuaternion(s32 index) const
{
    const SEntry* entry = at(index);
    // The second argument of the default is 1 and the others are 0; a change here has to be made
    // in the version by name too, as each spells out its own default.
    return entry ? objectFor(*entry)->getQuaternion() : core::quaternion(0.0f, 1.0f, 0.0f, 0.0f);
}

core::quaternion CAttributes::getQuaternion(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? objectFor(*entry)->getQuaternion() : core::quaternion(0.0f, 1.0f, 0.0f, 0.0f);
}

void CAttributes::setQuaternion(s32 index, const core::quaternion& value)
{
    if (SEntry* entry = at(index))
        box(*entry).setQuaternion(value);
}

void CAttributes::setQuaternion(const char* name, const core::quaternion& value)
{
    if (SEntry* entry = find(name))
        box(*entry).setQuaternion(value);
    else
        addQuaternion(name, value);
}

void CAttributes::addBox(const char* name, const core::box3df& value)
{
    appendObject(name, new CBBoxAttribute(name, value));
}

core::box3df CAttributes::getBox(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? objectFor(*entry)->getBox() : core::box3df{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
}

core::box3df CAttributes::getBox(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? objectFor(*entry)->getBox() : core::box3df{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
}

void CAttributes::setBox(s32 index, const core::box3df& value)
{
    if (SEntry* entry = at(index))
        box(*entry).setBox(value);
}

void CAttributes::setBox(const char* name, const core::box3df& value)
{
    if (SEntry* entry = find(name))
        box(*entry).setBox(value);
    else
        addBox(name, value);
}

void CAttributes::addPlane(const char* name, const core::plane3df& value)
{
    appendObject(name, new CPlaneAttribute(name, value));
}

core::plane3df CAttributes::getPlane(s32 index) const
{
    const SEntry* entry = at(index);
    // The last value is a negative zero: it compares equal to 0, but has its sign bit set and may
    // be printed as "-0".
    return entry ? objectFor(*entry)->getPlane() : core::plane3df{{0.0f, 1.0f, 0.0f}, -0.0f};
}

core::plane3df CAttributes::getPlane(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? objectFor(*entry)->getPlane() : core::plane3df{{0.0f, 1.0f, 0.0f}, -0.0f};
}

void CAttributes::setPlane(s32 index, const core::plane3df& value)
{
    if (SEntry* entry = at(index))
        box(*entry).setPlane(value);
}

void CAttributes::setPlane(const char* name, const core::plane3df& value)
{
    if (SEntry* entry = find(name))
        box(*entry).setPlane(value);
    else
        addPlane(name, value);
}

void CAttributes::addTriangle(const char* name, const core::triangle3df& value)
{
    appendObject(name, new CTriangleAttribute(name, value));
}

core::triangle3df CAttributes::getTriangle(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? objectFor(*entry)->getTriangle() : core::triangle3df{};
}

core::triangle3df CAttributes::getTriangle(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? objectFor(*entry)->getTriangle() : core::triangle3df{};
}

void CAttributes::setTriangle(s32 index, const core::triangle3df& value)
{
    if (SEntry* entry = at(index))
        box(*entry).setTriangle(value);
}

void CAttributes::setTriangle(const char* name, const core::triangle3df& value)
{
    if (SEntry* entry = find(name))
        box(*entry).setTriangle(value);
    else
        addTriangle(name, value);
}

void CAttributes::addLine2d(const char* name, const core::line2df& value)
{
    appendObject(name, new CLine2dAttribute(name, value));
}

core::line2df CAttributes::getLine2d(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? objectFor(*entry)->getLine2d() : core::line2df{{0.0f, 0.0f}, {0.0f, 0.0f}};
}

core::line2df CAttributes::getLine2d(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? objectFor(*entry)->getLine2d() : core::line2df{{0.0f, 0.0f}, {0.0f, 0.0f}};
}

void CAttributes::setLine2d(s32 index, const core::line2df& value)
{
    if (SEntry* entry = at(index))
        box(*entry).setLine2d(value);
}

void CAttributes::setLine2d(const char* name, const core::line2df& value)
{
    if (SEntry* entry = find(name))
        box(*entry).setLine2d(value);
    else
        addLine2d(name, value);
}

void CAttributes::addLine3d(const char* name, const core::line3df& value)
{
    appendObject(name, new CLine3dAttribute(name, value));
}

core::line3df CAttributes::getLine3d(s32 index) const
{
    const SEntry* entry = at(index);
    return entry ? objectFor(*entry)->getLine3d() : core::line3df{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
}

core::line3df CAttributes::getLine3d(const char* name) const
{
    const SEntry* entry = find(name);
    return entry ? objectFor(*entry)->getLine3d() : core::line3df{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
}

void CAttributes::setLine3d(s32 index, const core::line3df& value)
{
    if (SEntry* entry = at(index))
        box(*entry).setLine3d(value);
}

void CAttributes::setLine3d(const char* name, const core::line3df& value)
{
    if (SEntry* entry = find(name))
        box(*entry).setLine3d(value);
    else
        addLine3d(name, value);
}
// --- adds with shared names ---

void CAttributes::addPosition(CAttributeNames& names, const CAttributeNames::SName& name,
                              const core::position2di& value)
{
    // Does the same as the add by plain name, except that the name is neither copied, measured nor
    // hashed again. name must come from names, as that is the store kept alive for it.
    SEntry& entry = appendShared(names, name, EAT_POSITION2D);
    entry.ints[0] = value.X;
    entry.ints[1] = value.Y;
}

void CAttributes::addRect(CAttributeNames& names, const CAttributeNames::SName& name, const core::recti& value)
{
    // Sets filled this way keep NamesCopied false, which is what allows their index to be taken up
    // again after clear().
    SEntry& entry = appendShared(names, name, EAT_RECT);
    entry.ints[0] = value.x1;
    entry.ints[1] = value.y1;
    entry.ints[2] = value.x2;
    entry.ints[3] = value.y2;
}
} // namespace kem::io
