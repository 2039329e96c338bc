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
    // in one slot of every table that looks them up. Reads are whole words
    // (the last one overlapping the one before), as this runs for every
    // attribute a project holds.
    constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t mixed = length * multiplier;
    const auto mix = [&mixed](std::uint64_t word)
    {
        mixed = (mixed ^ word) * multiplier;
        mixed ^= mixed >> 32;
    };
    const auto load = [name]<typename T>(u32 at, T)
    {
        T word = 0;
        std::memcpy(&word, name + at, sizeof(word));
        return static_cast<std::uint64_t>(word);
    };
    if (length >= 8)
    {
        for (u32 at = 0; at + 8 < length; at += 8)
            mix(load(at, std::uint64_t()));
        mix(load(length - 8, std::uint64_t()));
    }
    else if (length >= 4)
    {
        mix(load(0, std::uint32_t()) << 32 | load(length - 4, std::uint32_t()));
    }
    else if (length > 0)
    {
        // Three places cover every byte of a name this short.
        mix(static_cast<std::uint64_t>(static_cast<unsigned char>(name[0])) |
            static_cast<std::uint64_t>(static_cast<unsigned char>(name[length / 2])) << 8 |
            static_cast<std::uint64_t>(static_cast<unsigned char>(name[length - 1])) << 16);
    }
    mixed ^= mixed >> 29;
    mixed *= 0xBF58476D1CE4E5B9u;
    return static_cast<u32>(mixed >> 32);
}
} // namespace kem::io
