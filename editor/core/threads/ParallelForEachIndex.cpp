/*
 * Shares one counter between the calling thread and its helpers: each takes the next index by an
 * atomic add, so no index goes to two threads and a slow call holds up only its own thread. The
 * helpers use locals of this call by reference, so they are joined before it returns or rethrows.
 */
#include "core/threads/ParallelForEachIndex.h"

#include "core/platform/kemThreadStart.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kem::core
{
void forEachIndexOnEveryCore(size_t count, const std::function<void(size_t)>& body, size_t fewestEach,
                             unsigned mostThreads)
{
    if (count == 0)
        return;
    std::atomic<size_t> next = 0;
    std::atomic<bool> failed = false;
    std::exception_ptr firstFailure;
    std::mutex failureLock;
    const auto work = [&]
    {
        try
        {
            for (size_t i = next.fetch_add(1, std::memory_order_relaxed); i < count && !failed.load();
                 i = next.fetch_add(1, std::memory_order_relaxed))
                body(i);
        }
        catch (...)
        {
            // Several calls may fail at once; the lock lets one exception in and drops the later
            // ones.
            const std::lock_guard<std::mutex> locked(failureLock);
            if (!firstFailure)
                firstFailure = std::current_exception();
            failed = true;
        }
    };

    // Rounds up: 10 indexes with fewestEach 4 give (10 + 3) / 4 = 3 shares, so at most 2 other
    // threads.
    const size_t shares = (count + std::max<size_t>(fewestEach, 1) - 1) / std::max<size_t>(fewestEach, 1);
    const size_t others = std::min<size_t>({platform::usableCores(), std::max(mostThreads, 1u), shares}) - 1;
    std::vector<std::thread> threads;
    try
    {
        threads.reserve(others);
        for (size_t i = 0; i < others; ++i)
            threads.push_back(platform::startThread(work));
    }
    catch (const std::exception&)
    {
        // Fewer threads: this one takes what they would have.
    }
    work();
    for (std::thread& thread : threads)
        thread.join();
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}
} // namespace kem::core
