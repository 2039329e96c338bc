/*
 * Runs the page canvas: it converts between window and document pixels, lays the page out, keeps
 * handles and selection in step with the layout, and handles cursor, tool tip and scrolling.
 * refreshView either lays out at once or sets relayoutPending; layoutPage then drops hidden
 * elements from the selection, places the handles and updates the scroll bars, in that order.
 * After a text edit, repaintEditedText compares snapshots from before and after the layout to
 * repaint only a small area. The scroll position is read from the view's scroll bars and the
 * selection from the editor host, and the code copes with either being absent.
 */
#include "ui/canvas/WebDocumentEditor.h"

#include "elements/basic/WebDocumentImageNode.h"
#include "model/page/Diagram.h"
#include "model/richtext/TextLook.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/tree/UndoManager.h"
#include "render/ScopedRenderTarget.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"
#include "render/wx/WxText.h"
#include "ui/canvas/CanvasToolTip.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/palette/TableCommandIds.h"
#include "ui/shell/NamedBitmaps.h"
#include "ui/widgets/NonFocusingScrollbar.h"
#include "ui/view/WebDocumentView.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/tooltip.h>

using kem::s32;
using kem::core::position2di;
using kem::core::recti;
using kem::render::getGlobalRenderer;
using kem::render::ScopedRenderTarget;

// Both timers send their events to this window, so their ids alone decide which handler a tick
// reaches.
wxBEGIN_EVENT_TABLE(WebDocumentEditor, wxPanel)
    EVT_PAINT(WebDocumentEditor::onPaint)
    EVT_SIZE(WebDocumentEditor::onSize)
    EVT_MOTION(WebDocumentEditor::onMotion)
    EVT_LEFT_DOWN(WebDocumentEditor::onLeftDown)
    EVT_RIGHT_DOWN(WebDocumentEditor::onRightDown)
    EVT_LEFT_UP(WebDocumentEditor::onLeftUp)
    EVT_RIGHT_UP(WebDocumentEditor::onRightUp)
    EVT_MOUSEWHEEL(WebDocumentEditor::onMouseWheel)
    EVT_LEFT_DCLICK(WebDocumentEditor::onLeftDoubleClick)
    EVT_MOUSE_CAPTURE_LOST(WebDocumentEditor::onMouseCaptureLost)
    EVT_CHAR(WebDocumentEditor::onChar)
    EVT_MENU(6051, WebDocumentEditor::onCanvasCommand)
    EVT_MENU(6052, WebDocumentEditor::onCanvasCommand)
    EVT_MENU(6053, WebDocumentEditor::onCanvasCommand)
    EVT_MENU(6054, WebDocumentEditor::onCanvasCommand)
    EVT_MENU(6055, WebDocumentEditor::onCanvasCommand)
    EVT_MENU(6056, WebDocumentEditor::onCanvasCommand)
    EVT_MENU(6087, WebDocumentEditor::onCanvasCommand)
    EVT_MENU(6088, WebDocumentEditor::onCanvasCommand)
    EVT_MENU(6089, WebDocumentEditor::onCanvasCommand)
    EVT_MENU(6090, WebDocumentEditor::onCanvasCommand)
    EVT_MENU(6113, WebDocumentEditor::onCanvasCommand)
    EVT_MENU(6091, WebDocumentEditor::onCanvasCommand)
    EVT_MENU_RANGE(tablecmd::first, tablecmd::last, WebDocumentEditor::onTableEditCommand)
    EVT_TIMER(WebDocumentEditor::autoScrollTimerId, WebDocumentEditor::onAutoScrollTimer)
    EVT_TIMER(WebDocumentEditor::caretTimerId, WebDocumentEditor::onCaretTimer)
wxEND_EVENT_TABLE()

