// The page editor's canvas with the application's renderer, in a shown
// window: a relayout and full repaint on the screen of a page of 500 mixed
// elements (goal under 8.3 ms), each part also alone, and the repaint drawn
// into a bitmap instead for scale; a keystroke in a rich text of 2,000
// characters edited inline up to the canvas repainted on the screen (goal
// under 8 ms); and one wheel notch on a page 10,000 pixels high (the repaint
// should cover only the strip that came into view; painted_px counts its
// pixels). Medians of five runs each. Run under a display
// (scripts/run-with-display).

#include "BenchSmoke.h"
#include "elements/support/ElementClasses.h"
#include "elements/shapes/WebDocumentShapeNode.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "support/ScopedRegistration.h"
#include "BenchEditorSupport.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/WebDocumentView.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/sizer.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

using kem::s32;
using kem::u32;
using kem::core::recti;
using kem::core::stringw;

namespace
{
constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 900;

// The application's renderer, noting the area each paint was limited to.
class AreaNotingRenderer : public kem::render::WebRendererWxWidgetsGraphicsContext
{
public:
    void limitToArea(const recti& area) override
    {
        lastArea = area;
        WebRendererWxWidgetsGraphicsContext::limitToArea(area);
    }
    recti lastArea;
};

const char16_t* const words[] = {u"Quillfold", u"draws", u"the", u"page", u"with", u"boxes", u"and", u"words"};

void writeWords(WebDocumentTextNode& text, const stringw& content, s32 size)
{
    text.insertText(content, 0, nullptr);
    STextAttributeChange font;
    font.fontFamily = u"DejaVu Sans";
    font.changeFontFamily = true;
    font.fontSize = size;
    font.changeFontSize = true;
    text.changeTextAttributes(nullptr, true, font);
}

void place(WebDocumentNode& node, s32 x, s32 y, s32 width, s32 height)
{
    node.setPositionType(WebDocumentNode::EPT_FREE, nullptr);
    node.setSizeXInPercent(false, nullptr);
    node.setSizeYInPercent(false, nullptr);
    node.setPosition(x, y, nullptr);
    node.setSize(width, height, nullptr);
}

stringw fewWords(int seed, int count)
{
    stringw text;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text += u' ';
        text += stringw(words[(seed + i * 3) % 8]);
    }
    return text;
}

// A page in a site, shown in its view in a frame on the display, with the
// application's renderer and a host owning the selection.
class ShownPage
{
public:
    ShownPage()
    {
        page = static_cast<Diagram*>(createElementByType(ElementType::Page, site.get(), nullptr));
        page->drop();
        page->setName(u"index.html");
    }
    ~ShownPage()
    {
        if (frame)
            frame->Destroy();
        benchsupport::settle(20);
        host.selected.reset();
        UndoManager::destroyInstance();
    }

    WebDocumentNode* box(s32 x, s32 y, s32 width, s32 height, u32 colour)
    {
        auto* node =
            static_cast<WebDocumentNode*>(createElementByType(ElementType::ResponsiveContainer, page, nullptr));
        node->drop();
        place(*node, x, y, width, height);
        node->setBackgroundColor(colour, nullptr);
        node->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
        return node;
    }
    WebDocumentTextNode* text(ElementTypeCode code, s32 x, s32 y, s32 width, const stringw& content, s32 size)
    {
        auto* node = static_cast<WebDocumentTextNode*>(createElementByType(code, page, nullptr));
        node->drop();
        node->setPosition(x, y, nullptr);
        node->setSizeWithUndo(width, -1, nullptr);
        writeWords(*node, content, size);
        return node;
    }
    void shape(s32 x, s32 y, s32 width, s32 height, u32 colour)
    {
        auto* node = static_cast<WebDocumentShapeNode*>(createElementByType(ElementType::Shape, page, nullptr));
        node->drop();
        place(*node, x, y, width, height);
        node->setFillMode(WebDocumentShapeNode::EFM_COLOR);
        node->setFillColor(colour);
        writeWords(*node, u"Shape", 10);
    }

