#pragma once

#include "core/attributes/AttributeKey.h"
#include "core/IReferenceCounted.h"
#include "core/kemTypes.h"

#include <memory>
#include <vector>

namespace kem::io
{
// Attribute names that many sets share: a reader meets the same few dozen
// names in every element it reads. Each is stored once with the length and
// hash CAttributes compares names by; a set that takes one of them (the
// CAttributes adds by SName) keeps the whole store alive, so the names
// outlive the reader that stored them.
class CAttributeNames : public IReferenceCounted
{
public:
    struct SName
    {
        // NUL-terminated, without a NUL inside; valid while the store lives.
        const char* text = nullptr;
        u32 length = 0;
        u32 hash = 0;
    };

    // Stores a copy of the length bytes at name (no NUL among them).
    SName add(const char* name, u32 length);
    // Names stored so far.
    u32 getNameCount() const { return NameCount; }

    // The hash of the length bytes at name. Lookups compare hash and length
    // before the bytes, so passing over the other names of a set costs a
    // compare apiece.
    static u32 hashOf(const char* name, u32 length) { return attributeNameHash(name, length); }

private:
    // Blocks never move, so a name stays where it was stored.
    std::vector<std::unique_ptr<char[]>> Blocks;
    char* Space = nullptr;
    u32 SpaceLeft = 0;
    u32 NameCount = 0;
};
} // namespace kem::io