namespace
{
// Relayouts started from inside a relayout (an element's layout asking for
// the view's width, a bar shown mid-way) may nest once; deeper calls would
// only repeat the work.
int relayoutNesting = 0;
// The count is shared by all canvases: an outer layout may start one inner one, and a third call
// returns without laying out.
constexpr int maxRelayoutNesting = 2;

wxStockCursor stockCursor(canvasgeometry::ECanvasCursor cursor)
{
    using canvasgeometry::ECanvasCursor;
    // There is no default case, so a compiler can point out a cursor added to the enum but not
    // here.
    switch (cursor)
    {
    case ECanvasCursor::Hand: return wxCURSOR_HAND;
    case ECanvasCursor::IBeam: return wxCURSOR_IBEAM;
    case ECanvasCursor::SizeNS: return wxCURSOR_SIZENS;
    case ECanvasCursor::SizeWE: return wxCURSOR_SIZEWE;
    case ECanvasCursor::SizeNWSE: return wxCURSOR_SIZENWSE;
    case ECanvasCursor::SizeNESW: return wxCURSOR_SIZENESW;
    case ECanvasCursor::Sizing: return wxCURSOR_SIZING;
    case ECanvasCursor::Arrow: break;
    }
    return wxCURSOR_ARROW;
}

} // namespace

WebDocumentEditor::SDraggingRect::SDraggingRect(WebDocumentNode* element) : element(element)
{
    // The element's own extent: a child cut by its container is resized
    // from its whole size, not the part that shows.
    if (element)
        current = original = element->getUnclippedLayoutRect();
}

WebDocumentEditor::WebDocumentEditor(wxWindow* parentWindow, Diagram* shownPage, WebDocumentView* ownerView,
                                     wxWindowID id)
    : wxPanel(parentWindow, id, wxDefaultPosition, wxDefaultSize, wxBORDER_STATIC | wxWANTS_CHARS, "panel"),
      page(kem::RefPtr<Diagram>::share(shownPage)), view(ownerView), caretTimer(this, caretTimerId),
      autoScrollTimer(this, autoScrollTimerId), textCursor(wxCURSOR_IBEAM)
{
    // wxWidgets then leaves the background unerased before a paint event, which avoids flicker but
    // obliges the paint handler to cover the whole area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // At 100 % scaling FromDIP(16) is 16 and at 125 % it is 20, both using the small bitmap; at
    // 150 % it is 24 and the large one is taken.
    const bool large = FromDIP(16) > 20;
    for (s32 i = 0; i < canvasgeometry::handleCount; ++i)
    {
        SResizeHandle& handle = handles[static_cast<size_t>(i)];
        handle.index = i;
        handle.cursor = wxCursor(stockCursor(canvasgeometry::handleCursor(i)));
    }
    SResizeHandle& move = handles[canvasgeometry::moveHandle];
    move.drawnAsBitmap = true;
    move.bitmap = getNamedBitmap(large ? "marker_move32" : "marker_move", 0);
    // Both timers run for the canvas's whole life; their handlers return early when no text is
    // edited or nothing is dragged.
    caretTimer.Start(500);
    autoScrollTimer.Start(150);
    // The window takes ownership of the drop target, so the destructor does not delete it.
    SetDropTarget(new DocEditorFileDropTarget(this));
}

WebDocumentEditor::~WebDocumentEditor()
{
    // The timers stop first so that no tick finds the members below already released. The edited
    // element's reference is let go before the page's.
    caretTimer.Stop();
    autoScrollTimer.Stop();
    textEditingElement.reset();
    page.reset();
    delete contextMenu;
}

float WebDocumentEditor::contentScale() const
{
    // GTK 3 gives window coordinates in logical pixels and scales the
    // drawing itself on a high-resolution screen: a window pixel is a
    // document pixel at every content scale.
    return 1.0f;
}

wxSize WebDocumentEditor::scaledClientSize() const
{
    const wxSize size = GetClientSize();
    const float scale = contentScale();
    return {static_cast<int>(static_cast<float>(size.x) / scale), static_cast<int>(static_cast<float>(size.y) / scale)};
}

s32 WebDocumentEditor::layoutWidth() const
{
    // A responsive page is laid out at the preview width however wide the window is; any other
    // page, or a canvas without a view, takes the window's width.
    return page && page->isResponsive() && view ? view->getPreviewWidth() : scaledClientSize().x;
}

position2di WebDocumentEditor::windowToDoc(s32 x, s32 y) const
{
    // The scroll offset is already in document pixels, so it is added after the scaling. With an
    // offset of 300, window x 50 is document x 350, and docToWindow subtracts the 300 first to get
    // back to 50.
    const float scale = contentScale();
    return {static_cast<s32>(static_cast<float>(x) / scale) + getScrollX(),
            static_cast<s32>(static_cast<float>(y) / scale) + getScrollY()};
}