    // 500 elements in rows of ten over the given height: six coloured boxes
    // of ten, two texts of a few words, a heading, a shape.
    void fillWithMixedElements(s32 pageHeight)
    {
        const s32 rows = 50;
        const s32 rowHeight = pageHeight / rows;
        for (s32 i = 0; i < rows * 10; ++i)
        {
            const s32 x = 10 + (i % 10) * 125;
            const s32 y = 10 + (i / 10) * rowHeight;
            const u32 colour = 0xff000000u | (static_cast<u32>(i) * 2654435761u & 0xffffff);
            switch (i % 10)
            {
            case 2:
            case 7:
                text(ElementType::TextNode, x, y, 115, fewWords(i, 6), 10);
                break;
            case 4:
                text(ElementType::Heading, x, y, 115, fewWords(i, 2), 16);
                break;
            case 9:
                shape(x, y, 115, std::min(70, rowHeight - 10), colour);
                break;
            default:
                box(x, y, 115, std::min(70, rowHeight - 10), colour);
                break;
            }
        }
    }

    WebDocumentView* show()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench_canvas");
        frame->SetClientSize(WindowWidth, WindowHeight);
        view = new WebDocumentView(frame, page, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Raise();
        benchsupport::settle(300);
        frame->Layout();
        view->onSelectionChanged(false);
        benchsupport::settle(200);
        return view;
    }
    WebDocumentEditor* canvas() const { return view->getEditor(); }

    AreaNotingRenderer renderer;
    ScopedRegistration<kem::render::WebRenderer> registeredRenderer{kem::render::globalRendererSlot, &renderer};
    benchsupport::BenchEditorHost host;
    ScopedRegistration<IEditorHost> registeredHost{editorHostSlot, &host};
    kem::RefPtr<WebDocument> site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    Diagram* page = nullptr;
    wxFrame* frame = nullptr;
    WebDocumentView* view = nullptr;
};

enum EParts
{
    Relayout = 1,
    Repaint = 2,
    Both = Relayout | Repaint,
    // The repaint drawn into a bitmap of the canvas's size instead of the
    // window: what the screen adds is the difference.
    IntoBitmap = 4,
};

