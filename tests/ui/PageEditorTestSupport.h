#pragma once

// The page editor on the test's display: a fake main window owning the
// selection, a site with one page, the application renderer, and the pixels
// of a window as the X server shows them.

#include "core/text/kemUtf.h"
#include "elements/ElementTestSupport.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "support/ScopedRegistration.h"
#include "support/wx/WxTestGui.h"
#include "support/wx/XProgramWindows.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/palette/ToolPaletteEntries.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/IViewDialogs.h"
#include "ui/view/WebDocumentView.h"

#include <X11/extensions/XTest.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace editortest
{
// Answers every message box with OK at once, keeping its text: the
// toolkit's, and the program's own (found by its class name, which lives in a
// layer above), whose lines, wrapped to the display, read as one text.
class MessageRecorder : public wxModalDialogHook
{
public:
    MessageRecorder() { Register(); }
    ~MessageRecorder() override { Unregister(); }
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* message = dynamic_cast<wxMessageDialogBase*>(dialog))
            messages.push_back(message->GetMessage().utf8_string());
        else if (const wxClassInfo* ours = wxClassInfo::FindClass("CustomButtonMsgBoxDialog");
                 ours && dialog->IsKindOf(ours))
            messages.push_back(shownText(*dialog));
        return wxID_OK;
    }
    static std::string shownText(wxWindow& window)
    {
        std::string text;
        for (wxWindow* child : window.GetChildren())
        {
            if (auto* line = dynamic_cast<wxStaticText*>(child))
                text += line->GetLabel().utf8_string();
            text += shownText(*child);
        }
        return text;
    }
    void Exit(wxDialog*) override {}
};

// The main window's part: the selection, the tool, the view switches, and a
// count of what the canvas asked of it.
class FakeEditorHost : public IEditorHost
{
public:
    ~FakeEditorHost() override { clear(); }

    WebHierarchicalElement* getSelectedElement() override { return selected.get(); }
    // As the main window: an unchanged selection is not announced, nor is
    // a cleared one.
    bool setSelectedElement(WebHierarchicalElement* element, bool clearMultiSelection, bool notify) override
    {
        if (clearMultiSelection)
            clearList();
        if (element == selected.get())
            return false;
        selected = kem::RefPtr<WebHierarchicalElement>::share(element);
        if (notify && element)
            ++notifications;
        return true;
    }
    void notifySelectionChanged() override { ++notifications; }
    const kem::core::array<WebHierarchicalElement*>& getSelectionList() override { return list; }
    void removeFromSelection(WebHierarchicalElement* element) override
    {
        for (kem::u32 i = 0; i < list.size(); ++i)
            if (list[i] == element)
            {
                list.erase(i);
                element->drop();
                return;
            }
    }
    void addToSelection(WebHierarchicalElement* element) override
    {
        element->grab();
        list.push_back(element);
    }
    bool isInSelection(const WebHierarchicalElement* element) override
    {
        for (kem::u32 i = 0; i < list.size(); ++i)
            if (list[i] == element)
                return true;
        return false;
    }
    WebHierarchicalElement* getFirstInSelectionList() override { return list.empty() ? nullptr : list[0]; }
    void clearSelectionList() override { clearList(); }
    ElementTypeCode getCurrentToolType() override { return tool; }
    // As the main window: only a type of the tool table is armed.
    void setCurrentToolType(ElementTypeCode type) override
    {
        for (kem::u32 row = 0; row < toolPaletteRowCount(); ++row)
            if (getToolPaletteEntries()[row].typeCode == type)
            {
                tool = type;
                return;
            }
    }
    void onToolSelected(wxCommandEvent& event) override
    {
        toolCommands.push_back(event.GetId());
        const int row = event.GetId() - firstToolCommandId;
        tool = row >= 0 && static_cast<kem::u32>(row) < toolPaletteRowCount()
                   ? getToolPaletteEntries()[static_cast<kem::u32>(row)].typeCode
                   : ElementType::Unknown;
    }
    bool isShowingInvisibleCharacters() override { return invisibleCharacters; }
    bool isShowingObjectOutlines() override { return outlines; }
    void updateViews(bool, bool, bool, bool) override { ++viewUpdates; }
    WebDocument* getDocument() const override { return document; }
    WebHierarchicalElement* getCurrentPage() override { return currentPage; }
    MainView* getMainView() const override { return mainView; }
    void refreshAllEditors() override { ++editorRepaints; }
    bool isMainWindowActive() override { return active; }
    // Keeps the question; with answerOk the fields take typedAnswers in
    // order, as if the user typed them over the texts shown first.
    bool askFields(const char16_t* title, std::span<SAskedField> fields) override
    {
        askedTitle = title;
        askedFields.assign(fields.begin(), fields.end());
        if (!answerOk)
            return false;
        for (size_t i = 0; i < fields.size() && i < typedAnswers.size(); ++i)
            fields[i].text = typedAnswers[i];
        return true;
    }

