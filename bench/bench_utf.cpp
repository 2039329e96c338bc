// Throughput of the whole-text UTF-8 <-> UTF-16 conversions over 100 MB of
// mixed text. Both report the UTF-8 size, so the two rates compare directly.
#include "BenchMain.h"
#include "BenchSmoke.h"
#include "core/text/kemUtf.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

using kem::u32;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
const stringc& mixedText()
{
    static const stringc text = []
    {
        // Markup-heavy ASCII, Latin-1 letters, CJK and emoji, as pages mix them.
        const std::string piece =
            "<p class=\"intro\">Welcome to our site, please read on.</p>\n"
            "Gr\xC3\xBC\xC3\x9F"
            "e aus K\xC3\xB6ln, caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
            "e. "
            "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0\xE3\x80\x82 "
            "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89\xF0\x9F\x91\x8D\n";
        const std::size_t targetSize = benchsmoke::size(100u * 1000u * 1000u, 1000u * 1000u);
        std::string all;
        all.reserve(targetSize + piece.size());
        while (all.size() < targetSize)
            all += piece;
        return stringc(all.data(), static_cast<u32>(all.size()));
    }();
    return text;
}

void BM_Utf8ToWide(benchmark::State& state)
{
    const stringc& utf8 = mixedText();
    // One untimed run, so the heap already holds the output's pages.
    benchmark::DoNotOptimize(kem::core::utf8ToWide(utf8).c_str());
    for (auto _ : state)
    {
        stringw wide = kem::core::utf8ToWide(utf8);
        benchmark::DoNotOptimize(wide.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * utf8.size());
}
BENCHMARK(BM_Utf8ToWide)->Unit(benchmark::kMillisecond);

void BM_WideToUtf8(benchmark::State& state)
{
    const stringc& utf8 = mixedText();
    const stringw wide = kem::core::utf8ToWide(utf8);
    for (auto _ : state)
    {
        stringc back = kem::core::wideToUtf8(wide);
        benchmark::DoNotOptimize(back.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * utf8.size());
}
BENCHMARK(BM_WideToUtf8)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Keep freed blocks in the process: otherwise every iteration maps its
    // 200 MB output afresh and, on a virtual machine, the page faults cost
    // more than the conversion being measured.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
    return benchmain::runBenchmarks(argc, argv);
}
