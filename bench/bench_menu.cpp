// Layout and drawing of a navigation menu of 12 entries with 20 rows each,
// one pane open, with real font metrics (the device-context renderer on a
// memory bitmap); the goal is under 2 ms for both together. Run under a
// virtual display (xvfb-run -a).

#include "elements/ElementClasses.h"
#include "elements/WebDocumentNodeMenu.h"
#include "elements/WebDocumentNodeMenuEntry.h"
#include "model/element/SDrawOptions.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/ScopedRenderTarget.h"
#include "render/TextStyle.h"
#include "render/wx/WebRendererWxWidgets.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <string>

using kem::core::stringw;

namespace
{
constexpr int Entries = 12;
constexpr int RowsPerEntry = 20;

bool startGui()
{
    static const bool started = []
    {
        static int argc = 1;
        static char name[] = "bench_menu";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

stringw text(const std::string& ascii)
{
    return stringw(std::u16string(ascii.begin(), ascii.end()).c_str());
}

// range(0): 1 lays out, 2 draws, 3 both.
void layoutAndDraw(benchmark::State& state)
{
    const bool layOut = (state.range(0) & 1) != 0;
    const bool draw = (state.range(0) & 2) != 0;
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    registerModelElementTypes();
    registerPageElementTypes();
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    auto* page = static_cast<Diagram*>(createElementByType(ElementType::Page, site.get(), nullptr));
    page->drop();
    auto* menu = static_cast<WebDocumentNodeMenu*>(createElementByType(ElementType::Menu, page, nullptr));
    menu->drop();
    menu->setSize(1000, 38, nullptr);
    kem::render::TextStyle style;
    style.fontFamily = u"DejaVu Sans";
    WebDocumentNodeMenuEntry* opened = nullptr;
    for (int e = 0; e < Entries; ++e)
    {
        WebDocumentNodeMenuEntry* entry = menu->createEntry(nullptr, style, nullptr);
        entry->deleteAllText(nullptr);
        entry->insertText(text("Entry " + std::to_string(e)), 0, nullptr);
        for (int r = 0; r < RowsPerEntry; ++r)
        {
            WebDocumentNodeMenuEntry* row = menu->createEntry(entry, style, nullptr);
            row->deleteAllText(nullptr);
            row->insertText(text("Row " + std::to_string(r) + " of entry " + std::to_string(e)), 0, nullptr);
        }
        if (e == Entries / 2)
            opened = entry;
    }

    kem::render::WebRendererWxWidgets renderer;
    wxBitmap bitmap(1280, 1024, 24);
    wxMemoryDC dc(bitmap);
    {
        kem::render::ScopedRenderTarget target(&renderer, &dc, 1.0f, 1.0f, 1280, 1024, 0, 0, nullptr, opened);
        page->relayout(&renderer, true);
    }
    for (auto _ : state)
    {
        kem::render::ScopedRenderTarget target(&renderer, &dc, 1.0f, 1.0f, 1280, 1024, 0, 0, nullptr, opened);
        if (layOut)
            page->relayout(&renderer, true);
        for (int layer : {0, 1})
            if (draw)
        {
            SDrawOptions options;
            options.layer = layer;
            menu->draw(&renderer, options);
        }
        benchmark::DoNotOptimize(menu->getOpenPaneArea());
    }
    UndoManager::destroyInstance();
}
} // namespace

BENCHMARK(layoutAndDraw)->ArgName("part")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