    void editHtmlCode(WebHierarchicalElement* element) override { htmlCodeOf = element; }
    bool editBreakpoints(WebHierarchicalElement* element) override
    {
        breakpointsOf = element;
        return answerOk;
    }
    // A copy of chosenButtonStyle, or null when the chooser is cancelled.
    WebHierarchicalElement* chooseButtonStyle() override
    {
        ++buttonStyleQuestions;
        return answerOk && chosenButtonStyle ? chosenButtonStyle->clone() : nullptr;
    }

    void clear()
    {
        selected.reset();
        clearList();
    }
    void clearList()
    {
        for (kem::u32 i = 0; i < list.size(); ++i)
            list[i]->drop();
        list.clear();
    }

    kem::RefPtr<WebHierarchicalElement> selected;
    kem::core::array<WebHierarchicalElement*> list;
    ElementTypeCode tool = ElementType::Unknown;
    // The command ids of the tools picked, in order.
    std::vector<int> toolCommands;
    bool invisibleCharacters = false;
    bool outlines = false;
    bool active = true;
    int notifications = 0;
    int viewUpdates = 0;
    // Not counted; the test keeps them alive while they are set.
    WebDocument* document = nullptr;
    WebHierarchicalElement* currentPage = nullptr;
    MainView* mainView = nullptr;
    int editorRepaints = 0;
    // The last question asked, and how the user answers the next one.
    kem::core::stringw askedTitle;
    std::vector<SAskedField> askedFields;
    bool answerOk = true;
    std::vector<kem::core::stringw> typedAnswers;
    // The element each dialog was last opened over; not counted.
    WebHierarchicalElement* htmlCodeOf = nullptr;
    WebHierarchicalElement* breakpointsOf = nullptr;
    // The look the button chooser answers with; not counted.
    WebHierarchicalElement* chosenButtonStyle = nullptr;
    int buttonStyleQuestions = 0;
};

// The program's view dialogs as a test registers them: notes every message
// told (UTF-8), edits no link and cancels every question.
struct NotingViewDialogs : IViewDialogs
{
    bool editLink(wxWindow*, WebHyperlinkData*, WebHierarchicalElement*, bool, const AttachLink&) override
    {
        return false;
    }
    void showMessage(wxWindow*, const char16_t* text) override
    {
        messages.push_back(kem::core::wideToUtf8(kem::core::stringw(text)).c_str());
    }
    int askYesNoCancel(wxWindow*, const char16_t*) override { return wxID_CANCEL; }

    std::vector<std::string> messages;
};

// One page of its own site.
struct SitePage : elementtest::SitePage
{
    using elementtest::SitePage::SitePage;

    // A plain coloured box placed freely.
    WebDocumentNode* box(kem::s32 x, kem::s32 y, kem::s32 width, kem::s32 height, kem::u32 colour,
                         WebHierarchicalElement* parent = nullptr)
    {
        auto* node = static_cast<WebDocumentNode*>(
            createElementByType(ElementType::ResponsiveContainer, parent ? parent : page, nullptr));
        node->drop();
        node->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
        node->setSizeXInPercent(false, nullptr);
        node->setSizeYInPercent(false, nullptr);
        node->setPosition(x, y, nullptr);
        node->setSize(width, height, nullptr);
        node->setBackgroundColor(colour, nullptr);
        node->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
        return node;
    }
};

using wxtest::settle;
using wxtest::settleUntil;

