#pragma once

#include "core/kemRegisteredSlot.h"

#include <type_traits>

// Registers a fake (or null, for "none registered") in a slot for one scope
// and then puts back what was registered before, so guards nest and a test
// never clears a registration it did not make.
template <typename T> class ScopedRegistration
{
public:
    ScopedRegistration(kem::core::RegisteredSlot<T>& slot, std::type_identity_t<T>* registered)
        : Slot(slot), Previous(slot.get())
    {
        Slot.set(registered);
    }
    ~ScopedRegistration() { Slot.set(Previous); }
    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;

private:
    kem::core::RegisteredSlot<T>& Slot;
    T* Previous;
};
