#include "core/kemHeapPages.h"

#include "core/platform/kemThreadStart.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace kem::core
{
namespace
{
constexpr std::uintptr_t hugePageSize = std::uintptr_t{2} << 20;
// Each growth of the heap takes at least this much more, so that most of
// what it gains lies in whole huge pages advised before they are touched.
constexpr int heapGrowthStep = 32 << 20;

// glibc's own upper bound for the size it maps blocks apart from.
constexpr int largestHeapBlock = 32 << 20;

std::uintptr_t breakSeen = 0;

std::uintptr_t heapBreak()
{
    // glibc keeps the break it last set: sbrk(0) makes no system call.
    return reinterpret_cast<std::uintptr_t>(::sbrk(0));
}
// Where the kernel's heap mapping starts, 0 without one (a process whose
// allocator does not use the break, as under AddressSanitizer).
std::uintptr_t heapMappingStart()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.ends_with(" [heap]"))
            return static_cast<std::uintptr_t>(std::stoull(line.substr(0, line.find('-')), nullptr, 16));
    return 0;
}

// The kernel clears every fresh page as it maps it: a large project read in
// one go would wait for that at each 2 MiB it reaches. A thread of its own
// faults the heap's new memory in meanwhile, on another core; it leaves the
// contents alone, so the heap may hand the memory out while it runs.
void faultInMeanwhile(std::uintptr_t start, std::uintptr_t end)
{
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    start &= ~(pageSize - 1);
    if (end <= start)
        return;
    try
    {
        platform::startThread([start, end]
                              { ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE); })
            .detach();
    }
    catch (const std::system_error&)
    {
        // No thread to spare: the memory is faulted in as it is touched.
    }
}

// Advises the heap for huge pages and, when faultIn, has what it gained
// since the last call faulted in meanwhile.
void adviseHeapGrowth(bool faultIn)
{
    const std::uintptr_t now = heapBreak();
    if (now == breakSeen)
        return;
    const std::uintptr_t before = breakSeen;
    breakSeen = now;
    static const std::uintptr_t mappingStart = heapMappingStart();
    if (mappingStart == 0)
        return;
    const std::uintptr_t heapStart = (mappingStart + hugePageSize - 1) & ~(hugePageSize - 1);
    // The whole heap, as memory given back and taken again between two
    // calls lost the advice: for memory advised already this changes nothing.
    const std::uintptr_t end = now & ~(hugePageSize - 1);
    if (end > heapStart)
        ::madvise(reinterpret_cast<void*>(heapStart), end - heapStart, MADV_HUGEPAGE);
    if (faultIn && now > before)
        faultInMeanwhile(std::max(before, mappingStart), now);
}
} // namespace

void useHugePagesForHeap()
{
    ::mallopt(M_TOP_PAD, heapGrowthStep);
    // Memory freed at the heap's end is given back only once twice the step
    // lies free: a heap that gave back and took again at every few frees
    // would end in pieces the advice no longer covers.
    ::mallopt(M_TRIM_THRESHOLD, 2 * heapGrowthStep);
    // Setting either of those stops glibc from raising the size from which
    // blocks are mapped apart as large blocks are freed: fixed where it
    // would end up, so that the canvas's pixel buffers and a project's
    // larger tables still come from the heap and its huge pages, not from
    // fresh mappings faulted in again at every use.
    ::mallopt(M_MMAP_THRESHOLD, largestHeapBlock);
    // The heap of a just started program is a few hundred KiB: taking
    // blocks until it grows makes that first large step now, while the
    // toolkit has touched none of it.
    const std::uintptr_t before = heapBreak();
    std::array<void*, 64> blocks{};
    std::size_t taken = 0;
    while (taken < blocks.size() && heapBreak() == before)
        blocks[taken++] = std::malloc(16 * 1024);
    // Advised only: the start touches a few MiB of the step, each huge page
    // faulted in as it is reached. Faulting all of it in at once kept
    // another core busy clearing memory for some 35 ms and left the main
    // thread's first mappings (the toolkit's libraries, threads' stacks)
    // waiting meanwhile.
    adviseHeapGrowth(false);
    for (std::size_t i = 0; i < taken; ++i)
        std::free(blocks[i]);
}

void adviseHugePages(void* start, std::size_t bytes)
{
    ::madvise(start, bytes, MADV_HUGEPAGE);
}

void adviseHugePagesForHeapGrowth()
{
    adviseHeapGrowth(true);
}
} // namespace kem::core
