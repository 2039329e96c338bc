#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/kemGeometry.h"
#include "core/text/kemString.h"
#include "model/tree/ElementTypeCodes.h"
#include "ui/canvas/CanvasPixelCache.h"
#include "ui/canvas/PageCanvasGeometry.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/dnd.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <memory>
#include <span>
#include <vector>

class Diagram;
class TextLook;
class WebDocumentNode;
class WebDocumentTextNode;
class WebDocumentView;
class WebHierarchicalElement;
class UndoManager;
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
    // The selected cell's table (or the selected table) holds the most rows
    // (rows) or columns (!rows) a table may: Insert Row (Column) adds none.
    bool isSelectedTableFull(bool rows) const;
    // A table command (TableCommandIds.h) on the selected cell or table of this
    // page, as one undo step; then relayout and repaint. Nothing for any
    // other selection. (WebDocumentEditorTableCommands.cpp)
    void runTableCommand(int id);
    // Tab (forward) or Shift+Tab while a table cell's text is edited: the
    // typing goes on at the end of the neighbouring cell's text; at the
    // table's first or last cell it stays where it is.
    // (WebDocumentEditorTableCommands.cpp)
    void editNeighbourCell(bool forward);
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

    // --- mouse and keyboard (WebDocumentEditorInput.cpp) ---

    // A click at a document point: secondaryClick for the right button and
    // the double click, add with Ctrl or Shift. True when it acted.
    bool selectAt(kem::s32 x, kem::s32 y, bool secondaryClick, bool add);
    // The dragged rectangles after the mouse moved; keepAspect with Shift.
    void updateDrag(bool keepAspect);
    bool isRubberBandActive() const;
    void updateRubberBandSelection();
    bool isTextMouseSelecting() const;
    // The index of the handle being dragged, noHandle for none.
    kem::s32 getActiveHandle() const { return activeHandle; }
    const kem::core::array<SDraggingRect>& getDragRects() const { return dragRects; }

    // --- context menu (WebDocumentEditorContextMenu.cpp) ---

    // The context menu for the selection as it is now (the canvas keeps and
    // owns it until the next one); null when the selected element is not on
    // this page.
    wxMenu* buildContextMenu();

    // --- commands on the selected element (WebDocumentEditorCommands.cpp) ---

    // Each in one undo step, with relayout and repaint; nothing when the
    // selection does not allow it.
    void moveSelectionToFront();
    void moveSelectionToBack();
    void moveSelectionForward();
    void moveSelectionBackward();
    // True when a hyperlink was removed: the one at the caret of the edited
    // text, else the edited text's or the selected element's own.
    bool removeHyperlink();
    // The selected menu entry one place earlier (up) or later among its
    // sibling entries, in one undo step; false when it stands first (last)
    // or no entry is selected.
    bool moveSelectedMenuEntry(bool down);
    void onRestoreImageSize();
    // Opens the code dialog on the selected code element (or the container
    // that controls the selected element's layout); OK stores the code, with
    // typographic quotes made plain, as one undo step. False, and nothing
    // opens, when that element is no code element.
    bool editSelectedCode();
    void onReloadImage();
    // The dialogs over the selected element (the page when none; a
    // container that lays the element out stands for it).
    void onEditHTMLCode();
    void onEditBreakpoints();

    // --- insertion and drag commit (WebDocumentEditorInsertion.cpp) ---

    // A new element of type at a document point, in one undo step;
    // resetTool disarms the tool afterwards.
    void insertElementAt(ElementTypeCode type, kem::s32 x, kem::s32 y, bool resetTool);
    // Applies a finished handle drag to the model, in one undo step.
    void commitDrag();
    // The project's login page for password protection, made when there is
    // none (ensureLoginPage of the elements); added tells whether it was.
    // Null without a page in a project.
    Diagram* ensureLoginPage(bool& added, UndoManager* undo);
    // Elements that were just placed on pages, inserted with a tool or
    // pasted: the page of every password protection among them (or inside
    // them) becomes PHP and the project gets its login page when it has
    // none, in undo's open step; the views are updated and the user is told
    // what changed in a message over parent (nothing when nothing changed).
    static void protectPagesOf(std::span<WebHierarchicalElement* const> placed, UndoManager* undo, wxWindow* parent);
    // One file dropped at a window point: a picture, a PDF or a video
    // becomes an element there, in one undo step; other files are ignored.
    // True when an element was made.
    bool insertFileAt(kem::s32 windowX, kem::s32 windowY, const kem::core::stringw& path);
    // Files dropped together at a window point, in one undo step: each file
    // made into an element lands a little below and right of the one before.
    // True when any element was made.
    bool insertFilesAt(kem::s32 windowX, kem::s32 windowY, const std::vector<kem::core::stringw>& paths);
    // Files dragged over the canvas: the container they would go into is
    // highlighted.
    void trackFileDrag(kem::s32 windowX, kem::s32 windowY);

    // Takes files dropped from the desktop.
    class DocEditorFileDropTarget : public wxFileDropTarget
    {
    public:
        explicit DocEditorFileDropTarget(WebDocumentEditor* editor) : editor(editor) {}
        wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
        bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& fileNames) override;

    private:
        WebDocumentEditor* editor;
    };

