// The site explorer rebuilding its tree of a project of 1,000 pages in 50
// folders, in a shown window, as it does after every change of the site's
// structure (goal under 50 ms); and both explorers made for an empty site,
// as at start-up, their pictures drawn for the first time in the process.
// Run under a display (scripts/run-with-display).

#include "BenchSmoke.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "support/ScopedRegistration.h"
#include "ui/explorer/DocGraphExplorer.h"
#include "ui/explorer/DocGraphExplorer_TreeListBased.h"
#include "BenchEditorSupport.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/sizer.h>

namespace
{
const int folderCount = benchsmoke::size(50, 5);
constexpr int pagesPerFolder = 20;

// A new, empty project that the explorers list, as the main window lends it.
struct SListedProject
{
    SListedProject() { host.project = kem::RefPtr<WebDocument>::adopt(new WebDocument); }
    benchsupport::BenchEditorHost host;
    ScopedRegistration<IEditorHost> registered{editorHostSlot, &host};
};

bool guiStarted(benchmark::State& state)
{
    if (benchsupport::startGui())
        return true;
    state.SkipWithError("no display");
    return false;
}

void BM_RebuildSiteTree(benchmark::State& state)
{
    if (!guiStarted(state))
        return;
    SListedProject listed;
    benchsupport::BenchEditorHost& host = listed.host;
    for (int f = 0; f < folderCount; ++f)
    {
        WebHierarchicalElement* folder = host.project->addFolder(nullptr, nullptr);
        for (int p = 0; p < pagesPerFolder; ++p)
        {
            auto* page = static_cast<Diagram*>(createElementByType(ElementType::Page, folder, nullptr));
            page->drop();
            page->setName(kem::core::stringw(u"page") + kem::core::stringw(f * pagesPerFolder + p) + u".html");
        }
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench_explorer");
    frame->SetClientSize(300, 800);
    auto* tree = new DocGraphExplorer(frame, false, false, true);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tree, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);

    for (auto _ : state)
    {
        tree->refreshTree();
        // The one repaint after the thaw belongs to the rebuild.
        tree->Update();
    }
    state.counters["items"] = static_cast<double>(tree->GetCount());
    frame->Destroy();
    wxTheApp->Yield(true);
    UndoManager::destroyInstance();
}
BENCHMARK(BM_RebuildSiteTree)->Unit(benchmark::kMillisecond);

// The pictures drawn are kept for the whole process: only the first making
// draws them, so it is timed once (run it alone, in a process of its own).
void BM_MakeBothExplorersAtStartUp(benchmark::State& state)
{
    if (!guiStarted(state))
        return;
    SListedProject listed;
    auto* page = static_cast<Diagram*>(createElementByType(ElementType::Page, listed.host.project.get(), nullptr));
    page->drop();
    page->setName(u"index.html");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench_explorer");
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        new DocGraphExplorer(frame, false, false, true);
        new DocGraphExplorer_TreeListBased(frame, true, false, false);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    frame->Destroy();
    wxTheApp->Yield(true);
    UndoManager::destroyInstance();
}
BENCHMARK(BM_MakeBothExplorersAtStartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
} // namespace

BENCHMARK_MAIN();
