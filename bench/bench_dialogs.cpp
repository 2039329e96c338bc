// The editing dialogs in shown windows: the styled-button chooser up to its
// 140 looks drawn (goal: under 300 ms), and the HTML code dialog making the
// code of one element on a page of 500 again, as it does when the typing
// pauses (goal: under 30 ms). Run under a display (scripts/run-with-display).

#include "BenchEditorSupport.h"
#include "BenchSmoke.h"
#include "dialogs/ButtonStyleDialog.h"
#include "dialogs/MyWebPagePane.h"
#include "dialogs/WebHTMLCodeEditorDialog.h"
#include "elements/support/ElementClasses.h"
#include "elements/shapes/WebDocumentFlexibleShapeNode.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "support/ScopedRegistration.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <chrono>

namespace
{
// The clock runs from the dialog's construction to its gallery's forced repaint. Checking the
// layout, closing the window and settling come after the time is taken, so they don't count.
void showButtonChooser(benchmark::State& state)
{
    if (!benchsupport::startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
    // Declared after the renderer, so it is destroyed first, and the renderer outlives its
    // registration.
    ScopedRegistration<kem::render::WebRenderer> registeredRenderer{kem::render::globalRendererSlot, &renderer};
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        auto* dialog = new ButtonStyleDialog(nullptr);
        dialog->Show();
        // Painted: the window is mapped, and the gallery drawn into it.
        while (!dialog->getPane()->IsShownOnScreen())
            wxTheApp->Yield(true);
        // Refresh only marks the pane for repainting; Update paints it at once, which puts the
        // drawing inside the measured time.
        dialog->getPane()->Refresh(false);
        dialog->getPane()->Update();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        if (dialog->getChosenPreset()->getLayoutRect().getWidth() <= 0)
            state.SkipWithError("the looks were not laid out");
        // wxWidgets deletes a top-level window later, from the event loop, not within Destroy.
        dialog->Destroy();
        benchsupport::settle(20);
    }
}

// The page and dialog are built once, outside the clock; each iteration times one regeneration and
// the repaint of its view.
void regenerateElementCode(benchmark::State& state)
{
    if (!benchsupport::startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    registerModelElementTypes();
    registerPageElementTypes();
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    auto* page = static_cast<Diagram*>(createElementByType(ElementType::Page, site.get(), nullptr));
    page->drop();
    const int elements = benchsmoke::size(500, 20);
    WebDocumentTextNode* edited = nullptr;
    for (int i = 0; i < elements; ++i)
    {
        auto* text = static_cast<WebDocumentTextNode*>(createElementByType(ElementType::TextNode, page, nullptr));
        text->drop();
        // Ten boxes to a row, 160 apart across and 60 down: box 250 has column 0 and row 25, so it
        // lies at 10, 1510.
        text->setPosition(10 + (i % 10) * 160, 10 + (i / 10) * 60, nullptr);
        text->insertText(u"Some words of a text box on a busy page", 0, nullptr);
        if (i == elements / 2)
            edited = text;
    }
    auto* dialog = new WebHTMLCodeEditorDialog(nullptr, u"Edit code", edited);
    dialog->Show();
    // The first showing is given time to finish, so its work doesn't fall into the first
    // iteration.
    benchsupport::settle(50);
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        dialog->refreshGeneratedCode();
        // Without this the repaint would wait for the event loop and be missing from the time.
        dialog->getGeneratedView()->Update();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["characters"] = static_cast<double>(dialog->getGeneratedView()->GetLastPosition());
    // The dialog was given a bare pointer to the edited element, so it is closed while the site,
    // released on return, still holds that element.
    dialog->Destroy();
    benchsupport::settle(20);
    UndoManager::destroyInstance();
}
} // namespace

// Manual time makes the benchmark report what SetIterationTime was given, not the whole loop body.
BENCHMARK(showButtonChooser)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(regenerateElementCode)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
