/*
 * Exercises a parallel index loop: one call per index for several counts, staying on the calling
 * thread when the work is small, sharing the work while one call is stuck, and passing on an
 * exception. The callbacks may run on several threads at once, so whatever they share is atomic or
 * guarded by a mutex. The results are checked after the loop has returned or thrown.
 */
#include "core/threads/ParallelForEachIndex.h"

#include "core/platform/kemThreadStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace everycoretest
{
using kem::core::forEachIndexOnEveryCore;

TEST(EveryCore, CallsEveryIndexOnceOnSeveralThreads)
{
    // Count 0 is the empty range: no callback runs, the set of threads stays empty and the last
    // check compares 0 with 1.
    for (const size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{5000}})
    {
        std::vector<std::atomic<int>> calls(count);
        std::mutex lock;
        std::set<std::thread::id> threads;
        forEachIndexOnEveryCore(count,
                                [&](size_t i)
                                {
                                    ++calls[i];
                                    // The counters are atomic, but std::set is not made for
                                    // concurrent inserts, so these take turns.
                                    const std::lock_guard<std::mutex> locked(lock);
                                    threads.insert(std::this_thread::get_id());
                                });
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(calls[i].load(), 1) << "index " << i << " of " << count;
        // One thread for one index; never more than the indexes.
        EXPECT_LE(threads.size(), std::max<size_t>(count, 1)) << count;
    }
}

TEST(EveryCore, FewIndexesAreTakenByTheCallerAlone)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> elsewhere = 0;
    std::atomic<int> calls = 0;
    // The count equals the last argument, 16, and that must still keep every call on this thread.
    forEachIndexOnEveryCore(
        16,
        [&](size_t)
        {
            ++calls;
            if (std::this_thread::get_id() != caller)
                ++elsewhere;
        },
        16);
    EXPECT_EQ(calls.load(), 16);
    EXPECT_EQ(elsewhere.load(), 0);
}

TEST(EveryCore, OtherThreadsTakeIndexesWhileOneIsBusy)
{
    // With a single core nobody else could set the flag, and index 0 would wait out its full time
    // limit.
    if (kem::platform::usableCores() < 2)
        GTEST_SKIP() << "one core: this thread makes every call";
    // The first call waits until another thread has made one.
    std::atomic<bool> another = false;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> seenElsewhere = false;
    forEachIndexOnEveryCore(64,
                            [&](size_t i)
                            {
                                if (std::this_thread::get_id() != caller)
                                    seenElsewhere = true;
                                // If the caller is stuck in index 0, only another thread can take
                                // the rest; if another thread took index 0, it has already set
                                // seenElsewhere.
                                if (i != 0)
                                {
                                    another = true;
                                    return;
                                }
                                // The limit of 20 seconds turns a loop that never shares its work
                                // into a failed check instead of a hanging test.
                                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                                while (!another && std::chrono::steady_clock::now() < until)
                                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                            });
    EXPECT_TRUE(another);
    EXPECT_TRUE(seenElsewhere);
}

TEST(EveryCore, TheFirstFailureIsThrownOnceEveryThreadHasStopped)
{
    std::atomic<int> running = 0;
    std::atomic<int> calls = 0;
    const auto failing = [&](size_t i)
    {
        ++running;
        ++calls;
        if (i == 3)
        {
            // The throw skips the decrement at the end, so without this one running would stay at
            // 1 and the check for 0 would fail.
            --running;
            throw std::runtime_error("index 3");
        }
        // Slow calls make it likely that other threads are still inside one when index 3 throws,
        // which is what the check of running needs.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        --running;
    };
    EXPECT_THROW(forEachIndexOnEveryCore(2000, failing), std::runtime_error);
    // The callback refers to local variables of this test, so a call still running after the throw
    // would use them after their end.
    EXPECT_EQ(running.load(), 0);
    // The indexes no thread had taken when it failed are left.
    EXPECT_LT(calls.load(), 2000);
}
} // namespace everycoretest
