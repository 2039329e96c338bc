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
    // Every byte counts: names read from a file may share a long start and
    // end by the thousand, and a hash of the ends alone would put them all
    // in one slot of every table that looks them up.
    constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t mixed = length * multiplier;
    u32 at = 0;
    for (; at + sizeof(std::uint64_t) <= length; at += sizeof(std::uint64_t))
    {
        std::uint64_t word = 0;
        std::memcpy(&word, name + at, sizeof(word));
        mixed = (mixed ^ word) * multiplier;
        mixed ^= mixed >> 32;
    }
    if (at < length)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, name + at, length - at);
        mixed = (mixed ^ word) * multiplier;
    }
    mixed ^= mixed >> 29;
    mixed *= 0xBF58476D1CE4E5B9u;
    return static_cast<u32>(mixed >> 32);
}
} // namespace kem::io
