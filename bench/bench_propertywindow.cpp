// The property window in a shown window: selecting the element whose grid set
// has the most attributes (of the element classes that exist), up to its rows
// built and painted. Goal: under 30 ms. Run under a display
// (scripts/run-with-display).

#include "core/IAttributes.h"
#include "elements/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "support/ScopedRegistration.h"
#include "ui/IEditorHost.h"
#include "ui/PropertyEdit.h"
#include "ui/PropertyWindow.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

#include <chrono>
#include <thread>

namespace
{
bool startGui()
{
    static const bool started = []
    {
        static int argc = 1;
        static char name[] = "bench_propertywindow";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            return false;
        wxInitAllImageHandlers();
        registerModelElementTypes();
        registerPageElementTypes();
        return true;
    }();
    return started;
}

void settle(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end)
    {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    wxTheApp->Yield(true);
}

// The main window's part: only the selection.
class SelectionHost : public IEditorHost
{
public:
    WebHierarchicalElement* getSelectedElement() override { return selected.get(); }
    bool setSelectedElement(WebHierarchicalElement* element, bool, bool) override
    {
        selected = kem::RefPtr<WebHierarchicalElement>::share(element);
        return true;
    }
    const kem::core::array<WebHierarchicalElement*>& getSelectionList() override { return list; }
    void removeFromSelection(WebHierarchicalElement*) override {}
    void notifySelectionChanged() override {}
    ElementTypeCode getCurrentToolType() override { return ElementType::Unknown; }
    void setCurrentToolType(ElementTypeCode) override {}
    void onToolSelected(wxCommandEvent&) override {}
    bool isShowingInvisibleCharacters() override { return false; }
    bool isShowingObjectOutlines() override { return false; }
    void updateViews(bool, bool, bool, bool) override {}
    void refreshAllEditors() override {}
    bool isMainWindowActive() override { return true; }
    bool isInSelection(const WebHierarchicalElement* element) override { return element == selected.get(); }
    void addToSelection(WebHierarchicalElement*) override {}
    WebHierarchicalElement* getFirstInSelectionList() override { return nullptr; }
    void clearSelectionList() override {}

    kem::RefPtr<WebHierarchicalElement> selected;
    kem::core::array<WebHierarchicalElement*> list;
};

void selectElementWithMostAttributes(benchmark::State& state)
{
    if (!startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
    ScopedRegistration<kem::render::WebRenderer> registeredRenderer{kem::render::globalRendererSlot, &renderer};
    SelectionHost host;
    ScopedRegistration<IEditorHost> registeredHost{editorHostSlot, &host};
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    auto* page = static_cast<Diagram*>(createElementByType(ElementType::Page, site.get(), nullptr));
    page->drop();

    WebHierarchicalElement* richest = page;
    kem::u32 most = takePropertySnapshot(*page, false)->getAttributeCount();
    for (ElementTypeCode code : {ElementType::TextNode, ElementType::Image, ElementType::Heading, ElementType::Shape,
                                 ElementType::FlexibleShape, ElementType::ResponsiveContainer})
    {
        WebHierarchicalElement* made = createElementByType(code, page, nullptr);
        made->drop();
        const kem::u32 count = takePropertySnapshot(*made, false)->getAttributeCount();
        if (count > most)
        {
            most = count;
            richest = made;
        }
    }

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench_propertywindow", wxDefaultPosition, wxSize(320, 900));
    auto* window = new PropertyWindow(frame, 0, frame->GetClientSize(), false, true, false, false);
    frame->Show();
    settle(200);

    for (auto _ : state)
    {
        host.setSelectedElement(page, true, true);
        window->refresh();
        window->Update();
        const auto begin = std::chrono::steady_clock::now();
        host.setSelectedElement(richest, true, true);
        window->refresh();
        // Painted: the rows are on the screen.
        window->GetGrid()->Update();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["attributes"] = most;
    state.counters["rows"] = window->getRowCount();
    frame->Destroy();
    settle(50);
    UndoManager::destroyInstance();
}
} // namespace

BENCHMARK(selectElementWithMostAttributes)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
