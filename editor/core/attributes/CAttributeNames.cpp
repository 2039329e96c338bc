#include "core/attributes/CAttributeNames.h"

#include <cstring>

namespace kem::io
{
namespace
{
// Room for the names of a whole project file in the first block or two.
constexpr u32 blockSize = 4096;
} // namespace

CAttributeNames::SName CAttributeNames::add(const char* name, u32 length)
{
    const u32 size = length + 1;
    if (size > SpaceLeft)
    {
        const u32 room = size > blockSize ? size : blockSize;
        Blocks.emplace_back(new char[room]);
        Space = Blocks.back().get();
        SpaceLeft = room;
    }
    char* stored = Space;
    std::memcpy(stored, name, length);
    stored[length] = 0;
    Space += size;
    SpaceLeft -= size;
    ++NameCount;
    return SName{stored, length, hashOf(stored, length)};
}
} // namespace kem::io
