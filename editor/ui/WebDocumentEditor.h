#pragma once

#include "core/IReferenceCounted.h"
#include "core/kemArray.h"
#include "core/kemGeometry.h"
#include "core/kemString.h"
#include "ui/CanvasPixelCache.h"
#include "ui/PageCanvasGeometry.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/panel.h>
#include <wx/timer.h>

class Diagram;
class WebDocumentNode;
class WebDocumentTextNode;
class WebDocumentView;
class WebHierarchicalElement;
class wxMenu;

// The canvas on which one page is shown and edited. It keeps no selection:
// it reads and changes the main window's (IEditorHost), so every open page
// shows the same one. Its scroll bars are the view's; it paints the page in
// document pixels at the window's content scale, the page's draw layers in
// order, and the selection aids over it.
class WebDocumentEditor : public wxPanel
{
public:
    // One of the eight resize handles or the move handle.
    struct SResizeHandle
    {
        kem::core::recti rect;
        kem::s32 index = 0;
        bool visible = false;
        bool drawnAsBitmap = false;
        wxCursor cursor;
        wxBitmap bitmap;
    };

    // An element's rectangle while a handle drag moves or resizes it.
    struct SDraggingRect
    {
        explicit SDraggingRect(WebDocumentNode* element = nullptr);
        kem::core::recti current;
        kem::core::recti original;
        WebDocumentNode* element = nullptr;
    };

    static constexpr int caretTimerId = 6126;
    static constexpr int autoScrollTimerId = 6127;
    static constexpr kem::u32 selectionOutlineColour = 0xff7f7f7f;
    static constexpr kem::u32 dragOutlineColour = 0xff404040;
    static constexpr kem::u32 highlightColour = 0xff000000;

    WebDocumentEditor(wxWindow* parentWindow, Diagram* page, WebDocumentView* view, wxWindowID id);
    ~WebDocumentEditor() override;

    Diagram* getPage() const { return page.get(); }

    // keepLayout: repaint only; deferLayout: relayout at the start of the
    // next paint; neither: relayout now and repaint.
    void refreshView(bool keepLayout, bool deferLayout);
    // Every refresh, from wherever it comes, marks the pixels drawn so far
    // in that area out of date.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    // The scroll bars moved and nothing else changed: the next paint moves
    // the pixels drawn so far and draws only what came into view.
    void showScrolled();
    // Draws the page and the selection aids as the canvas shows them into
    // dc, whose origin is the canvas's top-left, touching only area (window
    // pixels); relayouts first when one is pending. The paint draws through
    // it.
    void paintTo(wxDC& dc, const wxRect& area);
    // After the selection or the model changed: handles, inline text
    // editing as the selected element asks, repaint; no relayout.
    void syncWithSelection();
    void relayoutPage();

    // The main window's selected element when it is a page element on this
    // page: the page itself only with allowPage; replaced by its layout
    // container with useContainer (a menu entry kept with keepMenuEntry).
    WebDocumentNode* getSelectedNodeOnPage(bool allowPage, bool useContainer, bool keepMenuEntry) const;
    // Document point to window pixels, in place.
    void docToWindow(kem::s32& x, kem::s32& y) const;
    // Window pixels to a document point.
    kem::core::position2di windowToDoc(kem::s32 x, kem::s32 y) const;
    WebDocumentTextNode* getTextEditingElement() const { return textEditingElement.get(); }
    // Ends inline editing of the element edited so far and starts it on
    // element (null: none).
    void setTextEditingElement(WebDocumentTextNode* element);
    bool canReorderSelection() const;
    bool isTableCellSelected() const;
    // The Delete key while a text is edited inline; false when no text is.
    bool deleteInTextEditing();

    // The placement of the handles, last computed.
    const SResizeHandle& getHandle(kem::s32 index) const { return handles[static_cast<size_t>(index)]; }
    // Where the scroll bars stand.
    kem::s32 getScrollX() const;
    kem::s32 getScrollY() const;
    // Scrolls so that the document point lies as far towards the top-left
    // as the page allows; repaints.
    void scrollTo(kem::s32 x, kem::s32 y);
    // Whether it scrolled. autoScroll moves towards the mouse while a drag
    // or a text selection by mouse runs.
    bool updateScrollbars(bool autoScroll);
    void updateHandles();
    void resetDragState();

    // The tooltip text now set, empty for none.
    const kem::core::stringw& getToolTipText() const { return toolTipText; }

private:
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onMotion(wxMouseEvent& event);
    void onMouseWheel(wxMouseEvent& event);
    void onAutoScrollTimer(wxTimerEvent& event);
    void onCaretTimer(wxTimerEvent& event);

    void paintSelectionAids(kem::s32 selectionCount);
    void dropInvisibleFromSelection();
    void updateCursor(kem::s32 x, kem::s32 y);
    void updateToolTip();
    bool isRubberBandActive() const;
    bool isDragging() const;
    // The view's horizontal or vertical bar, shown or hidden; whether its
    // visibility changed.
    bool setBarShown(bool horizontal, bool shown);
    float contentScale() const;
    wxSize scaledClientSize() const;

    kem::RefPtr<Diagram> page;
    WebDocumentView* view = nullptr;
    kem::RefPtr<WebDocumentTextNode> textEditingElement;
    std::array<SResizeHandle, canvasgeometry::handleCount> handles;
    kem::core::position2di mouseDownPoint{-1, -1};
    kem::core::position2di currentPoint{-1, -1};
    bool mouseDown = false;
    // The handle being dragged; noHandle for none.
    kem::s32 activeHandle = canvasgeometry::noHandle;
    bool rubberBanding = false;
    kem::core::array<SDraggingRect> dragRects;
    kem::core::recti highlightRect;
    WebDocumentNode* dropTarget = nullptr;
    kem::core::recti insertMarkRect;
    kem::u32 insertMarkColour = 0xff000000;
    kem::core::recti dragBounds;
    kem::core::recti separatorRect;
    bool separatorIsColumn = false;
    bool separatorIsRow = false;
    kem::s32 separatorIndex = 0;
    wxTimer caretTimer;
    wxTimer autoScrollTimer;
    wxCursor textCursor;
    wxMenu* contextMenu = nullptr;
    kem::core::stringw toolTipText;
    bool relayoutPending = false;
    bool hBarShown = false;
    bool vBarShown = false;
    // Set while the scroll bars are being decided: the view's relayout that
    // showing a bar causes must not decide them again inside.
    bool updatingScrollbars = false;
    canvasgeometry::WheelScroll verticalWheel;
    canvasgeometry::WheelScroll horizontalWheel;
    CanvasPixelCache pixels;

    wxDECLARE_EVENT_TABLE();
};
