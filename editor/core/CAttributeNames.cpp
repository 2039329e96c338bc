#include "core/CAttributeNames.h"

#include <cstdint>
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

u32 CAttributeNames::hashOf(const char* name, u32 length)
{
    // The first and last eight bytes: names that share a start
    // ("Border...") differ at the end.
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    if (length >= sizeof(first))
    {
        std::memcpy(&first, name, sizeof(first));
        std::memcpy(&last, name + length - sizeof(last), sizeof(last));
    }
    else
    {
        for (u32 i = 0; i < length; ++i)
            first = first << 8 | static_cast<unsigned char>(name[i]);
    }
    const std::uint64_t mixed = (first ^ (last << 29 | last >> 35) ^ length) * 0x9E3779B97F4A7C15u;
    return static_cast<u32>(mixed >> 32);
}
} // namespace kem::io
