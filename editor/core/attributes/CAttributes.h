#pragma once

#include "core/attributes/CAttributeNames.h"
#include "core/attributes/IAttributes.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace kem::io
{
// The attribute container: one array of attributes in insertion order, their
// names in a few shared blocks. A small set is looked through in order, a
// larger one through an index by name; containers are short-lived, and a
// whole project passes through them when it is saved or loaded, so an
// attribute costs no allocation of its own unless it holds a text or is of a
// rare kind.
class CAttributes final : public IAttributes
{
public:
    CAttributes() = default;
    ~CAttributes() override;

    u32 getAttributeCount() const override;
    const char* getAttributeName(s32 index) const override;
    AttributeType getAttributeType(s32 index) const override;
    AttributeType getAttributeType(const char* name) const override;
    const char16_t* getAttributeTypeName(s32 index) const override;
    const char16_t* getAttributeTypeName(const char* name) const override;
    bool existsAttribute(const char* name) const override;
    s32 findAttribute(const char* name) const override;
    s32 indexOf(const AttributeKey& key) const override;
    void clear() override;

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
    void setColor(s32 index, u32 argb) override;
    void setColor(const char* name, u32 argb) override;
    void setEnum(s32 index, const char16_t* enumValue, const char16_t* const* literals) override;
    void setEnum(const char* name, const char16_t* enumValue, const char16_t* const* literals) override;
    void setBool(s32 index, bool value) override;
    void setBool(const char* name, bool value) override;
    void setStringArray(s32 index, const core::array<core::stringw>& value) override;
    void setStringArray(const char* name, const core::array<core::stringw>& value) override;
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

    void addInt(const char* name, s32 value) override;
    s32 getInt(s32 index) const override;
    s32 getInt(const char* name) const override;
    void addFloat(const char* name, f32 value) override;
    f32 getFloat(s32 index) const override;
    f32 getFloat(const char* name) const override;
    void addStringW(const char* name, const char16_t* value) override;
    void addStringW(const char* name, const char16_t* value, u32 length) override;
    void addString(const char* name, const char* value) override;
    core::stringc getString(s32 index) const override;
    void getString(const char* name, char* target, s32 capacity) const override;
    core::stringc getString(const char* name) const override;
    core::stringw getStringW(s32 index) const override;
    void getStringW(const char* name, char16_t* target, s32 capacity) const override;
    core::stringw getStringW(const char* name) const override;
    void addBinary(const char* name, const void* data, s32 count) override;
    void getBinary(s32 index, void* outData, s32 maxLength) const override;
    void getBinary(const char* name, void* outData, s32 maxLength) const override;
    void addStringArray(const char* name, const core::array<core::stringw>& value) override;
    core::array<core::stringw> getStringArray(s32 index) const override;
    core::array<core::stringw> getStringArray(const char* name) const override;
    void addBool(const char* name, bool value) override;
    bool getBool(s32 index) const override;
    bool getBool(const char* name) const override;

    void addEnum(const char* name, s32 enumValue, const char* const* literals) override;
    void addEnum(const char* name, const char* enumValue, const char* const* literals) override;
    void addEnum(const char* name, const char16_t* enumValue, const char16_t* const* literals) override;
    void addEnum(const char* name, const char* enumValue, const char16_t* const* literals) override;
    void addEnum(const char* name, s32 enumValue, const char16_t* const* literals) override;
    const char16_t* getEnum(s32 index) const override;
    s32 getEnumIndex(s32 index, const char* const* literals) const override;
    s32 getEnumIndex(const char* name, const char16_t* const* literals) const override;
    s32 getEnumIndex(const char* name, const char* const* literals) const override;
    const char16_t* getEnum(const char* name) const override;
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

    void addUserPointer(const char* name, void* value) override;
    void* getUserPointer(s32 index) const override;
    void* getUserPointer(const char* name) const override;

    // --- for a reader filling a set: the adds above with a name from a
    // store shared between sets, so it is neither measured, hashed nor
    // copied again. The set keeps the store alive from then on (a set given
    // names of a second store copies those). ---

    // Inline: a large project's load adds millions of these.
    void addInt(CAttributeNames& names, const CAttributeNames::SName& name, s32 value)
    {
        appendShared(names, name, EAT_INT).ints[0] = value;
    }
    void addFloat(CAttributeNames& names, const CAttributeNames::SName& name, f32 value)
    {
        appendShared(names, name, EAT_FLOAT).real = value;
    }
    void addBool(CAttributeNames& names, const CAttributeNames::SName& name, bool value)
    {
        appendShared(names, name, EAT_BOOL).ints[0] = value ? 1 : 0;
    }
    void addColor(CAttributeNames& names, const CAttributeNames::SName& name, u32 argb)
    {
        appendShared(names, name, EAT_COLOR).ints[0] = static_cast<s32>(argb);
    }
    void addPosition(CAttributeNames& names, const CAttributeNames::SName& name, const core::position2di& value);
    void addRect(CAttributeNames& names, const CAttributeNames::SName& name, const core::recti& value);
    // A wide text (enumeration: an enumeration without literals) of length
    // units, which fill(char16_t* units) writes into its place; none of them
    // may be NUL.
    template <typename Fill>
    void addStringW(CAttributeNames& names, const CAttributeNames::SName& name, u32 length, Fill&& fill)
    {
        if (char16_t* units = appendText(names, name, EAT_STRING, length))
            fill(units);
    }
    template <typename Fill>
    void addEnum(CAttributeNames& names, const CAttributeNames::SName& name, u32 length, Fill&& fill)
    {
        if (char16_t* units = appendText(names, name, EAT_ENUM, length))
            fill(units);
    }
    // Room for count more attributes without growing the array.
    void reserveEntries(u32 count);
    // Told by the one who filled the set that no two of its entries share
    // a name: each answers for its name, so lookups in the order of the
    // entries find each right after the one before, without an index.
    void markNamesDistinct() { DistinctNamesBefore = Entries.size(); }

private:
    // One attribute. The kinds nearly every set is made of (ints, floats,
    // bools, texts, enumerations without literals, colours, rectangles,
    // positions) are held in place, with no object of their own; every other
    // kind is held as its attribute object, and so is one of those once an
    // operation needs the object's conversion rules. The object is made with
    // the value held in place, so the difference never shows.
    struct SEntry
    {
        // In the blocks; lives as long as the entry.
        const char* name = nullptr;
        u32 nameLength = 0;
        u32 nameHash = 0;
        AttributeType type = EAT_UNKNOWN;
        // No earlier entry has this name; kept by the index, so only known
        // while it is valid.
        mutable bool firstOfName = false;
        // A text held in place is wide (char16_t) or narrow (char), the other
        // form empty. Its units and terminator lie in the blocks when the
        // text came with the attribute, in ownText once a change outgrew
        // that place (kept after the attribute becomes an object, until the
        // entry goes); null is the empty text. Never holds a NUL unit.
        bool wide = false;
        u32 textLength = 0;
        void* text = nullptr;
        // Bytes at text.
        u32 textRoom = 0;
        // Owned (see release).
        std::byte* ownText = nullptr;
        // An int or colour in [0], a bool as 0 or 1, a position in [0..1],
        // a rectangle in [0..3].
        s32 ints[4] = {};
        f32 real = 0.0f;
        // Set once the entry is held as an object; the fields above are then
        // unused. One reference owned (see release).
        IAttribute* object = nullptr;
    };
    // Entries own what they point to by hand, so the array of them is
    // dropped, grown and shifted as plain bytes, and a set of which no entry
    // owned anything goes without a look at its entries.
    static_assert(std::is_trivially_destructible_v<SEntry>);
    // What a new entry starts from: copied from memory in a few wide moves,
    // where value-initialising each entry in place clears it with a string
    // instruction that costs a large load more than the decoding around it.
    static const SEntry BlankEntry;

    // Null for an invalid position or a name not found.
    SEntry* at(s32 index);
    const SEntry* at(s32 index) const;
    SEntry* find(const char* name);
    const SEntry* find(const char* name) const;
    // A new entry at the end, named (a null name is the empty name) and of
    // that type, held in place.
    SEntry& append(const char* name, AttributeType type);
    // The same with the name's length and hash; the name is copied into the
    // blocks unless it lives as long as the set.
    // Inline, as every attribute a reader adds comes through here.
    SEntry& appendKeyed(const char* name, u32 length, u32 hash, bool copyName, AttributeType type)
    {
        if (Entries.size() == Entries.capacity())
            growEntries();
        SEntry& entry = Entries.emplace_back(BlankEntry);
        entry.name = name;
        entry.nameLength = length;
        entry.nameHash = hash;
        entry.type = type;
        // An enumeration's text is always wide.
        entry.wide = type == EAT_ENUM;
        if (copyName || IndexValid)
            settleAppended(copyName);
        return entry;
    }
    // Room for more entries: a few at first, then twice as many.
    void growEntries();
    // The same with a name of the store.
    SEntry& appendShared(CAttributeNames& names, const CAttributeNames::SName& name, AttributeType type)
    {
        if (!SharedNames)
            SharedNames = RefPtr<CAttributeNames>::share(&names);
        return appendKeyed(name.text, name.length, name.hash, SharedNames.get() != &names, type);
    }
    // A new text entry's room for length units and their terminator; null
    // for the empty text.
    char16_t* appendText(CAttributeNames& names, const CAttributeNames::SName& name, AttributeType type, u32 length);
    // A new entry at the end holding the object; takes over the caller's
    // reference.
    void appendObject(const char* name, IAttribute* object);
    // A new enumeration without literals, held in place (a narrow text
    // widened).
    template <typename T> void addEnumText(const char* name, const T* value);
    // Drops the first attribute of that name, if any.
    void remove(const char* name);
    // Frees what the entry owns (its object and its own text buffer).
    static void release(SEntry& entry);
    // Frees what every entry owns.
    void releaseAll();
    // size bytes in the blocks, 2-byte aligned; and a copy of size bytes there.
    void* reserve(u32 size);
    void* store(const void* bytes, u32 size);
    // The entry's text becomes the length units given: in the place it has
    // when they fit, else in the blocks for a new entry (fresh) or in a
    // buffer of its own. units may point into the entry's own text.
    template <typename T> void setText(SEntry& entry, const T* units, u32 length, bool fresh);

    // The object that answers for the entry: its own, or a new one with the
    // value held in place (for a question the entry does not answer itself).
    RefPtr<IAttribute> objectFor(const SEntry& entry) const;
    // From now on the entry is held as an object; that object.
    IAttribute& box(SEntry& entry);

    s32 intOf(const SEntry& entry) const;
    f32 floatOf(const SEntry& entry) const;
    bool boolOf(const SEntry& entry) const;
    core::stringc stringOf(const SEntry& entry) const;
    core::stringw stringWOf(const SEntry& entry) const;
    u32 colorOf(const SEntry& entry) const;
    core::recti rectOf(const SEntry& entry) const;
    core::position2di positionOf(const SEntry& entry) const;
    const char16_t* enumOf(const SEntry& entry) const;
    void setIntOf(SEntry& entry, s32 value);
    void setFloatOf(SEntry& entry, f32 value);
    void setBoolOf(SEntry& entry, bool value);
    void setStringOf(SEntry& entry, const char* value);
    void setStringWOf(SEntry& entry, const char16_t* value);
    void setColorOf(SEntry& entry, u32 argb);
    void setRectOf(SEntry& entry, const core::recti& value);
    void setPositionOf(SEntry& entry, const core::position2di& value);
    void setEnumOf(SEntry& entry, const char16_t* enumValue, const char16_t* const* literals);

    // Adds the entry at that position to the index unless an earlier one of
    // its name is there.
    void addToIndex(u32 position) const;
    // Puts the entry at position into index (positions + 1 in slots of
    // mask + 1), unless an entry of its name is there already: whether it
    // is the first of its name.
    static bool placeInIndex(u32* index, std::size_t mask, const SEntry* entries, u32 position);
    // The index made anew for every entry.
    void makeIndex() const;
    // The index made for the set's last filling, again valid when the
    // entries have the same names in the same order.
    bool reuseIndexOfSameNames() const;
    // indexOf past the entry after the one found last: a small set looked
    // through, a larger one in its index (made first when it is not valid).
    s32 indexOfOther(const AttributeKey& key) const;
    // The rest of appending the last entry, apart so that the usual append
    // (a reader's, of a shared name) runs without it: its name copied into
    // the blocks, and the index kept up.
    void settleAppended(bool copyName);

    // The store of the names that are not in the blocks; outlives the
    // entries.
    RefPtr<CAttributeNames> SharedNames;
    std::vector<SEntry> Entries;
    // Set once an entry has owned something.
    bool EntriesOwn = false;
    // For the sets looked up by name most (an element reading itself from a
    // set of dozens of attributes): the positions of the entries, plus one,
    // by name hash, open addressing, 0 for a free slot. Made by the first
    // lookup of a larger set, kept up by append, remade after a removal.
    mutable std::vector<u32> Index;
    mutable bool IndexValid = false;
    // The position the last lookup found; before the first, one before the
    // first entry, so that a first lookup of the first entry (an element's
    // Id, which most write first) needs no index.
    mutable std::size_t LastFound = noneFound;
    static constexpr std::size_t noneFound = static_cast<std::size_t>(-1);
    // No entry before this position shares its name with an earlier one.
    std::size_t DistinctNamesBefore = 0;
    // The names of the entries the index was made for, in their order, kept
    // when the set is cleared: a reader fills one set per element, and the
    // elements of a kind come with the same names in the same order. Only
    // names of the shared store are compared by place (a name copied into
    // the blocks may lie where another one lay before); empty unless every
    // name was from there and came once.
    mutable std::vector<const char*> IndexedNames;
    // A name was copied into the blocks since the set was last cleared.
    bool NamesCopied = false;
    // Names, and the texts that come with new attributes, are copied into
    // blocks that never move, so they stay where they are however the
    // entries grow. The first lies in the set itself and holds a whole small
    // set; the newest and largest of the others is Block.
    static constexpr u32 FirstBlockSize = 512;
    std::unique_ptr<std::byte[]> Block;
    std::vector<std::unique_ptr<std::byte[]>> FullBlocks;
    std::byte* BlockSpace = FirstBlock;
    u32 BlockSpaceLeft = FirstBlockSize;
    // The size of the newest block.
    u32 BlockSize = FirstBlockSize;
    alignas(8) std::byte FirstBlock[FirstBlockSize];
};
} // namespace kem::io
