// The property window in a shown window: selecting the element whose grid set
// has the most attributes (of the element classes that exist), up to its rows
// built and painted. Goal: under 30 ms. Run under a display
// (scripts/run-with-display).

#include "core/attributes/IAttributes.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "support/ScopedRegistration.h"
#include "BenchEditorSupport.h"
#include "ui/properties/PropertyEdit.h"
#include "ui/properties/PropertyWindow.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

#include <chrono>
#include <thread>

namespace
{
// Finds the richest element by counting attributes, then times each switch from the page to it;
// only the span given to SetIterationTime counts.
void selectElementWithMostAttributes(benchmark::State& state)
{
    if (!benchsupport::startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
    ScopedRegistration<kem::render::WebRenderer> registeredRenderer{kem::render::globalRendererSlot, &renderer};
    benchsupport::BenchEditorHost host;
    // Registered after the renderer and host are declared, so on return each registration is
    // destroyed before the object it points at.
    ScopedRegistration<IEditorHost> registeredHost{editorHostSlot, &host};
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    auto* page = static_cast<Diagram*>(createElementByType(ElementType::Page, site.get(), nullptr));
    // Gives up the creation reference; the page stays usable below because its parent, the site,
    // holds it.
    page->drop();

    WebHierarchicalElement* richest = page;
    kem::u32 most = takePropertySnapshot(*page, false)->getAttributeCount();
    for (ElementTypeCode code : {ElementType::TextNode, ElementType::Image, ElementType::Heading, ElementType::Shape,
                                 ElementType::FlexibleShape, ElementType::ResponsiveContainer})
    {
        WebHierarchicalElement* made = createElementByType(code, page, nullptr);
        made->drop();
        const kem::u32 count = takePropertySnapshot(*made, false)->getAttributeCount();
        // Strictly greater, so on a tie the earlier element stays: counts of 40, 40 and 52 pick
        // the third, 40 and 40 the first.
        if (count > most)
        {
            most = count;
            richest = made;
        }
    }

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench_propertywindow", wxDefaultPosition, wxSize(320, 900));
    auto* window = new PropertyWindow(frame, 0, frame->GetClientSize(), false, true, false, false);
    frame->Show();
    benchsupport::settle(200);

    for (auto _ : state)
    {
        // Back to the page, painted before the clock starts, so that its repaint is not charged to
        // the selection being timed.
        host.setSelectedElement(page, true, true);
        window->refresh();
        window->Update();
        const auto begin = std::chrono::steady_clock::now();
        host.setSelectedElement(richest, true, true);
        window->refresh();
        // Painted: the rows are on the screen.
        window->GetGrid()->Update();
        // In seconds, as the library expects: 0.03 is the goal of 30 ms.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["attributes"] = most;
    // Read while the last selection, the richest element, is still displayed.
    state.counters["rows"] = window->getRowCount();
    // Takes its child, the property window, with it; wxWidgets defers deleting a top-level frame
    // until the event loop is idle, hence the settling before the host and renderer go out of
    // scope.
    frame->Destroy();
    benchsupport::settle(50);
    UndoManager::destroyInstance();
}
} // namespace

BENCHMARK(selectElementWithMostAttributes)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