// What the X server shows of window's client area: the screen's pixels, so
// what the toolkit really drew there.
inline wxImage screenPixels(wxWindow* window)
{
    const xprogram::XConnection x;
    if (!x.get())
        return wxImage();
    const auto shot = [&]
    {
        settle();
        return x.capture(DefaultRootWindow(x.get()))
            .GetSubImage(wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize()));
    };
    // The same picture twice in a row: the paints have reached the screen.
    wxImage previous = shot();
    for (int i = 0; i < 20; ++i)
    {
        wxImage next = shot();
        if (next.GetWidth() == previous.GetWidth() && next.GetHeight() == previous.GetHeight() &&
            std::equal(next.GetData(), next.GetData() + 3 * next.GetWidth() * next.GetHeight(), previous.GetData()))
            return next;
        previous = next;
    }
    return previous;
}

inline kem::u32 rgbAt(const wxImage& image, int x, int y)
{
    return static_cast<kem::u32>(image.GetRed(x, y)) << 16 | static_cast<kem::u32>(image.GetGreen(x, y)) << 8 |
           image.GetBlue(x, y);
}

// The application's renderer and the fake main window, for one test.
// Each test starts with the pointer where none of its windows will be: one
// left standing over a place where the next test shows a window would light
// that window up (a swatch framed, a button hot) before the test touches it,
// or show a tooltip over pixels the test reads off the screen.
inline void parkPointer()
{
    const xprogram::XConnection x;
    Display* display = x.get();
    const int screen = DefaultScreen(display);
    XTestFakeMotionEvent(display, screen, DisplayWidth(display, screen) - 1, DisplayHeight(display, screen) - 1,
                         CurrentTime);
    XSync(display, False);
}

class EditorFixture : public ::testing::Test
{
protected:
    EditorFixture() { wxtest::ensureGui(); }
    explicit EditorFixture(ElementTypeCode pageCode) : site((wxtest::ensureGui(), pageCode)) {}
    ~EditorFixture() override
    {
        if (frame)
            frame->Destroy();
        settle();
        host.clear();
        UndoManager::destroyInstance();
    }

    // A shown top-level window of size (client area) to put the view in.
    wxFrame* makeFrame(int width, int height)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "page editor test");
        frame->SetClientSize(width, height);
        return frame;
    }
    void show()
    {
        parkPointer();
        frame->Show();
        frame->Raise();
        EXPECT_TRUE(settleUntil([this] { return frame->IsShownOnScreen(); }));
    }
    // The page in its view, filling a shown window, laid out.
    WebDocumentView* open(int width = 600, int height = 400)
    {
        makeFrame(width, height);
        view = new WebDocumentView(frame, site.page, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        show();
        frame->Layout();
        EXPECT_TRUE(settleUntil([this] { return canvas()->GetClientSize().x > 100; }));
        view->onSelectionChanged(false);
        settle();
        return view;
    }
    WebDocumentEditor* canvas() { return view->getEditor(); }

    // A mouse event at a document point (the canvas is not scrolled).
    void mouse(wxEventType type, kem::s32 x, kem::s32 y, bool ctrl = false, bool shift = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetControlDown(ctrl);
        event.SetShiftDown(shift);
        event.SetLeftDown(type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION);
        event.SetEventObject(canvas());
        canvas()->GetEventHandler()->ProcessEvent(event);
    }
    // Press, two motions to the end, release; the canvas then relaid out as
    // after the main window's refresh.
    void drag(kem::s32 fromX, kem::s32 fromY, kem::s32 toX, kem::s32 toY, bool shift = false)
    {
        mouse(wxEVT_LEFT_DOWN, fromX, fromY, false, shift);
        mouse(wxEVT_MOTION, (fromX + toX) / 2, (fromY + toY) / 2, false, shift);
        mouse(wxEVT_MOTION, toX, toY, false, shift);
        mouse(wxEVT_LEFT_UP, toX, toY, false, shift);
        canvas()->refreshView(false, false);
    }
    // The device-width bar's entry at index chosen, as from its list.
    void choosePreset(int index)
    {
        wxComboBox* list = view->getPresetCombo();
        list->SetSelection(index);
        wxCommandEvent chosen(wxEVT_COMBOBOX, list->GetId());
        chosen.SetEventObject(list);
        chosen.SetInt(index);
        list->GetEventHandler()->ProcessEvent(chosen);
        settle();
    }

    SitePage site;
    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
    ScopedRegistration<kem::render::WebRenderer> registeredRenderer{kem::render::globalRendererSlot, &renderer};
    FakeEditorHost host;
    ScopedRegistration<IEditorHost> registeredHost{editorHostSlot, &host};
    wxFrame* frame = nullptr;
    WebDocumentView* view = nullptr;
};
} // namespace editortest
