#include "core/kemClock.h"

#include <ctime>

namespace kem::core
{
// CLOCK_MONOTONIC is the Linux counterpart of the system tick count: it never
// jumps with wall-clock changes, so differences of two readings stay true.
u32 getRealTimeMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const u64 ms = static_cast<u64>(now.tv_sec) * 1000u + static_cast<u64>(now.tv_nsec) / 1000000u;
    return static_cast<u32>(ms);
}
} // namespace kem::core
