// The page view's text toolbar: refreshed from a selection of 200 texts
// (the edited one first, its whole text and the 199 others the commands'
// targets; goal under 5 ms), and the font list filled with every face the
// system has (goal under 50 ms). Run under a display
// (scripts/run-with-display).

#include "BenchEditorSupport.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "support/ScopedRegistration.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/WebDocumentView.h"
#include "ui/widgets/FontIconComboBox.h"
#include "ui/widgets/InstalledFaceNames.h"

#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/sizer.h>

using kem::s32;

namespace
{
// Sets up a window showing a page of texts, on which two benchmarks time parts of the view's
// toolbar code. The constructor starts the GUI, fills the page, makes the first text the host's
// selected element and puts the others in the host's list, and only then builds the view, which so
// opens on a finished selection. Each benchmark makes its own instance before its loop, so none of
// this is timed. The destructor takes the window down while page, host and renderer still exist.
struct ShownTexts
{
    explicit ShownTexts(int count)
    {
        benchsupport::startGui();
        page = static_cast<Diagram*>(site->addPage(nullptr, nullptr, false));
        for (int i = 0; i < count; ++i)
        {
            auto* text = static_cast<WebDocumentTextNode*>(createElementByType(ElementType::TextNode, page, nullptr));
            text->drop();
            // Ten texts to a row: text 25 goes to x = 10 + 5 * 120 = 610 and y = 10 + 2 * 40 = 90.
            text->setPosition(10 + (i % 10) * 120, 10 + (i / 10) * 40, nullptr);
            text->setSizeWithUndo(110, -1, nullptr);
            text->insertText(u"Words of a text", 0, nullptr);
            STextAttributeChange font;
            font.fontFamily = u"DejaVu Sans";
            font.changeFontFamily = true;
            text->changeTextAttributes(nullptr, true, font);
            if (i == 0)
                host.setSelectedElement(text, true, false);
            else
                host.list.push_back(text);
        }
        frame = new wxFrame(nullptr, wxID_ANY, "bench_texttoolbar");
        frame->SetClientSize(1500, 900);
        view = new WebDocumentView(frame, page, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        benchsupport::settle(300);
        view->onSelectionChanged(true);
        benchsupport::settle(100);
    }
    ~ShownTexts()
    {
        host.list.clear();
        // Destroy() only queues a frame for deletion, so it gets time to settle here, before the
        // members are destroyed.
        frame->Destroy();
        benchsupport::settle(50);
    }

    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
    // Declared after the renderer it points to: members are destroyed in reverse order, so the
    // registration ends first. The same holds for the host below.
    ScopedRegistration<kem::render::WebRenderer> registeredRenderer{kem::render::globalRendererSlot, &renderer};
    benchsupport::BenchEditorHost host;
    ScopedRegistration<IEditorHost> registeredHost{editorHostSlot, &host};
    kem::RefPtr<WebDocument> site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    Diagram* page = nullptr;
    wxFrame* frame = nullptr;
    WebDocumentView* view = nullptr;
};

void updateFromSelection(benchmark::State& state)
{
    ShownTexts shown(200);
    auto* first = static_cast<WebDocumentTextNode*>(shown.host.getSelectedElement());
    shown.view->getEditor()->setTextEditingElement(first);
    first->setSelection(2, 2);
    size_t accessors = 0;
    for (auto _ : state)
    {
        bool whole = true;
        // Collecting is inside the timed loop, so the result covers it as well as the update.
        accessors = shown.view->collectTextAccessors(whole).size();
        shown.view->updateTextToolbar(false);
    }
    state.counters["accessors"] = static_cast<double>(accessors);
}

void fillWithEveryFace(benchmark::State& state)
{
    ShownTexts shown(1);
    shown.view->offerAllFonts();
    FontIconComboBox* list = shown.view->getFontCombo();
    for (auto _ : state)
    {
        // Clearing is left out of the time and lets each fill start from an emptied list.
        state.PauseTiming();
        list->Clear();
        state.ResumeTiming();
        shown.view->fillFontList();
    }
    state.counters["items"] = list->GetCount();
    state.counters["faces"] = InstalledFaceNames::system().getFaces().size();
}
} // namespace

BENCHMARK(updateFromSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(fillWithEveryFace)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
