#pragma once

#include <cstddef>
#include <new>

namespace kem::core
{
// Raw storage for strings and arrays; the containers construct and destroy
// their elements in place themselves. It holds no state, and containers keep
// it as a member of no size: every string and array of the program is a
// pointer and two counts.
template <typename T> class kemAllocator
{
public:
    void* allocate(std::size_t byteCount) { return ::operator new(byteCount); }
    void deallocate(void* p) { ::operator delete(p); }

    T* allocateElements(std::size_t count) { return static_cast<T*>(allocate(count * sizeof(T))); }
};
} // namespace kem::core
