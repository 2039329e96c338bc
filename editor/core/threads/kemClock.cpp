#include "core/threads/kemClock.h"

namespace kem::core
{
namespace
{
// L'Ecuyer's multiplicative generator: seed = 40692 * seed mod 2147483399.
constexpr s32 modulus = 2147483399;
constexpr s32 multiplier = 40692;
// Schrage's decomposition keeps the product inside 32 bits.
constexpr s32 quotient = modulus / multiplier;  // 52774
constexpr s32 remainder = modulus % multiplier; // 3791

s32 seed = randomStartSeed;
} // namespace

s32 randomNext()
{
    // Truncating division also maps a negative seed to the right residue,
    // negated; adding the modulus brings it into range.
    s32 next = multiplier * (seed % quotient) - remainder * (seed / quotient);
    if (next < 0)
        next += modulus;
    seed = next;
    return seed;
}

s32 randomReset()
{
    seed = randomSeedFromTicks(getRealTimeMs());
    return seed;
}

void randomSetSeed(s32 newSeed)
{
    seed = newSeed;
}

s32 randomSeedFromTicks(u32 ticks)
{
    // Reducing the unsigned count (rather than reinterpreting it as s32) keeps
    // the seed positive after 2^31 ms of uptime; for the first 24.8 days it is
    // the tick count itself.
    const u32 reduced = ticks % static_cast<u32>(modulus);
    return reduced == 0 ? 1 : static_cast<s32>(reduced);
}
} // namespace kem::core