void WebDocumentEditor::docToWindow(s32& x, s32& y) const
{
    const float scale = contentScale();
    x = static_cast<s32>(static_cast<float>(x - getScrollX()) * scale);
    y = static_cast<s32>(static_cast<float>(y - getScrollY()) * scale);
}

s32 WebDocumentEditor::getScrollX() const
{
    // The thumb position is the offset itself in document pixels; without a view or a bar the page
    // counts as unscrolled.
    return view && view->getHorizontalScrollBar() ? view->getHorizontalScrollBar()->GetThumbPosition() : 0;
}

s32 WebDocumentEditor::getScrollY() const
{
    return view && view->getVerticalScrollBar() ? view->getVerticalScrollBar()->GetThumbPosition() : 0;
}

void WebDocumentEditor::refreshView(bool keepLayout, bool deferLayout)
{
    // With keepLayout set, deferLayout has no effect and the canvas is only repainted.
    if (!keepLayout)
    {
        if (deferLayout)
            relayoutPending = true;
        else
            relayoutPage();
    }
    Refresh(false);
}

void WebDocumentEditor::syncWithSelection()
{
    if (!page)
        return;
    updateHandles();
    IEditorHost* host = getEditorHost();
    WebHierarchicalElement* selected = host ? host->getSelectedElement() : nullptr;
    // isOnThisPage comes first because it makes the cast valid. The branch below ends editing only
    // if the selection is something other than the edited text, so a text already being edited
    // stays so even when a click alone would not start it.
    if (isOnThisPage(selected) && static_cast<WebDocumentNode*>(selected)->editsTextOnClick() &&
        selected->isOfType(ElementType::TextNode))
        setTextEditingElement(static_cast<WebDocumentTextNode*>(selected));
    else if (selected != textEditingElement.get())
        setTextEditingElement(nullptr);
    Refresh(false);
}

void WebDocumentEditor::relayoutPage()
{
    // Whatever was drawn may have moved.
    pixels.invalidate();
    layoutPage();
}

namespace
{
// The rectangles of the elements below element, in tree order, except
// skipped's own.
void collectLayoutRects(const WebHierarchicalElement& element, const WebHierarchicalElement* skipped,
                        std::vector<recti>& rects)
{
    // A child that is not a document node is left out together with everything below it. The
    // skipped element loses only its own rectangle; its descendants are still collected, so a
    // change among them is noticed.
    for (const WebHierarchicalElement* child : element.getChildren())
        if (child->isOfType(ElementType::DocumentNode))
        {
            if (child != skipped)
                rects.push_back(static_cast<const WebDocumentNode*>(child)->getLayoutRect());
            collectLayoutRects(*child, skipped, rects);
        }
}
} // namespace

WebDocumentEditor::SEditedTextArea WebDocumentEditor::noteEditedTextArea() const
{
    // Returned with noted still false when no text is edited, which makes repaintEditedText
    // repaint everything instead of reading an empty look.
    SEditedTextArea area;
    if (!page || !textEditingElement)
        return area;
    // Only a first guess from the page's direct children; the list grows when deeper levels add
    // more.
    area.layoutRects.reserve(page->getChildren().size());
    collectLayoutRects(*page, textEditingElement.get(), area.layoutRects);
    area.contentBounds = page->getContentBounds();
    area.painted = textEditingElement->getPaintedRect();
    area.look = std::make_unique<TextLook>(*textEditingElement);
    area.drawnFromText = textEditingElement->getAreaDrawnFromText();
    // The handles lie outside the element and move when it grows, so their old and new places
    // belong to the area to repaint.
    for (const SResizeHandle& handle : handles)
        if (handle.visible)
            area.painted.addInternalRect(handle.rect);
    area.scrollX = getScrollX();
    area.scrollY = getScrollY();
    area.noted = true;
    return area;
}

