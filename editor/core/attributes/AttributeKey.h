#pragma once

#include "core/kemTypes.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace kem::io
{
// The hash attribute names are compared by (see CAttributeNames::hashOf):
// the same whether it runs while the program is compiled or while it runs.
//
// Every byte counts: names read from a file may share a long start and end by
// the thousand, and a hash of the ends alone would put them all in one slot
// of every table that looks them up. Reads are whole little-endian words (the
// last one overlapping the one before), as this runs for every attribute a
// project holds.
constexpr u32 attributeNameHash(const char* name, u32 length)
{
    constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t mixed = length * multiplier;
    const auto mix = [&mixed](std::uint64_t word)
    {
        mixed = (mixed ^ word) * multiplier;
        mixed ^= mixed >> 32;
    };
    const auto load = [name](u32 at, u32 size)
    {
        std::uint64_t word = 0;
        if (std::is_constant_evaluated() || std::endian::native != std::endian::little)
        {
            for (u32 i = 0; i < size; ++i)
                word |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[at + i])) << (8 * i);
        }
        else if (size == 8)
        {
            std::memcpy(&word, name + at, 8);
        }
        else
        {
            std::uint32_t half = 0;
            std::memcpy(&half, name + at, 4);
            word = half;
        }
        return word;
    };
    if (length >= 8)
    {
        for (u32 at = 0; at + 8 < length; at += 8)
            mix(load(at, 8));
        mix(load(length - 8, 8));
    }
    else if (length >= 4)
    {
        mix(load(0, 4) << 32 | load(length - 4, 4));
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

// An attribute name to look up, with its length and hash worked out once: for
// a name written in the program while it is compiled, so an element reading
// a few dozen names per element of a large project measures and hashes none
// of them.
class AttributeKey
{
public:
    // A name written in the program (a literal, or a constant table entry).
    consteval AttributeKey(const char* name) : AttributeKey(name, lengthOf(name)) {}
    // A name made while the program runs; name must outlive the key (a key
    // made of a string is for the call it is passed to).
    static AttributeKey of(const char* name) { return AttributeKey(name, static_cast<u32>(std::strlen(name))); }
    AttributeKey(const std::string& name) : AttributeKey(name.c_str(), static_cast<u32>(name.size())) {}

    // NUL-terminated.
    const char* text() const { return Text; }
    u32 length() const { return Length; }
    u32 hash() const { return Hash; }

private:
    constexpr AttributeKey(const char* name, u32 length)
        : Text(name), Length(length), Hash(attributeNameHash(name, length))
    {
    }
    static constexpr u32 lengthOf(const char* name)
    {
        u32 length = 0;
        while (name[length])
            ++length;
        return length;
    }

    const char* Text;
    u32 Length;
    u32 Hash;
};
} // namespace kem::io
