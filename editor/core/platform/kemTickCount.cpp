#include "core/threads/kemClock.h"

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

SLocalDate localDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
} // namespace kem::core
