#pragma once

// Marks a function whose loops run over whole rows of pixels: it is also
// compiled for AVX2 and that copy is chosen at start-up when the processor
// has it. The results are the same (no fused multiply-add is allowed), only
// wider vectors do the work. The build's baseline stays what it is.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QF_VECTOR_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define QF_VECTOR_LOOPS
#endif
