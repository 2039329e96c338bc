/*
 * Keeps elements in one raw block: slots below used hold live objects, slots from used up to
 * allocated are uninitialised memory. Every method keeps that boundary, so a new slot is filled by
 * placement new, a live one by assignment, and a dropped one has its destructor called. Growth
 * goes through reallocate, which moves the elements and ends the life of pointers and references
 * into the array. take and releaseAll carry ownership of the block for moving, assigning and
 * destroying.
 */
#pragma once

#include "core/containers/kemAllocator.h"
#include "core/kemTypes.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace kem::core
{
// Growable contiguous array. push_back grows geometrically (used * 2 + 1);
// insert grows by exactly one element. Indexes passed in must be valid.
template <typename T> class array
{
public:
    array() = default;
    // Assignment first releases the old contents, which works here because the member defaults
    // already describe an empty array.
    array(const array& other) { *this = other; }
    // Takes the other's elements; it is left empty.
    array(array&& other) noexcept { take(other); }
    ~array()
    {
        if (free_when_destroyed)
            releaseAll();
    }

    array& operator=(const array& other)
    {
        // Without this test releaseAll would destroy the very elements about to be copied.
        if (this == &other)
            return *this;
        releaseAll();
        // The copy gets the same capacity as the source, not just room for its elements, and also
        // its flags.
        allocated = other.allocated;
        used = other.used;
        free_when_destroyed = other.free_when_destroyed;
        is_sorted = other.is_sorted;
        data = allocated ? alloc.allocateElements(allocated) : nullptr;
        for (u32 i = 0; i < used; ++i)
            new (&data[i]) T(other.data[i]);
        return *this;
    }

    array& operator=(array&& other) noexcept
    {
        if (this == &other)
            return *this;
        releaseAll();
        take(other);
        return *this;
    }

    void push_back(const T& element)
    {
        if (used + 1 > allocated)
        {
            // The element may live inside this array: copy it before moving.
            T copy(element);
            // Capacity runs 0, 1, 3, 7, 15 when elements are only pushed; the + 1 gets an empty
            // array started.
            reallocate(used * 2 + 1);
            new (&data[used]) T(std::move(copy));
        }
        else
        {
            new (&data[used]) T(element);
        }
        ++used;
        is_sorted = false;
    }

    void push_back(T&& element)
    {
        if (used + 1 > allocated)
        {
            // The element may live inside this array: take it before moving.
            T taken(std::move(element));
            reallocate(used * 2 + 1);
            new (&data[used]) T(std::move(taken));
        }
        else
        {
            new (&data[used]) T(std::move(element));
        }
        ++used;
        is_sorted = false;
    }

    void insert(const T& element, u32 index = 0)
    {
        if (index > used)
            index = used;
        // Copied first because element may refer into this array, where both the reallocation and
        // the shifting below would change it.
        T copy(element);
        if (used + 1 > allocated)
            reallocate(used + 1);
        if (index == used)
        {
            new (&data[used]) T(std::move(copy));
        }
        else
        {
            // The slot at used is raw memory, so the last element is constructed there; the others
            // are assigned over live ones, from the back so that none is overwritten before it has
            // moved. Inserting x at 1 into a, b, c puts c in slot 3, b in slot 2, then x in slot
            // 1.
            new (&data[used]) T(std::move(data[used - 1]));
            for (u32 i = used - 1; i > index; --i)
                data[i] = std::move(data[i - 1]);
            data[index] = std::move(copy);
        }
        ++used;
        is_sorted = false;
    }

    void erase(u32 index, u32 count = 1)
    {
        if (index >= used || count == 0)
            return;
        // Compared by subtraction, since index + count could wrap around for a large count.
        if (count > used - index)
            count = used - index;
        // Erasing two at index 1 from a, b, c, d moves d to slot 1 and then destroys slots 2 and
        // 3. The order of the rest is kept, so is_sorted stays valid, and the capacity does not
        // shrink.
        for (u32 i = index; i + count < used; ++i)
            data[i] = std::move(data[i + count]);
        for (u32 i = used - count; i < used; ++i)
            data[i].~T();
        used -= count;
    }

    // Exactly n elements of storage; keeps min(used, n) elements.
    void reallocate(u32 n)
    {
        T* old = data;
        data = n ? alloc.allocateElements(n) : nullptr;
        const u32 keep = used < n ? used : n;
        // Bytes of a page written in memory grow by doubling: copied one by
        // one, their copies were a good part of publishing.
        if constexpr (std::is_trivially_copyable_v<T>)
        {
            if (keep > 0)
                std::memcpy(static_cast<void*>(data), static_cast<const void*>(old), keep * sizeof(T));
        }
        else
        {
            for (u32 i = 0; i < keep; ++i)
                new (&data[i]) T(std::move(old[i]));
            // Runs over used, not keep: moved-from elements still need their destructor, and so do
            // those cut off by a smaller n.
            for (u32 i = 0; i < used; ++i)
                old[i].~T();
        }
        alloc.deallocate(old);
        allocated = n;
        if (used > n)
            used = n;
    }

    void clear()
    {
        // Gives the storage back as well, so the next push_back allocates again.
        releaseAll();
        is_sorted = true;
    }

    void set_used(u32 count)
    {
        if (count > allocated)
            reallocate(count);
        // New slots are raw memory and must get a value before they count as used: numbers are
        // zeroed in one go, other types are value-initialised one by one. When count is below
        // used, only the last loop does anything.
        if constexpr (std::is_arithmetic_v<T>)
        {
            if (count > used)
                std::memset(static_cast<void*>(data + used), 0, (count - used) * sizeof(T));
        }
        else
            for (u32 i = used; i < count; ++i)
                new (&data[i]) T();
        for (u32 i = count; i < used; ++i)
            data[i].~T();
        used = count;
    }

    void set_free_when_destroyed(bool f) { free_when_destroyed = f; }

    // Heap sort by operator<; not stable.
    void sort()
    {
        if (!is_sorted && used > 1)
            heapSort();
        is_sorted = true;
    }

    s32 binary_search(const T& element) { return binary_search(element, 0, static_cast<s32>(used) - 1); }
    // Needs ascending order and, in a non-empty array, bounds that lie inside it. Equality is
    // judged by operator< alone, and among equal elements whichever is hit first is returned.
    // Searching 5 in 1, 3, 5 tries position 1, moves left to 2 and finds it there.
    s32 binary_search(const T& element, s32 left, s32 right) const
    {
        if (!used)
            return -1;
        s32 m = 0;
        do
        {
            m = (left + right) >> 1;
            if (element < data[m])
                right = m - 1;
            else
                left = m + 1;
        } while ((element < data[m] || data[m] < element) && left <= right);
        // The loop also ends when the range runs out, so the last position tried must be checked
        // once more.
        if (!(element < data[m]) && !(data[m] < element))
            return m;
        return -1;
    }

    s32 linear_search(const T& element) const
    {
        for (u32 i = 0; i < used; ++i)
            if (element == data[i])
                return static_cast<s32>(i);
        return -1;
    }

    T& operator[](u32 index) { return data[index]; }
    const T& operator[](u32 index) const { return data[index]; }
    // Needs a non-empty array: with used at 0 the index wraps around.
    T& getLast() { return data[used - 1]; }
    const T& getLast() const { return data[used - 1]; }
    T* pointer() { return data; }
    const T* const_pointer() const { return data; }
    u32 size() const { return used; }
    u32 allocated_size() const { return allocated; }
    bool empty() const { return used == 0; }
    bool sorted() const { return is_sorted; }

    T* begin() { return data; }
    T* end() { return data + used; }
    const T* begin() const { return data; }
    const T* end() const { return data + used; }

private:
    // Overwrites this array's fields without freeing anything, so it must be empty beforehand. The
    // source is then detached, or both would free the same block.
    void take(array& other)
    {
        data = other.data;
        allocated = other.allocated;
        used = other.used;
        free_when_destroyed = other.free_when_destroyed;
        is_sorted = other.is_sorted;
        other.data = nullptr;
        other.allocated = other.used = 0;
        other.is_sorted = true;
    }

    void releaseAll()
    {
        for (u32 i = 0; i < used; ++i)
            data[i].~T();
        alloc.deallocate(data);
        data = nullptr;
        used = allocated = 0;
    }

    // Heap positions are 1-based: position k is data[k - 1].
    void siftDown(s32 element, s32 max)
    {
        while ((element << 1) < max)
        {
            s32 j = element << 1;
            if (j + 1 < max && data[j - 1] < data[j])
                j = j + 1;
            if (data[element - 1] < data[j - 1])
            {
                std::swap(data[j - 1], data[element - 1]);
                element = j;
            }
            else
                return;
        }
    }
    void heapSort()
    {
        const s32 n = static_cast<s32>(used);
        // Builds the heap from the last parents up to the root, so both subtrees of a position are
        // heaps before it is sifted.
        for (s32 i = (n - 1) / 2; i >= 0; --i)
            siftDown(i + 1, n + 1);
        // The root is the largest element left; it is swapped to the end and the heap shrinks by
        // one. From 3, 1, 2 this gives 2, 1, 3 and then 1, 2, 3.
        for (s32 i = n - 1; i > 0; --i)
        {
            std::swap(data[0], data[i]);
            siftDown(1, i + 1);
        }
    }

    T* data = nullptr;
    u32 allocated = 0;
    u32 used = 0;
    // Only the destructor consults this flag; clear, reallocate and assignment free the block
    // regardless.
    bool free_when_destroyed = true;
    bool is_sorted = true;
    [[no_unique_address]] kemAllocator<T> alloc;
};
} // namespace kem::core
