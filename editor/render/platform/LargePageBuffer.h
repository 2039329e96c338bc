#pragma once

#include <cstddef>

namespace kem::render
{
// Memory for a large picture that passes walk down its columns: given in
// pieces of the system's large pages where it can, so that a walk across
// thousands of rows does not miss the address cache at every row. Its
// content is left undefined when it grows. Not copyable.
class LargePageBuffer
{
public:
    LargePageBuffer() = default;
    ~LargePageBuffer();
    LargePageBuffer(const LargePageBuffer&) = delete;
    LargePageBuffer& operator=(const LargePageBuffer&) = delete;

    // Room for at least `bytes`; the earlier content is lost when it grows.
    // Null when the memory cannot be had.
    void* room(size_t bytes);

private:
    void release();

    void* memory = nullptr;
    size_t capacity = 0;
};
} // namespace kem::render
