// Frames per second of a page-sized scene drawn offscreen at 1280 x 1024 by
// each renderer: 500 rectangles with borders and gradients, 200 text runs
// and 20 scaled images. Run under a virtual display (xvfb-run -a).

#include "render/ScopedRenderTarget.h"
#include "render/TextStyle.h"
#include "render/WebImage.h"
#include "render/wx/WebRendererWxWidgets.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>

#include <memory>
#include <vector>

using kem::s32;
using kem::u32;
using kem::core::array;
using kem::core::position2df;
using kem::core::recti;
using kem::core::stringw;
using kem::render::ScopedRenderTarget;
using kem::render::TextStyle;
using kem::render::WebImage;
using kem::render::WebRendererWxWidgets;

namespace
{
// Registers one timed drawing loop for two renderer classes and runs it over combinations of scene
// parts and zoom. A run starts the toolkit if needed, then builds a renderer, a scene whose
// pictures come from that renderer, and a bitmap to draw on. Building all of this stays outside
// the timed loop, which holds only attaching the target, drawing and detaching. The scene must be
// destroyed before its renderer and the device context before its bitmap, which the order of the
// local variables ensures.
constexpr int Width = 1280;
constexpr int Height = 1024;

// The static local runs the start-up once per process and keeps its result, so later benchmark
// runs get the same answer without starting the toolkit again.
bool startGui()
{
    static const bool started = []
    {
        static int argc = 1;
        static char name[] = "bench_renderer";
        static char* argv[] = {name, nullptr};
        // Set before wxEntryStart, which would otherwise create an application object of its own.
        wxApp::SetInstance(new wxApp());
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            return false;
        wxInitAllImageHandlers();
        return true;
    }();
    return started;
}

// Bit flags, so one benchmark argument selects a mix: Everything is 1 | 2 | 4 = 7.
enum Parts
{
    Rectangles = 1,
    Texts = 2,
    Images = 4,
    Everything = Rectangles | Texts | Images,
};

// The scene, laid out once: a grid of boxes, lines of text and pictures.
class Scene
{
public:
    explicit Scene(WebRendererWxWidgets& renderer)
    {
        for (int i = 0; i < 500; ++i)
        {
            // 25 columns by 20 rows, 51 apart. The last box, i = 499, runs from (1226, 971) to
            // (1272, 1017), still inside the bitmap.
            const int x = (i % 25) * 51;
            const int y = (i / 25) * 51;
            boxes.push_back(recti(x + 2, y + 2, x + 48, y + 48));
        }
        const char16_t* words[] = {u"Quillfold draws the page", u"Lorem ipsum dolor sit amet",
                                   u"A heading of some length", u"small print under a picture"};
        // Four columns of 50 lines; sizes cycle through 9, 12 and 15 independently of the column,
        // so each phrase occurs in all three.
        for (int i = 0; i < 200; ++i)
            texts.push_back(Text{(i % 4) * 320 + 6, (i / 4) * 20 + 2, stringw(words[i % 4]), 9 + (i % 3) * 3});
        for (int i = 0; i < 20; ++i)
        {
            WebImage* image = renderer.createImage(stringw(), 300, 200, false, true, false, false);
            image->beginPixelWrite();
            // Red grows to the right and green downwards, while blue tells the pictures apart: at
            // most 19 * 12 = 228, so it stays within its byte.
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 300; ++x)
                    image->setPixel(x, y,
                                    0xff000000u | (u32(x * 255 / 300) << 16) | (u32(y * 255 / 200) << 8) | u32(i * 12));
            image->endPixelWrite();
            pictures.emplace_back(image);
        }
    }
    ~Scene()
    {
        for (WebImage* image : pictures)
            image->drop();
    }

    void draw(WebRendererWxWidgets& r, int parts) const
    {
        r.clear(0xffffffff);
        if (parts & Rectangles)
        {
            for (size_t i = 0; i < boxes.size(); ++i)
            {
                const recti& b = boxes[i];
                // Derived from the index alone, so every frame and both renderers get the same
                // colours; box 1 gets 0xff3779b1.
                const u32 top = 0xff000000u | u32(i * 2654435761u & 0xffffff);
                if (i % 2)
                {
                    r.drawGradientRect(b, top, 0xffe0e0e0, true);
                    r.drawRectOutline(b, 0xff404040, 1, false, false);
                }
                else
                {
                    // Even boxes take the polygon path. The corners are rebuilt for each box, so
                    // that cost is part of the frame time.
                    array<position2df> corners;
                    corners.push_back(position2df(float(b.x1), float(b.y1)));
                    corners.push_back(position2df(float(b.x2), float(b.y1)));
                    corners.push_back(position2df(float(b.x2), float(b.y2)));
                    corners.push_back(position2df(float(b.x1), float(b.y2)));
                    r.drawPolygon(corners, true, 0xffc0c0ff, 1, 0xff202060, false, false, 0, 0, &top, false);
                }
            }
        }
        if (parts & Texts)
        {
            for (const Text& t : texts)
            {
                TextStyle style;
                style.fontFamily = u"DejaVu Sans";
                style.size = t.size;
                r.drawText(t.x, t.y, style, t.text);
            }
        }
        if (parts & Images)
        {
            for (size_t i = 0; i < pictures.size(); ++i)
            {
                const int x = int(i % 5) * 250 + 10;
                const int y = int(i / 5) * 250 + 10;
                // Sources are 300 x 200; targets grow from 150 x 100 to 207 x 138, keeping the 3:2
                // shape.
                r.drawImageScaled(recti(x, y, x + 150 + int(i) * 3, y + 100 + int(i) * 2), pictures[i]);
            }
        }
    }

private:
    struct Text
    {
        int x, y;
        stringw text;
        s32 size;
    };
    std::vector<recti> boxes;
    std::vector<Text> texts;
    // Holds one reference to each picture, given back by the destructor.
    std::vector<WebImage*> pictures;
};

template <class Renderer> void drawFrames(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    const int parts = static_cast<int>(state.range(0));
    const float zoom = static_cast<float>(state.range(1));
    Renderer renderer;
    Scene scene(renderer);
    wxBitmap bitmap(Width, Height, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state)
    {
        // One paint, as the page editor does it: attach, draw, detach.
        ScopedRenderTarget target(&renderer, &dc, zoom, 1.0f, Width, Height);
        scene.draw(renderer, parts);
    }
    // kIsRate divides the frame count by the measured time.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void partsArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"parts", "zoom"});
    // Eight runs per renderer; Args must keep the order parts, zoom that drawFrames reads by
    // position.
    for (int zoom : {1, 2})
        for (int parts : {int(Everything), int(Rectangles), int(Texts), int(Images)})
            b->Args({parts, zoom});
    b->Unit(benchmark::kMillisecond);
}
} // namespace

BENCHMARK(drawFrames<kem::render::WebRendererWxWidgetsGraphicsContext>)->Apply(partsArguments);
BENCHMARK(drawFrames<kem::render::WebRendererWxWidgets>)->Apply(partsArguments);

BENCHMARK_MAIN();
