// Pasting 1,000 elements into a project of 10,000 pages, in one undo step,
// as the Paste command does after reading the clipboard's bytes (goal under
// 100 ms): each pasted element takes a new Id that no element of the project
// carries.

#include "BenchSmoke.h"
#include "app/commands/ElementClipboard.h"
#include "elements/support/ElementClasses.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
const int pageCount = benchsmoke::size(10000, 100);
const int pastedCount = benchsmoke::size(1000, 10);

void BM_PasteThousandElementsIntoTenThousandPages(benchmark::State& state)
{
    registerModelElementTypes();
    registerPageElementTypes();
    auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    {
        // Built as a project file's reader builds it: named as they come.
        WebHierarchicalElement::ScopedDeferredIdCheck deferIdChecks;
        for (int i = 0; i < pageCount; ++i)
        {
            auto* page = static_cast<Diagram*>(createElementByType(ElementType::Page, project.get(), nullptr));
            page->drop();
            page->setName(kem::core::stringw(u"page") + kem::core::stringw(i) + u".html");
        }
    }
    WebHierarchicalElement* page = *project->getChildren().begin();

    // The clipboard's bytes: 1,000 shapes copied from another page.
    auto origin = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    WebHierarchicalElement* originPage = origin->addPage(nullptr, nullptr, false);
    std::vector<WebHierarchicalElement*> copied;
    for (int i = 0; i < pastedCount; ++i)
    {
        auto* shape = static_cast<WebDocumentNode*>(createElementByType(ElementType::Shape, originPage, nullptr));
        shape->drop();
        shape->setPosition(10 * (i % 50), 10 * (i / 50), nullptr);
        copied.push_back(shape);
    }
    std::vector<kem::u8> bytes;
    if (!kem::app::writeElementsForClipboard(copied, bytes))
    {
        state.SkipWithError("the elements could not be written");
        return;
    }

    UndoManager* undo = UndoManager::get(true);
    for (auto _ : state)
    {
        {
            kem::RefPtr<WebDocument> loaded = kem::app::loadClipboardProject(bytes.data(), bytes.size());
            const kem::app::SPasteTarget where = kem::app::choosePasteTarget(*page, loaded->getChildren());
            UndoManager::ScopedUndoStep step(undo);
            benchmark::DoNotOptimize(kem::app::pasteElements(*loaded, where, undo).size());
        }
        state.PauseTiming();
        undo->undo();
        state.ResumeTiming();
    }
    UndoManager::destroyInstance();
}
} // namespace

BENCHMARK(BM_PasteThousandElementsIntoTenThousandPages)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
