#pragma once

#include <cstddef>
#include <new>

namespace kem::core
{
// Raw storage for strings and arrays; the containers construct and destroy
// their elements in place themselves.
template <typename T> class kemAllocator
{
public:
    virtual ~kemAllocator() = default;

    virtual void* allocate(std::size_t byteCount) { return ::operator new(byteCount); }
    virtual void deallocate(void* p) { ::operator delete(p); }

    T* allocateElements(std::size_t count) { return static_cast<T*>(allocate(count * sizeof(T))); }
};
} // namespace kem::core