// The caller must take before with noteEditedTextArea ahead of changing the text, since the layout
// done here replaces the old rectangles. The second snapshot is taken after that layout, when
// handles and scroll bars have also been updated.
void WebDocumentEditor::repaintEditedText(const SEditedTextArea& before)
{
    layoutPage();
    const SEditedTextArea after = noteEditedTextArea();
    // The edited text's own rectangle may change; any other, the page's
    // extent or the scroll position changing means more than the text moved.
    const bool onlyTheTextChanged = before.noted && after.noted &&
                                    before.layoutRects == after.layoutRects &&
                                    before.contentBounds == after.contentBounds && before.scrollX == after.scrollX &&
                                    before.scrollY == after.scrollY;
    // The rectangles are compared as lists in tree order, so an element added, removed or moved
    // leads here as well. Passing this test also means both snapshots were noted, which the use of
    // before.look and after.look below relies on.
    if (!onlyTheTextChanged)
    {
        pixels.invalidate();
        Refresh(false);
        return;
    }
    const auto isEmpty = [](const recti& area) { return area.getWidth() <= 0 || area.getHeight() <= 0; };
    recti changed;
    // When the two looks yield no narrower area, everything the text and its handles covered
    // before or cover now is repainted.
    if (!before.look->findChangedArea(*after.look, changed))
    {
        changed = before.painted;
        changed.addInternalRect(after.painted);
    }
    // What other elements draw from the text (a menu entry's pane) may
    // open, grow or shrink while no element's rectangle moves.
    for (const recti* drawn : {&before.drawnFromText, &after.drawnFromText})
    {
        // An empty rectangle must not be joined: one at 0, 0 would stretch the area to the page's
        // top-left corner.
        if (isEmpty(*drawn))
            continue;
        if (isEmpty(changed))
            changed = *drawn;
        else
            changed.addInternalRect(*drawn);
    }
    if (isEmpty(changed))
        return;
    s32 x1 = changed.x1;
    s32 y1 = changed.y1;
    s32 x2 = changed.x2;
    s32 y2 = changed.y2;
    docToWindow(x1, y1);
    docToWindow(x2, y2);
    // Built from two points, a wxRect includes both corners, which matches the inclusive document
    // rectangles: 10 to 19 gives a width of 10.
    const wxRect area(wxPoint(x1, y1), wxPoint(x2, y2));
    Refresh(false, &area);
}

void WebDocumentEditor::layoutPage()
{
    // Cleared before the early returns, so a call that cannot lay out also uses up the pending
    // request.
    relayoutPending = false;
    if (!page || relayoutNesting >= maxRelayoutNesting)
        return;
    const wxSize size = scaledClientSize();
    if (size.x <= 0 && size.y <= 0)
        return;
    // Counting in a constructor and destructor lowers the count again on each way out, including
    // the return inside the block below.
    struct SNesting
    {
        SNesting() { ++relayoutNesting; }
        ~SNesting() { --relayoutNesting; }
    } nesting;
    const s32 width = layoutWidth();
    IEditorHost* host = getEditorHost();
    {
        // The block ends the render target, and then the device context it draws on, before the
        // later steps run; updating the scroll bars may start a nested layout that sets up a
        // target of its own.
        wxClientDC dc(this);
        ScopedRenderTarget target(getGlobalRenderer(), &dc, 1.0f, contentScale(), width, size.y, getScrollX(),
                                  getScrollY(), textEditingElement.get(),
                                  host ? host->getSelectedElement() : nullptr, 0);
        if (!target.isAttached())
            return;
        page->relayout(getGlobalRenderer(), true);
    }
    // The order matters: the handles follow the selection, so hidden elements must leave it first.
    dropInvisibleFromSelection();
    updateHandles();
    updateScrollbars(false);
}

void WebDocumentEditor::dropInvisibleFromSelection()
{
    IEditorHost* host = getEditorHost();
    if (!host)
        return;
    bool changed = false;
    bool selectionCleared = false;
    // An element laid out by its container is judged by the container's visibility, because
    // useContainer is set here.
    if (WebDocumentNode* selected = getSelectedNodeOnPage(false, true, false); selected && !selected->isVisible())
    {
        // Text editing ends before the selection is cleared, so no hidden text stays in editing.
        setTextEditingElement(nullptr);
        host->setSelectedElement(nullptr, false, false);
        selectionCleared = changed = true;
    }
    // The list changes under the loop, so it is walked from a copy.
    const kem::core::array<WebHierarchicalElement*> list = host->getSelectionList();
    WebHierarchicalElement* lastVisible = nullptr;
    for (kem::u32 i = 0; i < list.size(); ++i)
    {
        WebHierarchicalElement* element = list[i];
        // Elements of other pages stay in the list untouched; this layout says nothing about their
        // visibility, and the cast below needs the check.
        if (!isOnThisPage(element))
            continue;
        if (static_cast<WebDocumentNode*>(element)->isVisible())
            lastVisible = element;
        else
        {
            host->removeFromSelection(element);
            changed = true;
        }
    }
    // The panes that show the selection are told, once.
    if (selectionCleared && lastVisible)
        host->setSelectedElement(lastVisible, false, true);
    else if (changed)
        host->notifySelectionChanged();
}

