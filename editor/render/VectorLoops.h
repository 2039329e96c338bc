#pragma once

// Marks a function whose loops run over whole rows of pixels: it is also
// compiled for AVX-512 and for AVX2, and the copy the processor runs is
// chosen at start-up. The results are the same (the build forbids fusing a
// multiplication into an addition), only wider vectors do the work. The
// build's baseline stays what it is. Not under ThreadSanitizer: the copy is
// chosen before its runtime starts, and the choosing code is instrumented.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__SANITIZE_THREAD__)
#define QF_VECTOR_LOOPS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define QF_VECTOR_LOOPS
#endif
