#pragma once

// The test command runs every benchmark once with QF_BENCH_SMOKE set, to
// show that it still builds, runs and finds what it measures; a real
// measurement would take minutes. Under it each benchmark works on a small
// input, and a fixed count of iterations or repetitions becomes one.

#include <cstdlib>

namespace benchsmoke
{
inline bool active()
{
    static const bool smoke = std::getenv("QF_BENCH_SMOKE") != nullptr;
    return smoke;
}

// full for a measurement, small for the smoke run.
template <typename T>
T size(T full, T small)
{
    return active() ? small : full;
}

inline int count(int full)
{
    return active() ? 1 : full;
}
} // namespace benchsmoke
