#include "core/platform/kemLongWorkStop.h"

#include <atomic>

namespace kem::platform
{
namespace
{
// Lock-free, so that a signal handler may set it.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
} // namespace

bool isLongWorkStopRequested() noexcept
{
    return stopRequested.load(std::memory_order_relaxed);
}

void requestLongWorkStop() noexcept
{
    stopRequested.store(true, std::memory_order_relaxed);
}

void clearLongWorkStop() noexcept
{
    stopRequested.store(false, std::memory_order_relaxed);
}
} // namespace kem::platform
