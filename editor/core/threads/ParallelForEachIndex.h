#pragma once

#include <cstddef>
#include <functional>

namespace kem::core
{
// Calls body(i) for every i below count on every usable core at once, this
// thread among them, each index once and in no set order; returns when
// every call has returned. A thread is started for every fewestEach indexes
// beyond this thread's, up to mostThreads in all: fewer calls are made
// before it would have started. With one core, or when no other thread
// starts, this thread makes every call. The first exception a call throws
// is thrown here once every thread has stopped; the indexes no thread had
// taken then are left.
void forEachIndexOnEveryCore(size_t count, const std::function<void(size_t)>& body, size_t fewestEach = 1,
                             unsigned mostThreads = 16);
} // namespace kem::core
