#pragma once

#include "core/kemTypes.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// The Ids of a tree, open addressing: a loaded tree without duplicates (the
// usual case) is checked with one probe per element, no sort.
class ElementIdSet
{
public:
    // Room for expected Ids from the start: the table of a large project is
    // fresh memory, and growing it step by step touches twice as much.
    explicit ElementIdSet(std::size_t expected);

    // False when the Id is there already.
    bool insert(kem::s32 id);

private:
    static constexpr kem::s32 freeSlot = std::numeric_limits<kem::s32>::min();

    std::size_t slotOf(kem::s32 id) const;
    void grow();

    // Mixed into every Id, different in every set: Ids come from files,
    // and a file whose Ids were made to fill one run of slots would make
    // each insert probe them all.
    std::uint64_t Seed = 0;
    std::vector<kem::s32> Slots;
    std::size_t Count = 0;
    bool HasFreeSlotValue = false;
};