// Counts the paints the canvas gets from the toolkit while it lives.
class PaintCounter
{
public:
    explicit PaintCounter(WebDocumentEditor& canvas) : canvas(canvas)
    {
        canvas.Bind(wxEVT_PAINT, &PaintCounter::onPaint, this);
    }
    ~PaintCounter() { canvas.Unbind(wxEVT_PAINT, &PaintCounter::onPaint, this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int paints = 0;

private:
    void onPaint(wxPaintEvent& event)
    {
        ++paints;
        event.Skip();
    }
    WebDocumentEditor& canvas;
};

// The relayout, and the whole canvas repainted on the screen as a change
// repaints it: marked out of date, then painted by the toolkit at once.
// False when the toolkit did not paint.
bool relayoutAndPaint(WebDocumentEditor& canvas, const PaintCounter& counter, int parts = Both)
{
    if (parts & Relayout)
        canvas.relayoutPage();
    if (!(parts & Repaint))
        return true;
    const int before = counter.paints;
    canvas.Refresh(false);
    canvas.Update();
    return counter.paints != before;
}

void relayoutAndRepaint(benchmark::State& state)
{
    if (!benchsupport::startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    ShownPage shown;
    shown.fillWithMixedElements(4500);
    shown.show();
    WebDocumentEditor& canvas = *shown.canvas();
    PaintCounter counter(canvas);
    relayoutAndPaint(canvas, counter);
    const int parts = static_cast<int>(state.range(0));
    wxBitmap pixels(canvas.GetClientSize(), 24);
    wxMemoryDC dc(pixels);
    for (auto _ : state)
    {
        if (parts == IntoBitmap)
            canvas.paintTo(dc, wxRect(canvas.GetClientSize()));
        else if (!relayoutAndPaint(canvas, counter, parts))
        {
            state.SkipWithError("the canvas was not painted at once");
            return;
        }
    }
    state.counters["elements"] = static_cast<double>(shown.page->getChildren().size());
    state.counters["canvas_px"] = canvas.GetClientSize().x * canvas.GetClientSize().y;
}

// One typed character replaces the one after the caret, so the text keeps
// its length: the character's key event goes to the canvas as the toolkit
// delivers it, its key handler edits, lays out and asks for the repaint it
// needs, and the toolkit paints at once.
void keystrokeInInlineText(benchmark::State& state)
{
    if (!benchsupport::startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    const bool busyPage = state.range(0) != 0;
    ShownPage shown;
    if (busyPage)
        shown.fillWithMixedElements(4500);
    stringw content;
    for (int i = 0; content.size() < 2000; ++i)
    {
        content += stringw(words[i % 8]);
        content += i % 40 == 39 ? u'\n' : u' ';
    }
    content = stringw(content.c_str(), 2000);
    WebDocumentTextNode* text = shown.text(ElementType::TextNode, 40, 30, 700, content, 11);
    shown.show();
    WebDocumentEditor& canvas = *shown.canvas();
    shown.host.setSelectedElement(text, true, false);
    canvas.setTextEditingElement(text);
    canvas.syncWithSelection();
    PaintCounter counter(canvas);
    relayoutAndPaint(canvas, counter);
    s32 position = 1000;
    for (auto _ : state)
    {
        text->setSelection(position, position + 1);
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = position % 2 ? 'x' : 'y';
        key.m_uniChar = static_cast<wxChar>(key.m_keyCode);
        const int before = counter.paints;
        canvas.GetEventHandler()->ProcessEvent(key);
        canvas.Update();
        if (counter.paints == before)
        {
            state.SkipWithError("the canvas was not painted at once");
            return;
        }
        position = position < 1900 ? position + 1 : 1000;
    }
    state.counters["characters"] = text->getTextLength();
}

// A notch down, then the canvas painted on the screen; at the end of the
// page it starts again from the top (outside the timing).
void wheelNotch(benchmark::State& state)
{
    if (!benchsupport::startGui())
    {
        state.SkipWithError("no display");
        return;
    }
    ShownPage shown;
    shown.fillWithMixedElements(10000);
    shown.show();
    WebDocumentEditor& canvas = *shown.canvas();
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    PaintCounter counter(canvas);
    const s32 bottom = shown.page->getContentBounds().y2 - canvas.GetClientSize().y;
    double paintedPixels = 0;
    for (auto _ : state)
    {
        if (canvas.getScrollY() >= bottom)
        {
            state.PauseTiming();
            canvas.scrollTo(0, 0);
            canvas.Update();
            state.ResumeTiming();
        }
        const int before = counter.paints;
        canvas.GetEventHandler()->ProcessEvent(wheel);
        canvas.Update();
        if (counter.paints == before)
        {
            state.SkipWithError("the canvas was not painted at once");
            return;
        }
        const recti& area = shown.renderer.lastArea;
        paintedPixels = static_cast<double>(area.getWidth()) * area.getHeight();
    }
    state.counters["painted_px"] = paintedPixels;
    state.counters["canvas_px"] = canvas.GetClientSize().x * canvas.GetClientSize().y;
    state.counters["page_height"] = shown.page->getContentBounds().getHeight();
}
} // namespace

// parts: 3 both (the goal's measure), 1 the relayout alone, 2 the repaint
// alone, 4 the repaint into a bitmap.
BENCHMARK(relayoutAndRepaint)
    ->ArgName("parts")
    ->Arg(Both)
    ->Arg(Relayout)
    ->Arg(Repaint)
    ->Arg(IntoBitmap)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(benchsmoke::count(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(keystrokeInInlineText)
    ->ArgName("busy_page")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(benchsmoke::count(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(wheelNotch)->Unit(benchmark::kMillisecond)->Repetitions(benchsmoke::count(5))->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