bool WebDocumentEditor::isOnThisPage(const WebHierarchicalElement* element) const
{
    // Also answers for null and for a canvas without a page. The type check is what lets callers
    // cast the element to WebDocumentNode after a true result.
    return element && page && element->isOfType(ElementType::DocumentNode) && element->getPage(true) == page.get();
}

WebDocumentNode* WebDocumentEditor::getSelectedNodeOnPage(bool allowPage, bool useContainer, bool keepMenuEntry) const
{
    IEditorHost* host = getEditorHost();
    WebHierarchicalElement* selected = host ? host->getSelectedElement() : nullptr;
    if (!page || !isOnThisPage(selected))
        return nullptr;
    if (selected == page.get() && !allowPage)
        return nullptr;
    auto* node = static_cast<WebDocumentNode*>(selected);
    // With useContainer, an element placed by its container stands for that container, since
    // moving or sizing it alone would have no lasting effect. keepMenuEntry exempts menu entries,
    // and a missing container leaves the element itself.
    if (useContainer && node->isLayoutControlledByContainer() &&
        !(keepMenuEntry && node->isOfType(ElementType::MenuEntry)))
        if (WebDocumentNode* container = node->getLayoutContainer())
            return container;
    return node;
}

bool WebDocumentEditor::canReorderSelection() const
{
    // An element laid out by its container is judged by the container's siblings, as it is the
    // container that would change places.
    const WebDocumentNode* node = getSelectedNodeOnPage(true, true, false);
    return node && node->getParent() && node->getParent()->getChildren().size() > 1;
}

bool WebDocumentEditor::isTableCellSelected() const
{
    // The container is not wanted here: with useContainer set, a cell could be replaced by what
    // lays it out and the test would fail.
    const WebDocumentNode* node = getSelectedNodeOnPage(false, false, false);
    return node && node->isOfType(ElementType::TableCell);
}

bool WebDocumentEditor::deleteInTextEditing()
{
    if (!textEditingElement)
        return false;
    // The layout is renewed only if the key changed something, but the result is true in either
    // case: while text is edited, the delete command belongs to the text and not to the selected
    // element.
    if (textEditingElement->handleEditKey(WebDocumentTextNode::EK_DELETE, false, false, UndoManager::get(true)))
        refreshView(false, false);
    return true;
}

void WebDocumentEditor::updateHandles()
{
    const WebDocumentNode* node = getSelectedNodeOnPage(false, true, false);
    if (!node)
    {
        for (SResizeHandle& handle : handles)
            handle.visible = false;
        return;
    }
    const wxBitmap& moveBitmap = handles[canvasgeometry::moveHandle].bitmap;
    // Without a usable bitmap the move handle still gets a box of 16 x 16, so it can be placed and
    // hit.
    const kem::core::dimension2di moveSize =
        moveBitmap.IsOk() ? kem::core::dimension2di{moveBitmap.GetWidth(), moveBitmap.GetHeight()}
                          : kem::core::dimension2di{16, 16};
    const canvasgeometry::HandleBoxes boxes =
        canvasgeometry::placeHandles(node->getLayoutRect(), canvasgeometry::hasMoveHandle(node->getPositionType()),
                                     moveSize, page->getContentBounds());
    // What the layout places or sizes by itself (a mind map's nested node) gets
    // no handle that would set it only to be overridden.
    IEditorHost* host = getEditorHost();
    // The argument tells the element whether it is selected alone, that is, whether the list of
    // further selected elements is empty.
    const bool resizable = node->drawsResizeHandles(!host || host->getSelectionList().empty());
    const bool movable = node->canBeMovedFreely();
    for (size_t i = 0; i < handles.size(); ++i)
    {
        handles[i].rect = boxes[i].rect;
        // A handle needs both the geometry's consent and the element's. The top handle hidden by
        // placeHandles stays hidden even if the element is resizable, while the rectangle is
        // copied in any case.
        handles[i].visible = boxes[i].visible && (i == canvasgeometry::moveHandle ? movable : resizable);
    }
}

