#include "render/platform/LargePageBuffer.h"

#include <sys/mman.h>

namespace kem::render
{
namespace
{
// Transparent huge pages on x86-64 Linux; a smaller buffer gains nothing.
constexpr size_t LargePage = size_t(2) << 20;

size_t roundedUp(size_t bytes)
{
    return (bytes + LargePage - 1) / LargePage * LargePage;
}
} // namespace

LargePageBuffer::~LargePageBuffer()
{
    release();
}

void LargePageBuffer::release()
{
    if (memory)
        munmap(memory, capacity);
    memory = nullptr;
    capacity = 0;
}

void* LargePageBuffer::room(size_t bytes)
{
    if (bytes <= capacity)
        return memory;
    release();
    // One large page more than asked, so that the part used can start on a
    // large page's boundary.
    const size_t wanted = roundedUp(bytes);
    void* mapped = mmap(nullptr, wanted + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto* start = static_cast<char*>(mapped);
    const size_t skip = (LargePage - reinterpret_cast<size_t>(start) % LargePage) % LargePage;
    if (skip > 0)
        munmap(start, skip);
    if (LargePage - skip > 0)
        munmap(start + skip + wanted, LargePage - skip);
    memory = start + skip;
    capacity = wanted;
    // Only a hint: without large pages the memory works as any other.
    madvise(memory, capacity, MADV_HUGEPAGE);
    return memory;
}
} // namespace kem::render
