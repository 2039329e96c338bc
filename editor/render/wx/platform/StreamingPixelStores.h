#pragma once

#include "core/kemTypes.h"

#include <cstddef>

namespace kem::render
{
// Sets count pixels from row on to pixel with stores that go to memory
// without first reading each cache line in (where the processor has such
// stores; plain stores elsewhere). Pixels written so are seen by other
// reads only after finishStreamingStores.
void streamPixels(u32* row, size_t count, u32 pixel);
// Orders the stores streamed so far before every later one.
void finishStreamingStores();
} // namespace kem::render