void WebDocumentEditor::resetDragState()
{
    dragRects.clear();
    highlightRect = recti(0, 0, 0, 0);
    insertMarkRect = recti(0, 0, 0, 0);
    dragBounds = recti(0, 0, 0, 0);
    // Idle is noHandle here, not the -1 that handleAt returns; isDragging compares with exactly
    // this value, so another one would look like a running drag.
    activeHandle = canvasgeometry::noHandle;
    dropTarget = nullptr;
    separatorIsColumn = separatorIsRow = false;
}

bool WebDocumentEditor::isDragging() const
{
    return activeHandle != canvasgeometry::noHandle || isRubberBandActive() || isTextMouseSelecting() ||
           separatorIsColumn || separatorIsRow;
}

void WebDocumentEditor::onSize(wxSizeEvent& event)
{
    // The layout is only marked as due, because resizing a window sends many size events in a row.
    // Skip lets the panel's own size handling run too.
    relayoutPending = true;
    Refresh(false);
    event.Skip();
}

void WebDocumentEditor::updateCursor(s32 x, s32 y)
{
    canvasgeometry::SCursorSituation situation;
    IEditorHost* host = getEditorHost();
    situation.toolArmed = host && host->getCurrentToolType() != ElementType::Unknown;
    situation.dragging = isDragging();
    // chooseCursor settles an armed tool or a drag before it looks at anything else, so the
    // searches through the page are spared in those cases.
    if (!situation.toolArmed && !situation.dragging && page)
    {
        canvasgeometry::HandleBoxes boxes;
        for (size_t i = 0; i < handles.size(); ++i)
            boxes[i] = {handles[i].rect, handles[i].visible};
        situation.handle = canvasgeometry::handleAt(boxes, x, y);
        WebDocumentNode* hit = page->findElementAt(x, y, nullptr, false, true, false, 0, -1);
        // Empty space counts as the page itself, so hit is never null from here on.
        if (!hit)
            hit = page.get();
        const WebDocumentNode* selectedNode = getSelectedNodeOnPage(false, true, false);
        WebDocumentNode* table = nullptr;
        if (hit->isOfType(ElementType::Table))
            table = hit;
        else if (hit->isOfType(ElementType::TableCell))
            table = static_cast<WebDocumentNode*>(hit->findAncestorOfType(ElementType::Table));
        WebDocumentNode::STableSeparatorHit separator;
        // Separators count only if the element under the mouse or its table is the selected one.
        // When the hit test fails, tableSeparator keeps its -1 and the text test below can still
        // decide the cursor.
        if (table && (hit == selectedNode || selectedNode == table) && table->hitTestTableSeparator(x, y, separator))
            situation.tableSeparator = separator.kind;
        WebHierarchicalElement* selected = host ? host->getSelectedElement() : nullptr;
        // A text shows the text cursor if it is selected already, or if the selected element edits
        // text on click, so that a click here carries editing over to this text.
        situation.editableText = hit->isOfType(ElementType::TextNode) &&
                                 (hit == selected || (isOnThisPage(selected) &&
                                                      static_cast<WebDocumentNode*>(selected)->editsTextOnClick()));
    }
    bool keep = false;
    const canvasgeometry::ECanvasCursor cursor = canvasgeometry::chooseCursor(situation, keep);
    if (keep)
        return;
    // The condition repeats chooseCursor's order of precedence, so the handle's ready-made cursor
    // is used exactly where its answer came from the handle.
    if (situation.handle >= 0 && !situation.toolArmed && !situation.dragging)
        SetCursor(handles[static_cast<size_t>(situation.handle)].cursor);
    else if (cursor == canvasgeometry::ECanvasCursor::IBeam)
        SetCursor(textCursor);
    else
        SetCursor(wxCursor(stockCursor(cursor)));
}

