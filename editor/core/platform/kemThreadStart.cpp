/*
 * Counts the processors this process may use and gives a thread an alternate signal stack.
 * sigaltstack acts on the calling thread, so a ThreadSignalStack must be destroyed on the thread
 * that made it.
 */
#include "core/platform/kemThreadStart.h"

#include <sched.h>

#include <algorithm>
#include <csignal>
#include <sys/mman.h>

namespace kem::platform
{
unsigned usableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0 && CPU_COUNT(&cores) > 0)
        return static_cast<unsigned>(CPU_COUNT(&cores));
    return std::max(std::thread::hardware_concurrency(), 1u);
}

ThreadSignalStack::ThreadSignalStack()
{
    void* memory = ::mmap(nullptr, signalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t fresh{};
    fresh.ss_sp = memory;
    fresh.ss_size = signalStackSize;
    stack_t earlier{};
    if (::sigaltstack(&fresh, &earlier) != 0)
    {
        ::munmap(memory, signalStackSize);
        return;
    }
    // Set only after the switch succeeded: a null Stack tells the destructor there is nothing to
    // undo.
    Stack = memory;
    EarlierStack = earlier.ss_sp;
    EarlierSize = earlier.ss_size;
    EarlierFlags = earlier.ss_flags;
}

ThreadSignalStack::~ThreadSignalStack()
{
    if (!Stack)
        return;
    // The sanitizer frees the stack it finds at the thread's end: that must
    // be its own again, not this one.
    stack_t earlier{};
    earlier.ss_sp = EarlierStack;
    earlier.ss_size = EarlierSize;
    // SS_DISABLE is kept so that a thread without an earlier stack goes back to having none.
    earlier.ss_flags = EarlierFlags & SS_DISABLE;
    ::sigaltstack(&earlier, nullptr);
    ::munmap(Stack, signalStackSize);
}
} // namespace kem::platform
