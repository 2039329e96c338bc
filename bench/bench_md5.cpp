/*
 * Measures how fast MD5 digests one pseudo-random buffer, whole or cut into blocks. Both
 * benchmarks share the buffer, which is filled on first use, before the timed loop. Each iteration
 * takes a new MD5 through update, finalize and hexDigest, and the result is also given as bytes
 * per second.
 */
#include "BenchSmoke.h"
#include "core/files/MD5.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using kem::u32;
using kem::u8;

namespace
{
const size_t messageSize = benchsmoke::size(100 * 1000 * 1000, 1000 * 1000);

const std::vector<u8>& message()
{
    static const std::vector<u8> bytes = []
    {
        std::vector<u8> data(messageSize);
        u32 x = 1;
        for (auto& byte : data)
        {
            // The product wraps at 32 bits, and the fixed start gives the same bytes every run:
            // the first x is 1015568748, whose top byte is 60.
            x = x * 1664525u + 1013904223u;
            byte = static_cast<u8>(x >> 24);
        }
        return data;
    }();
    return bytes;
}

// The whole buffer in one update call.
void BM_MD5_OneShot(benchmark::State& state)
{
    const std::vector<u8>& data = message();
    for (auto _ : state)
    {
        kem::core::MD5 md5;
        md5.update(data.data(), static_cast<u32>(data.size()));
        md5.finalize();
        benchmark::DoNotOptimize(md5.hexDigest());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_MD5_OneShot)->Unit(benchmark::kMillisecond);

// The uploader's way: a file read block by block (102400 bytes), plus odd
// sizes that keep the block buffer partly filled.
void BM_MD5_Blocks(benchmark::State& state)
{
    const std::vector<u8>& data = message();
    const size_t blockSize = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        kem::core::MD5 md5;
        // The last block may be shorter: 100,000,000 bytes in blocks of 102400 make 976 full ones
        // and one of 57600.
        for (size_t done = 0; done < data.size(); done += blockSize)
            md5.update(data.data() + done, static_cast<u32>(std::min(blockSize, data.size() - done)));
        md5.finalize();
        benchmark::DoNotOptimize(md5.hexDigest());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_MD5_Blocks)->Arg(100)->Arg(102400)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