void WebDocumentEditor::updateToolTip()
{
    kem::core::stringw text;
    // With a button down or the mouse captured, the text stays empty, which takes away a tip
    // already showing.
    if (!HasCapture() && !mouseDown && page)
    {
        WebDocumentNode* hit = page->findElementAt(currentPoint.X, currentPoint.Y, nullptr, false, true, false, 0, -1);
        if (hit && hit != page.get())
            text = canvasToolTipText(hit, currentPoint.X, currentPoint.Y);
    }
    // Setting the same text on each mouse move would restart the tip's delay, and it might not
    // appear at all.
    if (text == toolTipText)
        return;
    toolTipText = text;
    if (toolTipText.empty())
        UnsetToolTip();
    else
        SetToolTip(kem::render::toWx(toolTipText));
    // After UnsetToolTip there is no tip, hence the check.
    if (wxToolTip* tip = GetToolTip())
        tip->SetDelay(900);
}

void WebDocumentEditor::onMouseWheel(wxMouseEvent& event)
{
    if (!view)
        return;
    const bool horizontal = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
    wxScrollBar* bar = horizontal ? static_cast<wxScrollBar*>(view->getHorizontalScrollBar())
                                  : static_cast<wxScrollBar*>(view->getVerticalScrollBar());
    if (!bar)
        return;
    // The toolkit counts a turn to the right as positive, and a turn away
    // from the user (upwards) as positive too.
    s32 pixels = (horizontal ? horizontalWheel : verticalWheel).add(event.GetWheelRotation(), event.GetWheelDelta());
    // add turns a positive rotation into a negative distance, which suits upwards but not
    // rightwards: a full notch to the right gives -60 and must raise the offset by 60.
    if (horizontal)
        pixels = -pixels;
    // Less than a pixel has gathered; the rest waits in the axis's own accumulator for the next
    // event.
    if (pixels == 0)
        return;
    // With a range of 1000 and a thumb of 600 the furthest offset is 400, so 390 plus 60 stops at
    // 400. A page that fits gives 0, not a negative limit that std::clamp could not take.
    const s32 maximum = std::max(0, bar->GetRange() - bar->GetThumbSize());
    const s32 position = std::clamp(bar->GetThumbPosition() + pixels, 0, maximum);
    // At either end there is nothing new to show, so the repaint is spared.
    if (position == bar->GetThumbPosition())
        return;
    bar->SetThumbPosition(position);
    showScrolled();
}

void WebDocumentEditor::scrollTo(s32 x, s32 y)
{
    if (!view)
        return;
    for (wxScrollBar* bar : {static_cast<wxScrollBar*>(view->getHorizontalScrollBar()),
                             static_cast<wxScrollBar*>(view->getVerticalScrollBar())})
        if (bar)
        {
            // One loop serves both axes, so comparing the pointer tells which coordinate belongs
            // to the bar.
            const s32 target = bar == view->getHorizontalScrollBar() ? x : y;
            bar->SetThumbPosition(std::clamp(target, 0, std::max(0, bar->GetRange() - bar->GetThumbSize())));
        }
    showScrolled();
}

void WebDocumentEditor::onAutoScrollTimer(wxTimerEvent&)
{
    // A resting mouse sends no motion events, so the timer keeps a drag scrolling. Dragging a
    // table separator counts as a drag but is left out here.
    if (!isDragging() || separatorIsColumn || separatorIsRow)
        return;
    if (updateScrollbars(true))
        Refresh(false);
}

void WebDocumentEditor::onCaretTimer(wxTimerEvent&)
{
    IEditorHost* host = getEditorHost();
    // No caret needs blinking while no text is edited or the main window is inactive, so nothing
    // is repainted.
    if (!textEditingElement || !host || !host->isMainWindowActive())
        return;
    recti caret;
    textEditingElement->getCaretRect(caret);
    // One pixel more on each side, so a caret from 100 to 101 refreshes 99 to 102. Only this strip
    // is repainted on each tick, not the whole canvas.
    s32 x1 = caret.x1 - 1;
    s32 y1 = caret.y1 - 1;
    s32 x2 = caret.x2 + 1;
    s32 y2 = caret.y2 + 1;
    docToWindow(x1, y1);
    docToWindow(x2, y2);
    RefreshRect(wxRect(wxPoint(x1, y1), wxPoint(x2, y2)), false);
}
