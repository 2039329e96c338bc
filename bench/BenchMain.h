#pragma once

// What BENCHMARK_MAIN's main does, for a benchmark whose own main first
// sets the process up (its heap) as the program does or as it measures.

#include <benchmark/benchmark.h>

namespace benchmain
{
inline int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
} // namespace benchmain
