// A table of 50 x 50 cells holding text: its relayout and repaint with real
// font metrics (the program's canvas renderer on a memory bitmap), goal under
// 8.3 ms; merging two cells, and inserting a row (with taking it out again,
// so that every round starts from the same table), goal under 1 ms each.
// The repaint is measured both ways the canvas paints: the whole view (a
// table command, a scroll) and, after a key typed into a cell, the page
// laid out again and only the area the edit changed drawn.
// Run under a virtual display (xvfb-run -a).

#include "elements/support/ElementClasses.h"
#include "elements/table/WebDocumentNodeTable.h"
#include "elements/table/WebDocumentNodeTableCell.h"
#include "model/element/SDrawOptions.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "render/ScopedRenderTarget.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <vector>

using kem::s32;
using kem::core::stringw;
using kem::render::ScopedRenderTarget;

namespace
{
constexpr s32 Side = 50;
constexpr s32 ViewWidth = 1600;
constexpr s32 ViewHeight = 1000;

bool startGui()
{
    static const bool started = []
    {
        static int argc = 1;
        static char name[] = "bench_table";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

struct STableSite
{
    STableSite()
    {
        registerModelElementTypes();
        registerPageElementTypes();
        page = static_cast<Diagram*>(createElementByType(ElementType::Page, site.get(), nullptr));
        page->drop();
        table = static_cast<WebDocumentNodeTable*>(createElementByType(ElementType::Table, page, nullptr));
        table->drop();
        table->createCells(Side, Side);
        table->setSize(ViewWidth - 40, ViewHeight - 40, nullptr);
        s32 n = 0;
        for (WebHierarchicalElement* child : table->getChildren())
        {
            auto* cell = static_cast<WebDocumentNodeTableCell*>(child);
            cell->insertText(stringw(u"c") + stringw(n++), 0, nullptr);
            STextAttributeChange font;
            font.fontFamily = u"DejaVu Sans";
            font.changeFontFamily = true;
            cell->changeTextAttributes(nullptr, true, font);
            cells.push_back(cell);
        }
        // Laid out once, as a table on screen is before it is edited.
        ScopedRenderTarget target(&renderer, &dc, 1.0f, 1.0f, ViewWidth, ViewHeight);
        page->relayout(&renderer, true);
    }

    // The renderer the main window's canvas draws with, into a memory bitmap
    // of the view's size.
    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
    wxBitmap bitmap{ViewWidth, ViewHeight, 24};
    wxMemoryDC dc{bitmap};
    kem::RefPtr<WebDocument> site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    Diagram* page = nullptr;
    WebDocumentNodeTable* table = nullptr;
    std::vector<WebDocumentNodeTableCell*> cells;
};

void relayoutAndRepaint(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    STableSite t;
    kem::render::WebRendererWxWidgetsGraphicsContext& renderer = t.renderer;
    const bool relayout = state.range(0) != 0;
    const bool repaint = state.range(1) != 0;
    for (auto _ : state)
    {
        ScopedRenderTarget target(&renderer, &t.dc, 1.0f, 1.0f, ViewWidth, ViewHeight);
        if (relayout)
            t.page->relayout(&renderer, true);
        SDrawOptions options;
        if (repaint)
            t.page->draw(&renderer, options);
        benchmark::DoNotOptimize(t.table->getColumnWidths().size());
    }
}

void typeIntoCell(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    STableSite t;
    WebDocumentNodeTableCell* cell = t.cells[Side * 25 + 25];
    bool typed = false;
    for (auto _ : state)
    {
        // One key typed, the next round taking it out again.
        const kem::core::recti before = cell->getPaintedRect();
        if (typed)
            cell->deleteText(0, 1, nullptr);
        else
            cell->insertText(u"x", 0, nullptr);
        typed = !typed;
        ScopedRenderTarget target(&t.renderer, &t.dc, 1.0f, 1.0f, ViewWidth, ViewHeight);
        t.page->relayout(&t.renderer, true);
        kem::core::recti changed = cell->getPaintedRect();
        changed.addInternalRect(before);
        t.renderer.limitToArea(changed);
        SDrawOptions options;
        t.page->draw(&t.renderer, options);
        benchmark::DoNotOptimize(t.table->getColumnWidths().size());
    }
}

void mergeTwoCells(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    STableSite t;
    WebDocumentNodeTableCell* first = t.cells[Side * 20 + 20];
    WebDocumentNodeTableCell* second = t.cells[Side * 21 + 21];
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(t.table->mergeCells({first, second}, nullptr));
        // Back to single cells for the next round.
        first->setColSpan(1, nullptr);
        first->setRowSpan(1, nullptr);
    }
}

void insertRow(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    STableSite t;
    WebDocumentNodeTableCell* reference = t.cells[Side * 25];
    for (auto _ : state)
    {
        t.table->insertRowBelow(reference, nullptr);
        state.PauseTiming();
        t.table->removeRow(t.table->getFirstCellOfRow(26), nullptr);
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(relayoutAndRepaint)
    ->ArgNames({"relayout", "repaint"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(typeIntoCell)->Unit(benchmark::kMillisecond);
BENCHMARK(mergeTwoCells)->Unit(benchmark::kMillisecond);
BENCHMARK(insertRow)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
