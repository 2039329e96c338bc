// Time to blur a 4000 x 4000 picture on one core: the soft edge of the
// shadow a page-sized element casts. Shadows are toolkit images made without
// a display bitmap; sigma is 0.4 x the box shadow's blur radius (0.5 x a text
// shadow's blur). The goal is under 250 ms at any sigma in a Release build.

#include "BenchSmoke.h"
#include "render/BlurImage.h"
#include "render/wx/WebImageWxWidgets.h"

#include <benchmark/benchmark.h>
#include <wx/image.h>

namespace
{
// A shadow's silhouette: an opaque block with a transparent border around it.
wxImage makeSilhouette(int side)
{
    wxImage pixels(side, side, true);
    pixels.SetAlpha();
    unsigned char* alpha = pixels.GetAlpha();
    const int border = side / 8;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const bool inside = x >= border && x < side - border && y >= border && y < side - border;
            alpha[static_cast<size_t>(y) * side + x] = inside ? 255 : 0;
        }
    return pixels;
}

void blurShadow(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const double sigma = static_cast<double>(state.range(1)) / 10.0;
    const wxImage silhouette = makeSilhouette(side);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto image = kem::RefPtr<kem::render::WebImageWxWidgets>::adopt(
            new kem::render::WebImageWxWidgets(silhouette.Copy(), {}, true, false));
        state.ResumeTiming();
        image->beginPixelWrite();
        benchmark::DoNotOptimize(kem::render::blurImage(image.get(), sigma));
        image->endPixelWrite();
    }
}
} // namespace

// sigma x 10: the exact kernel's range (0.4 ... 2), then every larger sigma.
BENCHMARK(blurShadow)
    ->ArgNames({"side", "sigma10"})
    ->Args({500, 200})
    ->Args({benchsmoke::size(4000, 200), 4})
    ->Args({benchsmoke::size(4000, 200), 10})
    ->Args({benchsmoke::size(4000, 200), 20})
    ->Args({benchsmoke::size(4000, 200), 50})
    ->Args({benchsmoke::size(4000, 200), 200})
    ->Args({benchsmoke::size(4000, 200), 1000})
    ->Args({benchsmoke::size(4000, 200), 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    // Medians of a few runs, as the goals are told.
    ->Repetitions(benchsmoke::count(5))
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
