#pragma once

namespace kem::core
{
// Where a higher layer registers the object through which a lower layer calls
// upward: the implementation of a small interface that the lower layer
// declares. The application registers at start-up, tests register fakes.
// Declare one as an `inline constinit` variable beside the interface, so it
// holds null before any code runs.
//
// Not owned: the registered object must outlive its registration (register
// null before destroying it). Null means none is registered; the lower layer
// then does without.
template <typename T> class RegisteredSlot
{
public:
    void set(T* registered) { current = registered; }
    T* get() const { return current; }

private:
    T* current = nullptr;
};
} // namespace kem::core