private:
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onRightDown(wxMouseEvent& event);
    void onRightUp(wxMouseEvent& event);
    void onLeftDoubleClick(wxMouseEvent& event);
    void onMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void onChar(wxKeyEvent& event);
    void onCanvasCommand(wxCommandEvent& event);
    void onTableEditCommand(wxCommandEvent& event);
    // Takes element out of its parent and puts it back at index (-1: last),
    // in one undo step; then relayout and repaint.
    void reorderChild(WebDocumentNode* element, kem::s32 index);
    // Highlights the container a new or dropped element would go into at
    // (x, y), with the insertion mark when it is a text and markInText;
    // repaints only when either changed.
    void showDropFeedback(kem::s32 x, kem::s32 y, kem::s32 tolerance, bool markInText);
    // A new element of type under target at the document point: anchored at
    // the character there when anchorInText and target is a text, placed
    // relative to target (in percent on a responsive page), in the text flow
    // where its type goes. A clone of prepared when given (a look chosen
    // before), else built by the factory. Null when none is made.
    WebHierarchicalElement* createElementAt(ElementTypeCode type, WebDocumentNode* target, kem::s32 x, kem::s32 y,
                                            bool anchorInText, UndoManager* undo,
                                            WebHierarchicalElement* prepared = nullptr);
    // Ends the click's mouse capture when it holds it.
    void releaseCapture();
    void captureMouse();
    bool nudgeSelection(kem::s32 dx, kem::s32 dy);
    // Sends a main window command (cut, copy, paste, delete) up the window
    // chain, as its menu item would.
    void sendMainCommand(int id);
    void onMouseWheel(wxMouseEvent& event);
    void onAutoScrollTimer(wxTimerEvent& event);
    void onCaretTimer(wxTimerEvent& event);

    // What a keystroke in the edited text may change on the canvas, noted
    // before it and compared after it.
    struct SEditedTextArea
    {
        // Every element's rectangle on the page, in tree order.
        std::vector<kem::core::recti> layoutRects;
        kem::core::recti contentBounds;
        // What the edited text and its handles cover, and how the text looks.
        kem::core::recti painted;
        std::unique_ptr<TextLook> look;
        // What other elements draw from the text (getAreaDrawnFromText).
        kem::core::recti drawnFromText;
        kem::s32 scrollX = 0;
        kem::s32 scrollY = 0;
        // False when no text was edited inline.
        bool noted = false;
    };
    SEditedTextArea noteEditedTextArea() const;
    // After an edit in the inline edited text: relayout, then a repaint of
    // the text's area and of what is drawn from it, before and after, when
    // nothing else on the page moved, else of the whole canvas.
    void repaintEditedText(const SEditedTextArea& before);
    // relayoutPage without marking the pixels drawn so far out of date.
    void layoutPage();

    void paintSelectionAids();
    void dropInvisibleFromSelection();
    void updateCursor(kem::s32 x, kem::s32 y);
    void updateToolTip();
    bool isDragging() const;
    // A page element of this canvas's page (the page itself counting).
    bool isOnThisPage(const WebHierarchicalElement* element) const;
    // The view's horizontal or vertical bar, shown or hidden; whether its
    // visibility changed.
    bool setBarShown(bool horizontal, bool shown);
    float contentScale() const;
    wxSize scaledClientSize() const;
    // The view width the page is laid out at, which picks its breakpoints:
    // the device width chosen for a responsive page, else the canvas's.
    kem::s32 layoutWidth() const;

    kem::RefPtr<Diagram> page;
    WebDocumentView* view = nullptr;
    kem::RefPtr<WebDocumentTextNode> textEditingElement;
    std::array<SResizeHandle, canvasgeometry::handleCount> handles;
    kem::core::position2di mouseDownPoint{-1, -1};
    kem::core::position2di currentPoint{-1, -1};
    bool mouseDown = false;
    // The handle being dragged; noHandle for none.
    kem::s32 activeHandle = canvasgeometry::noHandle;
    // Whether this canvas took the mouse capture itself.
    bool mouseCaptured = false;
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
