#pragma once

// What the page editor's benchmarks share: the toolkit started once with
// every element class known, a short wait for the toolkit's pending work,
// and the main window's part the panes ask for (an open project and one
// selected element).

#include "elements/support/ElementClasses.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "render/wx/platform/ToolkitWithoutOpenGl.h"
#include "ui/canvas/IEditorHost.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <chrono>
#include <thread>

namespace benchsupport
{
inline bool startGui()
{
    static const bool started = []
    {
        static int argc = 1;
        static char name[] = "quillfold_bench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        // As the program's application starts the toolkit.
        const kem::render::ToolkitWithoutOpenGl withoutOpenGl;
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            return false;
        wxInitAllImageHandlers();
        registerModelElementTypes();
        registerPageElementTypes();
        return true;
    }();
    return started;
}

// Lets the toolkit handle what is pending (sizes, paints) for a moment.
inline void settle(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end)
    {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    wxTheApp->Yield(true);
}

// The main window's part: the open project and the selected element.
class BenchEditorHost : public IEditorHost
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
    WebDocument* getDocument() const override { return project.get(); }
    WebHierarchicalElement* getCurrentPage() override { return nullptr; }
    MainView* getMainView() const override { return nullptr; }
    void refreshAllEditors() override {}
    bool isMainWindowActive() override { return true; }
    bool isInSelection(const WebHierarchicalElement* element) override { return element == selected.get(); }
    void addToSelection(WebHierarchicalElement*) override {}
    WebHierarchicalElement* getFirstInSelectionList() override { return nullptr; }
    void clearSelectionList() override {}
    // No insertion tool runs in a benchmark: a question is answered Cancel.
    bool askFields(const char16_t*, std::span<SAskedField>) override { return false; }
    void editHtmlCode(WebHierarchicalElement*) override {}
    bool editBreakpoints(WebHierarchicalElement*) override { return false; }
    WebHierarchicalElement* chooseButtonStyle() override { return nullptr; }

    kem::RefPtr<WebDocument> project;
    kem::RefPtr<WebHierarchicalElement> selected;
    kem::core::array<WebHierarchicalElement*> list;
};
} // namespace benchsupport
