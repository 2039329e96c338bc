// Layout and drawing of a navigation menu of 12 entries with 20 rows each,
// one pane open, with real font metrics (the renderer the main window's
// canvas draws with, on a memory bitmap); the goal is under 2 ms for both
// together. And the same menu published and opened in headless Chromium,
// where the runtime script is to open a pane within one frame: the slowest
// of 100 openings under 16 ms, measured by the page itself with
// performance.now (the median and the slowest are reported). Run under a
// virtual display (xvfb-run -a).

#include "BenchScratchFolder.h"
#include "BenchSmoke.h"
#include "core/text/kemUtf.h"
#include "elements/menu/WebDocumentNodeMenu.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "elements/support/ElementClasses.h"
#include "model/element/SDrawOptions.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/ScopedRenderTarget.h"
#include "render/TextStyle.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "support/HeadlessChromium.h"
#include "support/ScopedRegistration.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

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

// A page of site holding the menu of Entries entries with RowsPerEntry rows
// each, all named.
Diagram* pageWithMenu(WebDocument& site, WebDocumentNodeMenu*& menu)
{
    registerModelElementTypes();
    registerPageElementTypes();
    auto* page = static_cast<Diagram*>(createElementByType(ElementType::Page, &site, nullptr));
    page->drop();
    page->setName(u"index.html");
    menu = static_cast<WebDocumentNodeMenu*>(createElementByType(ElementType::Menu, page, nullptr));
    menu->drop();
    menu->setSize(1000, 38, nullptr);
    kem::render::TextStyle style;
    style.fontFamily = u"DejaVu Sans";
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
    }
    return page;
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
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    WebDocumentNodeMenu* menu = nullptr;
    Diagram* page = pageWithMenu(*site, menu);
    // The middle entry's pane is the one drawn open.
    WebDocumentNodeMenuEntry* opened = nullptr;
    int index = 0;
    for (WebHierarchicalElement* child : menu->getChildren())
        if (index++ == Entries / 2)
            opened = WebDocumentNodeMenuEntry::asEntry(child);

    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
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

// Hovers the entries in turn, each time timing from the hover to the page
// laid out again with the pane open, and leaves the median, the 90th
// percentile and the longest time in milliseconds in <pre id="probe">
// ("none" when a pane did not open).
std::string paneTimingScript(int rounds)
{
    return "<pre id=\"probe\"></pre>\n<script>\n"
           "window.addEventListener('load', () => {\n"
           "  const probe = document.getElementById('probe');\n"
           "  const entries = Array.from(document.querySelectorAll('[id^=\"menuentry_\"]'));\n"
           "  const panes = Array.from(document.querySelectorAll('div[id$=\"_pane\"]'));\n"
           "  const times = [];\n"
           "  for (let round = 0; round < " + std::to_string(rounds) + "; ++round) {\n"
           "    const entry = entries[round % entries.length];\n"
           "    const start = performance.now();\n"
           "    entry.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));\n"
           "    void document.documentElement.offsetHeight;\n"
           "    times.push(performance.now() - start);\n"
           "    if (!panes.some((pane) => getComputedStyle(pane).visibility == 'visible')) {\n"
           "      probe.textContent = 'none';\n"
           "      return;\n"
           "    }\n"
           "  }\n"
           "  times.sort((a, b) => a - b);\n"
           "  probe.textContent = times[times.length >> 1] + ' ' + times[Math.floor(times.length * 0.9)] + ' ' +\n"
           "    times[times.length - 1];\n"
           "});\n"
           "</script>\n";
}

void paneOpensInChromium(benchmark::State& state)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
    {
        if (!benchsmoke::active())
            state.SkipWithError("chromium is not installed (scripts/install-deps installs it)");
        return;
    }
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
    ScopedRegistration<kem::render::WebRenderer> registered{kem::render::globalRendererSlot, &renderer};
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    WebDocumentNodeMenu* menu = nullptr;
    Diagram* page = pageWithMenu(*site, menu);
    benchfiles::ScratchFolder folder;
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(site.get(), stringw(folder.path("site").c_str()).c_str(), page, false, false, nullptr));
    const std::string file = kem::core::wideToUtf8(run->publish()).c_str();
    UndoManager::destroyInstance();
    std::string html;
    {
        std::ifstream in(file);
        html.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t bodyEnd = html.rfind("</body>");
    if (file.empty() || bodyEnd == std::string::npos)
    {
        state.SkipWithError("the page was not published");
        return;
    }
    // The goal counts the slowest of 100 openings.
    html.insert(bodyEnd, paneTimingScript(benchsmoke::size(100, 24)));
    std::ofstream(file) << html;

    for (auto _ : state)
    {
        const chromiumtest::SDomDump shown =
            chromiumtest::dumpDom(folder.path(), file, folder.path("chromium-errors.txt"), 1280, 1024);
        const std::string open = "<pre id=\"probe\">";
        const size_t at = shown.dom.find(open);
        std::istringstream found(at == std::string::npos ? std::string() : shown.dom.substr(at + open.size()));
        double median = 0;
        double ninetieth = 0;
        double longest = 0;
        if (!shown.exitedCleanly() || !(found >> median >> ninetieth >> longest))
        {
            state.SkipWithError("the browser gave no times: the pane did not open");
            break;
        }
        state.SetIterationTime(median / 1000.0);
        state.counters["median_ms"] = median;
        state.counters["p90_ms"] = ninetieth;
        state.counters["longest_ms"] = longest;
    }
}
} // namespace

BENCHMARK(layoutAndDraw)->ArgName("part")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
// One browser start per iteration; the time is the page's own median.
BENCHMARK(paneOpensInChromium)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

BENCHMARK_MAIN();
