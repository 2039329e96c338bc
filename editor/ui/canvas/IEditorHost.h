#pragma once

#include "core/containers/kemArray.h"
#include "core/kemRegisteredSlot.h"
#include "core/text/kemString.h"
#include "model/tree/ElementTypeCodes.h"

#include <span>

class MainView;
class WebDocument;
class WebDocumentNode;
struct STextShadow;
class WebHierarchicalElement;
class wxCommandEvent;

// What the page editor and the explorers ask of the main window, which owns the selection,
// the insertion tool and the view switches: the canvases keep no selection
// of their own, so every open page shows and changes the same one. The main
// window registers itself while it exists; tests register a fake. With none
// registered the canvas shows the page and selects nothing.
class IEditorHost
{
public:
    // One labelled text field of a question: the text is shown first and,
    // after OK, holds what the user typed.
    struct SAskedField
    {
        const char16_t* label;
        kem::core::stringw text;
    };

    virtual ~IEditorHost() = default;

    // The single selected element, or null. Not counted.
    virtual WebHierarchicalElement* getSelectedElement() = 0;
    // Makes element (or nothing) the selected element; false when it was
    // selected already. With notify the other panes are told.
    virtual bool setSelectedElement(WebHierarchicalElement* element, bool clearMultiSelection, bool notify) = 0;
    // The multi-selection, in the order it was made; it may hold the
    // selected element.
    virtual const kem::core::array<WebHierarchicalElement*>& getSelectionList() = 0;
    virtual void removeFromSelection(WebHierarchicalElement* element) = 0;
    // The selection changed in a way setSelectedElement does not announce
    // (elements left the multi-selection, or the selection was cleared):
    // the panes and pages that show it are told. No relayout.
    virtual void notifySelectionChanged() = 0;
    // The armed insertion tool's type code, ElementType::Unknown for none.
    virtual ElementTypeCode getCurrentToolType() = 0;
    // Arms the tool of that type (ElementType::Unknown: the selection tool)
    // and repaints the tool palette; nothing when it is armed already or no
    // row of the tool table carries the type.
    virtual void setCurrentToolType(ElementTypeCode type) = 0;
    // A tool was picked: the event's id is its command id (6130 + row of the
    // tool table), or -1 for none. The row's tool becomes the armed one, the
    // selection tool for an id of no row.
    virtual void onToolSelected(wxCommandEvent& event) = 0;
    virtual bool isShowingInvisibleCharacters() = 0;
    virtual bool isShowingObjectOutlines() = 0;
    // After an edit: refreshes the panes and every open page.
    virtual void updateViews(bool pagesRemoved, bool structureChanged, bool viewsChanged, bool selectionChanged) = 0;
    // Repaints the canvas of every open page, without a new layout (a
    // colour shown while it is being chosen).
    virtual void refreshAllEditors() = 0;
    // Whether the main window is the active top-level window (the caret
    // blinks only then).
    virtual bool isMainWindowActive() = 0;
    // The open project, or null. Not counted.
    virtual WebDocument* getDocument() const = 0;
    // The page of the current tab, or null. Not counted.
    virtual WebHierarchicalElement* getCurrentPage() = 0;
    // The notebook of open pages, or null.
    virtual MainView* getMainView() const = 0;
    // The multi-selection's other operations.
    virtual bool isInSelection(const WebHierarchicalElement* element) = 0;
    virtual void addToSelection(WebHierarchicalElement* element) = 0;
    virtual WebHierarchicalElement* getFirstInSelectionList() = 0;
    virtual void clearSelectionList() = 0;
    // The dialogs sit above the canvas, so an insertion tool that needs
    // values first asks them here: a modal question titled title with one
    // field per entry (at most four). True for OK; any other answer leaves
    // the fields as they were.
    virtual bool askFields(const char16_t* title, std::span<SAskedField> fields) = 0;
    // The HTML code dialog over element (a page or one of its elements),
    // modal; it records its own undo step.
    virtual void editHtmlCode(WebHierarchicalElement* element) = 0;
    // The breakpoint editor over element, modal. True after OK.
    virtual bool editBreakpoints(WebHierarchicalElement* element) = 0;
    // The styled-button chooser, modal: the look the user chose, detached
    // from the chooser and held by one reference for the caller, or null
    // after Cancel.
    virtual WebHierarchicalElement* chooseButtonStyle() = 0;

    // The text toolbar's switches and the two shadow panes; a host without
    // them (tests that do not look) leaves them alone.
    virtual void setShowInvisibleCharacters(bool) {}
    // Shows the pane (below the mouse the first time) and loads the
    // selection into it; with show false it is hidden.
    virtual void showTextShadowPane(bool) {}
    virtual void showBoxShadowPane(bool) {}
    // Loads node (may be null) into the pane while it is shown.
    virtual void updateTextShadowPane(WebDocumentNode*) {}
    virtual void updateBoxShadowPane(WebDocumentNode*) {}
    // The text-shadow pane's record, applied by the current page view to the
    // text of the selection in one undo step.
    virtual void applyTextShadowToSelection(const STextShadow&) {}
};

inline constinit kem::core::RegisteredSlot<IEditorHost> editorHostSlot;
inline IEditorHost* getEditorHost()
{
    return editorHostSlot.get();
}
