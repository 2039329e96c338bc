#pragma once

#include <cstddef>

namespace kem::core
{
// Every 4 KiB page of fresh memory costs a page fault when first touched,
// and on a virtual machine a fault can take tens of microseconds: starting
// the toolkit touches thousands, opening a large project as many again.
// In 2 MiB pages the same memory costs a few hundred times fewer faults.
//
// Both are called on the main thread only.
//
// At program start: the heap grows in large steps from now on, and what it
// holds is advised for huge pages, faulted in as the program touches it.
void useHugePagesForHeap();

// After work that may have grown the heap (called once per element while a
// project is read): memory it gained since the last call is advised for
// huge pages before most of it is touched, and faulted in on a thread of
// its own while the work goes on. Costs nothing when it has not grown.
void adviseHugePagesForHeapGrowth();

// Advises a block of its own, aligned to 2 MiB, for huge pages. Only
// advice: where the system has none, the memory is as usable, only slower.
void adviseHugePages(void* start, std::size_t bytes);
} // namespace kem::core
