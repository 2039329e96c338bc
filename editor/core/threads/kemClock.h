#pragma once

#include "core/kemTypes.h"

namespace kem::core
{
// Milliseconds of a steady clock that starts near system start; wraps to 0
// after 2^32 ms (about 49.7 days), so compare two values by unsigned
// subtraction. Never fails.
u32 getRealTimeMs();

// Today's date on the local wall clock.
struct SLocalDate
{
    s32 year = 0;  // four digits
    s32 month = 0; // 1 to 12
    s32 day = 0;   // 1 to 31
};
SLocalDate localDate();

// The generator's seed at program start.
inline constexpr s32 randomStartSeed = 0x0F0F0F0F;

// Deterministic numbers for proposing ids that must merely differ from
// existing ones; not for security. One seed for the whole program, used from
// the user-interface thread only. Answers 1 .. 2147483398; only a seed set to a
// multiple of 2147483399 through randomSetSeed gives 0 (and 0 ever after).
s32 randomNext();

// Reseeds from the clock and answers the new seed, which is always a valid
// nonzero seed (see randomSeedFromTicks).
s32 randomReset();

// Sets the seed as given, unchecked, so tests can replay a sequence.
void randomSetSeed(s32 seed);

// The seed randomReset takes for a clock value: the tick count brought into
// 1 .. 2147483398. A seed of 0, or any multiple of the modulus, would make every
// later number 0, so those tick counts give 1 instead.
s32 randomSeedFromTicks(u32 ticks);
} // namespace kem::core
