/*
 * Remembers 32-bit ids in an open-addressed table whose power-of-two size lets a mask wrap linear
 * probes.
 */
#include "model/projectfile/ElementIdSet.h"

#include <cstdint>
#include <random>

using kem::s32;

ElementIdSet::ElementIdSet(std::size_t expected)
{
    std::random_device entropy;
    Seed = static_cast<std::uint64_t>(entropy()) << 32 | entropy();
    std::size_t size = 512;
    // Room for the expected ids without growing: 300 need 602 slots, so 512 doubles to 1024.
    while (size < 2 * expected + 2)
        size *= 2;
    Slots.assign(size, freeSlot);
}

bool ElementIdSet::insert(s32 id)
{
    // The free marker cannot sit in a slot as an id, so a flag records it.
    if (id == freeSlot)
    {
        const bool first = !HasFreeSlotValue;
        HasFreeSlotValue = true;
        return first;
    }
    // With 256 ids in 512 slots the next insert doubles the table, so probes always meet a free
    // slot.
    if ((Count + 1) * 2 > Slots.size())
        grow();
    std::size_t slot = slotOf(id);
    for (; Slots[slot] != freeSlot; slot = (slot + 1) & (Slots.size() - 1))
        if (Slots[slot] == id)
            return false;
    Slots[slot] = id;
    ++Count;
    return true;
}

std::size_t ElementIdSet::slotOf(s32 id) const
{
    // Ids are random or small and dense: mixed, so neither clusters.
    const std::uint64_t mixed = (static_cast<kem::u32>(id) ^ Seed) * 0x9E3779B97F4A7C15u;
    return static_cast<std::size_t>(mixed >> 32) & (Slots.size() - 1);
}

void ElementIdSet::grow()
{
    std::vector<s32> old(Slots.empty() ? 512 : Slots.size() * 2, freeSlot);
    // Swapped before reinserting, since slotOf masks with the new size.
    old.swap(Slots);
    for (s32 id : old)
    {
        if (id == freeSlot)
            continue;
        std::size_t slot = slotOf(id);
        while (Slots[slot] != freeSlot)
            slot = (slot + 1) & (Slots.size() - 1);
        Slots[slot] = id;
    }
}
