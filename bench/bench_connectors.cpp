// Connector lines and mind maps with real font metrics (the renderer the main
// window's canvas draws with): routing 1,000 right-angled lines with rounded
// corners between boxes (goal under 5 ms), and laying out a mind map of 2,000
// nodes (goal under 10 ms, a relayout and the first layout of a map just
// opened). Run under a virtual display (xvfb-run -a).

#include "BenchMain.h"
#include "BenchMedian.h"
#include "BenchSmoke.h"
#include "core/kemHeapPages.h"
#include "elements/lines/WebDocumentLineNode.h"
#include "elements/lines/WebDocumentMindMapNode.h"
#include "elements/lines/WebDocumentMindMapRoot.h"
#include "elements/lines/WebLinePoint.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "render/ScopedRenderTarget.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <chrono>
#include <string>
#include <vector>

using kem::s32;

namespace
{
bool startGui()
{
    static const bool started = []
    {
        static int argc = 1;
        static char name[] = "bench_connectors";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

template <class T> T& make(ElementTypeCode code, WebHierarchicalElement& parent)
{
    WebHierarchicalElement* made = createElementByType(code, &parent, nullptr);
    made->drop();
    return static_cast<T&>(*made);
}

struct SSite
{
    SSite(ElementTypeCode pageCode)
    {
        registerModelElementTypes();
        registerPageElementTypes();
        page = &make<Diagram>(pageCode, *site);
        page->setName(u"index.html");
    }
    kem::RefPtr<WebDocument> site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    Diagram* page = nullptr;
};

void routeOrthogonalLines(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    const s32 lines = benchsmoke::size(1000, 20);
    SSite site(ElementType::Page);
    std::vector<WebDocumentNode*> boxes;
    for (s32 i = 0; i < lines + 1; ++i)
    {
        auto& box = make<WebDocumentNode>(ElementType::TextNode, *site.page);
        box.setPosition((i % 40) * 120, (i / 40) * 90, nullptr);
        box.setSize(80, 50, nullptr);
        boxes.push_back(&box);
    }
    std::vector<WebDocumentLineNode*> routed;
    for (s32 i = 0; i < lines; ++i)
    {
        auto& line = make<WebDocumentLineNode>(ElementType::Line4, *site.page);
        line.setFromId(boxes[static_cast<std::size_t>(i)]->getId());
        line.setToId(boxes[static_cast<std::size_t>(i + 1)]->getId());
        if (i % 2)
            make<WebLinePoint>(ElementType::LinePoint, line).setPos({(i % 40) * 120 + 100, (i / 40) * 90 + 70});
        routed.push_back(&line);
    }
    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
    {
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 1024, 768);
        site.page->relayout(&renderer, true);
    }
    for (auto _ : state)
        for (WebDocumentLineNode* line : routed)
            line->computeRoute();
    benchmark::DoNotOptimize(routed.back()->getCurvePoints().size());
    state.counters["lines"] = lines;
}
BENCHMARK(routeOrthogonalLines)->Unit(benchmark::kMillisecond);

// 10 branches of 20 nodes of 9 leaves: 2,000 nodes, none laid out yet, each
// with a text of its own as in a real map (a text measured once is not
// measured again). Returns the map's root; nodes receives how many nodes it
// has.
WebDocumentMindMapRoot& buildMindMap(SSite& site, s32& nodes)
{
    const s32 branches = benchsmoke::size(10, 2);
    auto& root = make<WebDocumentMindMapRoot>(ElementType::MindMapRoot, *site.page);
    root.setPosition(600, 400, nullptr);
    root.insertText(u"Centre", 0, nullptr);
    nodes = 0;
    for (s32 b = 0; b < branches; ++b)
    {
        auto& branch = make<WebDocumentMindMapNode>(ElementType::MindMapNode, root);
        branch.setPosition(b % 2 ? 400 : -400, b * 60 - 300, nullptr);
        branch.insertText((u"Branch " + std::u16string(1, static_cast<char16_t>(u'A' + b))).c_str(), 0, nullptr);
        ++nodes;
        for (s32 n = 0; n < 20; ++n)
        {
            auto& node = make<WebDocumentMindMapNode>(ElementType::MindMapNode, branch);
            node.insertText(kem::core::stringw(u"Idea number ") + kem::core::stringw(nodes), 0, nullptr);
            ++nodes;
            for (s32 l = 0; l < 9; ++l)
            {
                auto& leaf = make<WebDocumentMindMapNode>(ElementType::MindMapNode, node);
                leaf.insertText(kem::core::stringw(u"Detail ") + kem::core::stringw(nodes), 0, nullptr);
                ++nodes;
            }
        }
    }
    return root;
}

// A relayout of a map laid out before.
void layOutMindMap(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    SSite site(ElementType::MindMap);
    s32 nodes = 0;
    WebDocumentMindMapRoot& root = buildMindMap(site, nodes);
    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
    auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 1600, 1200);
    site.page->relayout(&renderer, true);
    for (auto _ : state)
        site.page->relayout(&renderer, true);
    benchmark::DoNotOptimize(root.getMapBounds());
    state.counters["nodes"] = nodes;
}
BENCHMARK(layOutMindMap)->Unit(benchmark::kMillisecond);

// The first layout of a map just opened: a new map and a new renderer each
// time, as when a project is opened, so no text has been measured yet. Only
// the layout is timed (median in median_ms, the first in first_ms).
void layOutNewMindMap(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    s32 nodes = 0;
    std::vector<double> seconds;
    for (auto _ : state)
    {
        SSite site(ElementType::MindMap);
        WebDocumentMindMapRoot& root = buildMindMap(site, nodes);
        kem::render::WebRendererWxWidgetsGraphicsContext renderer;
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 1600, 1200);
        const auto begin = std::chrono::steady_clock::now();
        site.page->relayout(&renderer, true);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        benchmark::DoNotOptimize(root.getMapBounds());
        state.SetIterationTime(took);
        seconds.push_back(took);
    }
    state.counters["nodes"] = nodes;
    state.counters["median_ms"] = benchmedian::median(seconds) * 1000;
    // Run alone (--benchmark_filter=layOutNewMindMap), the first map is laid
    // out in a process that has loaded no font yet.
    state.counters["first_ms"] = seconds.empty() ? 0 : seconds.front() * 1000;
}
BENCHMARK(layOutNewMindMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsmoke::count(30));
} // namespace

int main(int argc, char** argv)
{
    // As the program's own entry does: the first layout of a map in a new
    // process grows the heap as it would in the program.
    kem::core::useHugePagesForHeap();
    return benchmain::runBenchmarks(argc, argv);
}
