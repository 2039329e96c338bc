#pragma once

#include "core/kemTypes.h"

#include <cstdint>
#include <cstring>

namespace kem::core
{
// Whether the size bytes at a and b are the same: names of a few dozen
// bytes, compared a word at a time in place, as a project's load compares
// one for nearly every attribute it reads.
inline bool sameBytes(const void* first, const void* second, u32 size)
{
    const auto* a = static_cast<const unsigned char*>(first);
    const auto* b = static_cast<const unsigned char*>(second);
    const auto sameWords = [a, b]<typename T>(u32 at, T)
    {
        T left = 0;
        T right = 0;
        std::memcpy(&left, a + at, sizeof(T));
        std::memcpy(&right, b + at, sizeof(T));
        return left == right;
    };
    if (size < 4)
    {
        for (u32 i = 0; i < size; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    // The last word overlaps the one before.
    if (size < 8)
        return sameWords(0, std::uint32_t()) && sameWords(size - 4, std::uint32_t());
    u32 at = 0;
    // Two words a step: the differences of both tested at once.
    for (; at + 16 < size; at += 16)
    {
        std::uint64_t left[2];
        std::uint64_t right[2];
        std::memcpy(left, a + at, sizeof(left));
        std::memcpy(right, b + at, sizeof(right));
        if (((left[0] ^ right[0]) | (left[1] ^ right[1])) != 0)
            return false;
    }
    if (at + 8 < size && !sameWords(at, std::uint64_t()))
        return false;
    return sameWords(size - 8, std::uint64_t());
}
} // namespace kem::core
