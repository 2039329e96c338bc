// Relayout of a rich text element of 20,000 characters in 500 runs with real
// font metrics (the device-context renderer on a memory bitmap); the goal is
// under 5 ms a relayout. Run under a virtual display (xvfb-run -a).

#include "model/element/SLayoutOptions.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextSpan.h"
#include "render/ScopedRenderTarget.h"
#include "render/TextStyle.h"
#include "render/wx/WebRendererWxWidgets.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

using kem::s32;
using kem::core::stringw;
using kem::render::ScopedRenderTarget;
using kem::render::TextStyle;

namespace
{
constexpr int Runs = 500;
constexpr int CharactersPerRun = 40;

bool startGui()
{
    static const bool started = []
    {
        static int argc = 1;
        static char name[] = "bench_richtext_layout";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

// Words of four letters and a blank; every run alternates bold and plain so
// that none merge, and every tenth ends its paragraph.
kem::RefPtr<WebDocumentTextNode> makeText()
{
    auto text = kem::RefPtr<WebDocumentTextNode>::adopt(new WebDocumentTextNode());
    text->setSizeWithUndo(800, -1, nullptr);
    for (int r = 0; r < Runs; ++r)
    {
        stringw content;
        for (int c = 0; c < CharactersPerRun - 1; ++c)
            content += c % 5 == 4 ? u' ' : static_cast<char16_t>(u'a' + (r + c) % 26);
        content += r % 10 == 9 ? u'\n' : u' ';
        auto* span = new WebTextSpan(text.get());
        span->drop();
        span->setTextNoUndo(content);
        TextStyle style;
        style.fontFamily = u"DejaVu Sans";
        style.size = 11;
        style.flags = r % 2 ? TextStyle::Bold : 0;
        span->setTextStyle(style, nullptr);
    }
    return text;
}

void relayout(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    const bool typing = state.range(0) != 0;
    kem::render::WebRendererWxWidgets renderer;
    wxBitmap bitmap(1024, 768, 24);
    wxMemoryDC dc(bitmap);
    auto text = makeText();
    WebTextSpan* typedInto = nullptr;
    int index = 0;
    for (WebHierarchicalElement* child : text->getChildren())
        if (index++ == Runs / 2)
            typedInto = asTextSpan(child);
    {
        ScopedRenderTarget target(&renderer, &dc, 1.0f, 1.0f, 1024, 768);
        SLayoutOptions options;
        text->layout(&renderer, options, nullptr);
    }
    for (auto _ : state)
    {
        // With typing, one run changed since the last layout and is measured
        // again; the others reuse their measurements.
        if (typing)
        {
            stringw changed = typedInto->getText();
            changed[0] = changed[0] == u'x' ? u'y' : u'x';
            typedInto->setTextNoUndo(changed);
        }
        ScopedRenderTarget target(&renderer, &dc, 1.0f, 1.0f, 1024, 768);
        SLayoutOptions options;
        text->layout(&renderer, options, nullptr);
        benchmark::DoNotOptimize(text->getBlocks().size());
    }
    state.counters["blocks"] = static_cast<double>(text->getBlocks().size());
}
} // namespace

BENCHMARK(relayout)->ArgName("typing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
