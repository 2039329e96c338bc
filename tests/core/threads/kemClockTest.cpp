/*
 * Compares a 32-bit millisecond counter with the system's monotonic clock, and checks a seeded
 * random generator for repeatable values within 1 to 2147483398. The generator keeps its state
 * between calls, so each random test sets the seed before it draws.
 */
#include "core/threads/kemClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace kemclocktest
{
using kem::s32;
using kem::u32;
using namespace kem::core;

namespace
{
// One less than the modulus 2147483399, so it is the highest remainder.
constexpr s32 largestRandom = 2147483398;

u32 monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The product is formed in 64 bits and then cut to 32, so the result wraps to 0 after about
    // 49.7 days of uptime.
    return static_cast<u32>(static_cast<unsigned long long>(now.tv_sec) * 1000u + now.tv_nsec / 1000000u);
}
} // namespace

TEST(KemClock, CountsMillisecondsOfTheMonotonicClock)
{
    const u32 before = monotonicMs();
    const u32 now = getRealTimeMs();
    const u32 after = monotonicMs();
    // Unsigned differences stay right across a wrap: before 4294967290, now 4 and after 6 give 10
    // and 12.
    EXPECT_LE(now - before, after - before);
}

TEST(KemClock, AdvancesAtLeastBySleepTime)
{
    const u32 start = getRealTimeMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(getRealTimeMs() - start, 20u);
}

TEST(KemRandom, StartSequence)
{
    randomSetSeed(randomStartSeed);
    EXPECT_EQ(randomNext(), 632802407);
    EXPECT_EQ(randomNext(), 1669591634);
    EXPECT_EQ(randomNext(), 1237959964);
}

TEST(KemRandom, SameSeedGivesSameSequence)
{
    randomSetSeed(randomStartSeed);
    s32 first[10];
    for (s32& value : first)
        value = randomNext();
    randomSetSeed(randomStartSeed);
    for (s32 value : first)
        EXPECT_EQ(randomNext(), value);
}

TEST(KemRandom, TwentyThousandValuesStayInRange)
{
    randomSetSeed(randomStartSeed);
    for (int i = 0; i < 20000; ++i)
    {
        const s32 value = randomNext();
        ASSERT_GE(value, 1) << i;
        ASSERT_LE(value, largestRandom) << i;
    }
}

// The smallest s32 is written as -2147483647 - 1 because 2147483648 does not fit an int.
TEST(KemRandom, OutOfRangeSeedsAreBroughtIntoRange)
{
    // Seeds an s32 can hold beyond the modulus, negative ones included.
    for (s32 seed : {-1, -2147483647 - 1, 2147483647, 2147483400, largestRandom})
    {
        randomSetSeed(seed);
        const s32 value = randomNext();
        EXPECT_GE(value, 1) << seed;
        EXPECT_LE(value, largestRandom) << seed;
    }
}

TEST(KemRandom, SeedFromTicksIsNeverZeroNorOutOfRange)
{
    struct Case
    {
        u32 ticks;
        s32 seed;
    };
    // The seed is the remainder by the modulus, with 0 replaced by 1: 2147483648 - 2147483399 =
    // 249, and 4294967295 - 2 * 2147483399 = 497.
    const Case cases[] = {
        {0u, 1},
        {1u, 1},
        {123456u, 123456},
        {2147483398u, largestRandom},
        {2147483399u, 1}, // the modulus itself
        {2147483400u, 1},
        {2147483648u, 249},
        {4294966798u, 1}, // twice the modulus
        {4294967295u, 497},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(randomSeedFromTicks(c.ticks), c.seed) << c.ticks;
        randomSetSeed(randomSeedFromTicks(c.ticks));
        EXPECT_NE(randomNext(), 0) << c.ticks;
    }
}

TEST(KemRandom, ResetSeedsFromTheClock)
{
    // The reset reads the clock between these two readings, so an unreduced seed must lie between
    // them. A reading of 0 is left out below because it becomes seed 1.
    const u32 before = getRealTimeMs();
    const s32 seed = randomReset();
    const u32 after = getRealTimeMs();
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, largestRandom);
    // Uptime below 24.8 days leaves the tick count as it is.
    if (before > 0 && after >= before && after < 2147483399u)
    {
        EXPECT_GE(static_cast<u32>(seed), before);
        EXPECT_LE(static_cast<u32>(seed), after);
    }
    EXPECT_NE(randomNext(), 0);
}

} // namespace kemclocktest
