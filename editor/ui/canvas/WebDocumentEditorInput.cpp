// The canvas's mouse and keyboard: selecting by click and rubber band,
// inline text editing, handle drags with live feedback, table separator
// drags, the double click and the keys.

#include "core/text/UiTexts.h"
#include "elements/basic/WebDocumentImageNode.h"
#include "elements/menu/WebDocumentNodeMenu.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "model/page/Diagram.h"
#include "model/richtext/TextLook.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/tree/UndoManager.h"
#include "render/wx/WxText.h"
#include "ui/canvas/ElementPlacement.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/WebDocumentView.h"

#include <wx/filedlg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using kem::s32;
using kem::core::position2di;
using kem::core::recti;

namespace
{
// Menu ids of the main window's clipboard commands.
constexpr int cutCommand = 6023;
constexpr int copyCommand = 6024;
constexpr int pasteCommand = 6025;
constexpr int deleteCommand = 6026;
// The smallest side a handle drag leaves.
constexpr s32 minimumSide = 10;
// How far the mouse must move on both axes before a press becomes a
// rubber band; nearer the selected characters of an edited text, further.
constexpr s32 rubberBandStart = 3;
constexpr s32 rubberBandStartOnText = 11;

// The edit command a key stands for while a text is edited: 0 for keys that
// type nothing, -1 for keys that type their character.
s32 editCommandForKey(int key)
{
    static const struct
    {
        int key;
        s32 command;
    } table[] = {
        {WXK_LEFT, 1},         {WXK_RIGHT, 2},    {WXK_UP, 3},           {WXK_DOWN, 4},
        {WXK_DELETE, 5},       {WXK_BACK, 6},     {WXK_RETURN, 7},       {WXK_HOME, 8},
        {WXK_END, 9},          {WXK_CLEAR, 0},    {WXK_SHIFT, 0},        {WXK_ALT, 0},
        {WXK_CONTROL, 0},      {WXK_MENU, 0},     {WXK_PAUSE, 0},        {WXK_CAPITAL, 0},
        {WXK_SELECT, 0},       {WXK_PRINT, 0},    {WXK_EXECUTE, 0},      {WXK_SNAPSHOT, 0},
        {WXK_INSERT, 0},       {WXK_HELP, 0},     {WXK_NUMLOCK, 0},      {WXK_SCROLL, 0},
        {WXK_PAGEUP, 0},       {WXK_PAGEDOWN, 0}, {WXK_WINDOWS_LEFT, 0}, {WXK_WINDOWS_RIGHT, 0},
        {WXK_WINDOWS_MENU, 0}, {WXK_TAB, 0},      {WXK_F1, 0},           {WXK_F2, 0},
        {WXK_F3, 0},           {WXK_F4, 0},       {WXK_F5, 0},           {WXK_F6, 0},
        {WXK_F7, 0},           {WXK_F8, 0},       {WXK_F9, 0},           {WXK_F10, 0},
        {WXK_F11, 0},          {WXK_F12, 0},
    };
    // The keypad's keys are the same keys to the text.
    switch (key)
    {
    case WXK_NUMPAD_LEFT:
        key = WXK_LEFT;
        break;
    case WXK_NUMPAD_RIGHT:
        key = WXK_RIGHT;
        break;
    case WXK_NUMPAD_UP:
        key = WXK_UP;
        break;
    case WXK_NUMPAD_DOWN:
        key = WXK_DOWN;
        break;
    case WXK_NUMPAD_DELETE:
        key = WXK_DELETE;
        break;
    case WXK_NUMPAD_ENTER:
        key = WXK_RETURN;
        break;
    case WXK_NUMPAD_HOME:
        key = WXK_HOME;
        break;
    case WXK_NUMPAD_END:
        key = WXK_END;
        break;
    default:
        break;
    }
    for (const auto& row : table)
        if (row.key == key)
            return row.command;
    return -1;
}
bool isNudgeKey(int key)
{
    return key == WXK_LEFT || key == WXK_RIGHT || key == WXK_UP || key == WXK_DOWN;
}

// Keys the toolkit takes, when the canvas passes them on, to move the
// keyboard to another window (Tab along the panes, the arrows and paging keys
// between neighbouring windows): the canvas keeps them, or what is typed next
// would go to a window that shows nothing of it.
bool movesKeyboardAway(int key)
{
    switch (key)
    {
    case WXK_TAB:
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_HOME:
    case WXK_END:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_TAB:
    case WXK_NUMPAD_LEFT:
    case WXK_NUMPAD_RIGHT:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_DOWN:
    case WXK_NUMPAD_HOME:
    case WXK_NUMPAD_END:
    case WXK_NUMPAD_PAGEUP:
    case WXK_NUMPAD_PAGEDOWN:
        return true;
    default:
        return false;
    }
}
} // namespace

bool WebDocumentEditor::isTextMouseSelecting() const
{
    return textEditingElement && textEditingElement->isMouseSelecting();
}

void WebDocumentEditor::setTextEditingElement(WebDocumentTextNode* element)
{
    if (element == textEditingElement.get())
        return;
    if (element && !element->isOfType(ElementType::TextNode))
        element = nullptr;
    // A menu entry left as it was made goes again when its editing ends; a
    // top-level one whose sub-entries the user named stays with them.
    kem::RefPtr<WebDocumentTextNode> previous = std::move(textEditingElement);
    if (previous && previous->isOfType(ElementType::MenuEntry) &&
        static_cast<WebDocumentNodeMenuEntry*>(previous.get())->isStillDefaultText())
    {
        UndoManager* undo = UndoManager::get(true);
        if (!undo->isApplyingUndoRedo() && previous->getParent())
        {
            {
                UndoManager::ScopedUndoStep step(undo);
                previous->removeFromParent(undo);
            }
            relayoutPage();
            Refresh(false);
        }
    }
    else if (previous)
        previous->endTextEditing();
    textEditingElement = kem::RefPtr<WebDocumentTextNode>::share(element);
    if (textEditingElement)
        textEditingElement->endMouseSelection();
}

bool WebDocumentEditor::selectAt(s32 x, s32 y, bool secondaryClick, bool add)
{
    IEditorHost* host = getEditorHost();
    if (!page || !host)
        return false;
    WebDocumentNode* hit = page->findElementAt(x, y, nullptr, false, true, false, 0, -1);
    if (!hit)
        hit = page.get();
    WebHierarchicalElement* selectedBefore = host->getSelectedElement();

    if (add && selectedBefore)
    {
        if (!host->isInSelection(hit) && hit != selectedBefore)
        {
            // The page itself never joins the multi-selection.
            if (WebDocumentNode* current = getSelectedNodeOnPage(false, false, false))
                host->addToSelection(current);
            host->setSelectedElement(hit, false, true);
        }
        else
        {
            host->removeFromSelection(hit);
            host->setSelectedElement(host->getFirstInSelectionList(), false, true);
        }
        Refresh(false);
        return true;
    }

    WebDocumentTextNode* editedBefore = textEditingElement.get();
    const bool wasSelected = selectedBefore == hit;
    host->setSelectedElement(hit, true, true);
    WebHierarchicalElement* selected = host->getSelectedElement();
    if ((wasSelected || hit->editsTextOnClick()) && isOnThisPage(selected) && selected->isOfType(ElementType::TextNode))
        setTextEditingElement(static_cast<WebDocumentTextNode*>(selected));
    else
        setTextEditingElement(nullptr);
    updateHandles();

    const bool answered = secondaryClick ? hit->hitTestText(x, y) : hit->beginTextEditingAt(x, y);
    if (!answered)
    {
        Refresh(false);
        return true;
    }
    // A click that added a menu entry goes on in the new entry: selected,
    // its text selected whole, so that typing replaces "Edit text here".
    if (hit->isOfType(ElementType::Menu))
        if (WebDocumentNodeMenuEntry* added = static_cast<WebDocumentNodeMenu*>(hit)->getNewlyAddedEntry())
        {
            host->setSelectedElement(added, true, true);
            setTextEditingElement(added);
            added->selectAll();
            relayoutPage();
            updateHandles();
            Refresh(false);
            return true;
        }
    // A text whose editing starts with its first words still the ones it was
    // made with is selected whole, so that typing replaces them.
    if (hit == textEditingElement.get() && hit != editedBefore)
    {
        if (textEditingElement->readsInitialText() ||
            textEditingElement->getText() == kem::core::stringw(kem::texts::sInitialContainerText))
            textEditingElement->selectAll();
    }
    if (hit->isOfType(ElementType::Menu))
        relayoutPage();
    Refresh(false);
    return true;
}

void WebDocumentEditor::captureMouse()
{
    if (!HasCapture())
    {
        CaptureMouse();
        mouseCaptured = true;
    }
}

void WebDocumentEditor::releaseCapture()
{
    if (HasCapture())
        ReleaseMouse();
    mouseCaptured = false;
}

void WebDocumentEditor::onLeftDown(wxMouseEvent& event)
{
    if (!page)
        return;
    mouseDownPoint = currentPoint = windowToDoc(event.GetX(), event.GetY());
    mouseDown = true;
    // Also before an insertion: the tool was picked in another pane, which
    // kept the focus, and the keys that follow belong to the new element.
    SetFocus();
    IEditorHost* host = getEditorHost();
    const ElementTypeCode tool = host ? host->getCurrentToolType() : ElementType::Unknown;
    if (tool != ElementType::Unknown)
    {
        insertElementAt(tool, mouseDownPoint.X, mouseDownPoint.Y, !event.ControlDown());
        mouseDown = false;
        return;
    }
    captureMouse();

    const s32 x = mouseDownPoint.X;
    const s32 y = mouseDownPoint.Y;
    for (const SResizeHandle& handle : handles)
    {
        if (!handle.visible || !handle.rect.isPointInside({x, y}))
            continue;
        setTextEditingElement(nullptr);
        resetDragState();
        activeHandle = handle.index;
        if (WebDocumentNode* node = getSelectedNodeOnPage(false, true, false))
            dragRects.push_back(SDraggingRect(node));
        if (activeHandle == canvasgeometry::moveHandle && host)
        {
            const kem::core::array<WebHierarchicalElement*> list = host->getSelectionList();
            for (kem::u32 i = 0; i < list.size(); ++i)
                // Listed table cells (chosen for a merge) stay where their
                // table puts them.
                if (isOnThisPage(list[i]) && static_cast<WebDocumentNode*>(list[i])->isNotLayoutControlledByContainer())
                    dragRects.push_back(SDraggingRect(static_cast<WebDocumentNode*>(list[i])));
        }
        Refresh(false);
        return;
    }

    if (WebDocumentNode* node = getSelectedNodeOnPage(false, true, false))
    {
        WebDocumentNode::STableSeparatorHit separator;
        if (node->hitTestTableSeparator(x, y, separator) && separator.kind != 0)
        {
            separatorIsRow = separator.isRow;
            separatorIsColumn = separator.isColumn;
            separatorRect = separator.dragRange;
            separatorIndex = separator.separatorId;
            setTextEditingElement(nullptr);
            if (host)
                host->setSelectedElement(node, true, true);
            return;
        }
    }
    selectAt(x, y, false, event.ControlDown() || event.ShiftDown());
}

void WebDocumentEditor::onMotion(wxMouseEvent& event)
{
    currentPoint = windowToDoc(event.GetX(), event.GetY());
    updateCursor(currentPoint.X, currentPoint.Y);
    IEditorHost* host = getEditorHost();
    if (page && host && host->getCurrentToolType() != ElementType::Unknown)
    {
        const bool inFlow = WebDocumentNode::shouldInsertInTextFlow(host->getCurrentToolType(), page->isResponsive());
        showDropFeedback(currentPoint.X, currentPoint.Y, inFlow ? -5 : 0, inFlow);
    }
    else if (isTextMouseSelecting() && textEditingElement->extendSelectionTo(currentPoint.X, currentPoint.Y, mouseDown))
        Refresh(false);
    else if (activeHandle != canvasgeometry::noHandle)
    {
        updateDrag(event.ShiftDown());
        Refresh(false);
    }
    else if (separatorIsColumn || separatorIsRow)
        Refresh(false);
    else if (isRubberBandActive())
    {
        updateRubberBandSelection();
        Refresh(false);
    }
    updateToolTip();
    event.Skip();
}

void WebDocumentEditor::showDropFeedback(s32 x, s32 y, s32 tolerance, bool markInText)
{
    const recti oldHighlight = highlightRect;
    const recti oldMark = insertMarkRect;
    highlightRect.x2 = highlightRect.x1;
    highlightRect.y2 = highlightRect.y1;
    dropTarget = nullptr;
    WebDocumentNode* hit = page->findElementAt(x, y, nullptr, true, true, false, tolerance, -1);
    if (hit && hit != page.get())
    {
        highlightRect = hit->getLayoutRect();
        dropTarget = hit;
    }
    insertMarkRect = recti(0, 0, 0, 0);
    if (markInText && hit && hit->isOfType(ElementType::TextNode))
        insertMarkRect = static_cast<WebDocumentTextNode*>(hit)->getDropCaret(x, y, hit->getInnerSize().Width, nullptr,
                                                                              &insertMarkColour);
    if (!(oldHighlight == highlightRect) || !(oldMark == insertMarkRect))
        Refresh(false);
}

void WebDocumentEditor::updateDrag(bool keepAspect)
{
    if (activeHandle == canvasgeometry::noHandle || dragRects.empty())
        return;
    const s32 dx = currentPoint.X - mouseDownPoint.X;
    const s32 dy = currentPoint.Y - mouseDownPoint.Y;
    const bool corner = activeHandle <= 3;
    for (kem::u32 i = 0; i < dragRects.size(); ++i)
    {
        SDraggingRect& drag = dragRects[i];
        const recti& o = drag.original;
        recti& c = drag.current;
        if (keepAspect && corner && o.getWidth() != 0 && o.getHeight() != 0)
        {
            // The corner's x follows the mouse itself; the other axis keeps
            // the original proportions.
            const float ratio = static_cast<float>(o.getHeight()) / static_cast<float>(o.getWidth());
            const auto heightFor = [&] { return static_cast<float>(c.x2 - c.x1) * ratio; };
            switch (activeHandle)
            {
            case 0:
                c.x1 = currentPoint.X;
                if (c.x2 - c.x1 < minimumSide)
                    c.x2 = c.x1 + minimumSide;
                c.y1 = static_cast<s32>(static_cast<float>(c.y2) - heightFor());
                break;
            case 1:
                c.x2 = std::max(currentPoint.X, c.x1 + minimumSide);
                c.y1 = static_cast<s32>(static_cast<float>(c.y2) - heightFor());
                break;
            case 2:
                c.x1 = currentPoint.X;
                if (c.x2 - c.x1 < minimumSide)
                    c.x2 = c.x1 + minimumSide;
                c.y2 = static_cast<s32>(heightFor() + static_cast<float>(c.y1));
                break;
            default:
                c.x2 = std::max(currentPoint.X, c.x1 + minimumSide);
                c.y2 = static_cast<s32>(heightFor() + static_cast<float>(c.y1));
                break;
            }
            continue;
        }
        c = o;
        switch (activeHandle)
        {
        case 0:
            c.x1 = std::min(o.x1 + dx, c.x2 - minimumSide);
            c.y1 = std::min(o.y1 + dy, c.y2 - minimumSide);
            break;
        case 1:
            c.x2 = std::max(o.x2 + dx, c.x1 + minimumSide);
            c.y1 = std::min(o.y1 + dy, c.y2 - minimumSide);
            break;
        case 2:
            c.x1 = std::min(o.x1 + dx, c.x2 - minimumSide);
            c.y2 = std::max(o.y2 + dy, c.y1 + minimumSide);
            break;
        case 3:
            c.x2 = std::max(o.x2 + dx, c.x1 + minimumSide);
            c.y2 = std::max(o.y2 + dy, c.y1 + minimumSide);
            break;
        case 4:
            c.y1 = std::min(o.y1 + dy, c.y2 - minimumSide);
            break;
        case 5:
            c.y2 = std::max(o.y2 + dy, c.y1 + minimumSide);
            break;
        case 6:
            c.x1 = std::min(o.x1 + dx, c.x2 - minimumSide);
            break;
        case 7:
            c.x2 = std::max(o.x2 + dx, c.x1 + minimumSide);
            break;
        default:
            c = recti(o.x1 + dx, o.y1 + dy, o.x2 + dx, o.y2 + dy);
            break;
        }
    }

    highlightRect.x2 = highlightRect.x1;
    highlightRect.y2 = highlightRect.y1;
    dropTarget = nullptr;
    if (activeHandle == canvasgeometry::moveHandle)
    {
        WebDocumentNode* dragged = dragRects[0].element;
        const bool inFlow = dragged && dragged->isInTextFlow();
        WebDocumentNode* hit = page->findElementAt(dragRects[0].current.x1, dragRects[0].current.y1, dragged, true,
                                                   true, false, inFlow ? -5 : 0, -1);
        if (!hit)
            hit = page.get();
        if (dragged && hit != dragged && !dragged->isAncestorOf(hit, true))
        {
            if (inFlow)
            {
                if (hit->acceptsDraggedChild(dragged->getType()) && hit->isOfType(ElementType::TextNode))
                {
                    dropTarget = hit;
                    highlightRect = hit->getLayoutRect();
                    insertMarkRect = static_cast<WebDocumentTextNode*>(hit)->getDropCaret(
                        currentPoint.X, currentPoint.Y, dragRects[0].original.getWidth(), nullptr, &insertMarkColour);
                }
            }
            else if (!(hit == page.get() && dragged->getParent() == page.get()) &&
                     ElementPlacement(layoutWidth(), nullptr).mayChangeParent(*dragged))
            {
                dropTarget = hit;
                highlightRect = hit->getLayoutRect();
            }
            if (dragRects.size() == 1 && dropTarget && dropTarget == dragged->getParent())
            {
                highlightRect.x2 = highlightRect.x1;
                highlightRect.y2 = highlightRect.y1;
            }
        }
    }
    updateScrollbars(false);
}

bool WebDocumentEditor::isRubberBandActive() const
{
    if (!mouseDown || activeHandle != canvasgeometry::noHandle || separatorIsColumn || separatorIsRow)
        return false;
    const s32 dx = std::abs(currentPoint.X - mouseDownPoint.X);
    const s32 dy = std::abs(currentPoint.Y - mouseDownPoint.Y);
    if (dx < rubberBandStart || dy < rubberBandStart)
        return false;
    if (textEditingElement && !textEditingElement->hasNoLayoutBlocks())
    {
        if (textEditingElement->hasSelection())
            return false;
        if ((dx < rubberBandStartOnText || dy < rubberBandStartOnText) &&
            (textEditingElement->hitTestSelection(currentPoint.X, currentPoint.Y) ||
             textEditingElement->hitTestSelection(mouseDownPoint.X, mouseDownPoint.Y) ||
             textEditingElement->isMouseSelecting()))
            return false;
    }
    return true;
}

void WebDocumentEditor::updateRubberBandSelection()
{
    IEditorHost* host = getEditorHost();
    if (!page || !host)
        return;
    const recti band(std::min(mouseDownPoint.X, currentPoint.X), std::min(mouseDownPoint.Y, currentPoint.Y),
                     std::max(mouseDownPoint.X, currentPoint.X), std::max(mouseDownPoint.Y, currentPoint.Y));
    kem::core::array<WebDocumentNode*> hits;
    WebDocumentNode::collectElementsInRect(page.get(), band, hits, nullptr);

    // A container that encloses the band and everything it touches is not
    // what the user meant: its contents are.
    while (!hits.empty())
    {
        kem::u32 shallowest = 0;
        for (kem::u32 i = 1; i < hits.size(); ++i)
            if (hits[i]->getDepth() < hits[shallowest]->getDepth())
                shallowest = i;
        WebDocumentNode* outer = hits[shallowest];
        const recti r = outer->getLayoutRect();
        bool enclosesAll = r.isPointInside({band.x1, band.y1}) && r.isPointInside({band.x2, band.y2});
        for (kem::u32 i = 0; enclosesAll && i < hits.size(); ++i)
            if (i != shallowest && !outer->isAncestorOf(hits[i], true))
                enclosesAll = false;
        if (!enclosesAll)
            break;
        hits.erase(shallowest);
    }
    if (hits.empty())
        return;

    kem::u32 nearest = 0;
    s32 best = 100000000;
    for (kem::u32 i = 0; i < hits.size(); ++i)
    {
        const recti r = hits[i]->getLayoutRect();
        const double cx = (r.x1 + r.x2) / 2 - currentPoint.X;
        const double cy = (r.y1 + r.y2) / 2 - currentPoint.Y;
        const s32 distance = static_cast<s32>(std::sqrt(cx * cx + cy * cy));
        if (distance < best)
        {
            best = distance;
            nearest = i;
        }
    }
    if (hits[nearest] != getSelectedNodeOnPage(false, false, false))
        host->setSelectedElement(hits[nearest], true, true);
    host->clearSelectionList();
    for (kem::u32 i = 0; i < hits.size(); ++i)
        if (i != nearest)
            host->addToSelection(hits[i]);
}

void WebDocumentEditor::onLeftUp(wxMouseEvent& event)
{
    releaseCapture();
    if (!page)
        return;
    currentPoint = windowToDoc(event.GetX(), event.GetY());
    IEditorHost* host = getEditorHost();
    const ElementTypeCode tool = host ? host->getCurrentToolType() : ElementType::Unknown;
    // A press that inserted has disarmed the tool already; with Ctrl held it
    // stays armed, and the release of that same click inserts nothing more.
    if (tool != ElementType::Unknown)
    {
        if (mouseDown)
            insertElementAt(tool, currentPoint.X, currentPoint.Y, !event.ControlDown());
    }
    else if (activeHandle != canvasgeometry::noHandle)
    {
        // A busy program may get no motion event at the place the button
        // went up: the element lands there all the same.
        updateDrag(event.ShiftDown());
        commitDrag();
        if (host)
            host->updateViews(false, false, true, false);
    }
    else if (isRubberBandActive())
    {
        mouseDown = false;
        relayoutPage();
        Refresh(false);
    }
    else if (isTextMouseSelecting())
    {
        if (textEditingElement->endTextEditing())
        {
            relayoutPage();
            Refresh(false);
        }
    }
    else if (separatorIsColumn || separatorIsRow)
    {
        if (!(currentPoint == mouseDownPoint))
            if (WebDocumentNode* node = getSelectedNodeOnPage(false, true, false))
            {
                UndoManager* undo = UndoManager::get(true);
                UndoManager::ScopedUndoStep step(undo);
                // The separator stops short of its neighbours, as its line
                // did while dragging (in a range left empty by narrow
                // columns its start wins).
                const s32 x = std::max(separatorRect.x1, std::min(currentPoint.X, separatorRect.x2));
                const s32 y = std::max(separatorRect.y1, std::min(currentPoint.Y, separatorRect.y2));
                node->dragTableSeparator(x, y, separatorIndex, undo);
            }
        resetDragState();
        relayoutPage();
        Refresh(false);
    }
    mouseDown = false;
}

void WebDocumentEditor::onRightDown(wxMouseEvent&)
{
    captureMouse();
    // A right click puts an armed insertion tool away.
    if (IEditorHost* host = getEditorHost())
        host->setCurrentToolType(ElementType::Unknown);
}

void WebDocumentEditor::onMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    if (mouseCaptured)
    {
        mouseCaptured = false;
        dragBounds = recti(0, 0, 0, 0);
    }
}

void WebDocumentEditor::onLeftDoubleClick(wxMouseEvent& event)
{
    if (!page)
        return;
    const position2di point = windowToDoc(event.GetX(), event.GetY());
    selectAt(point.X, point.Y, true, false);
    if (textEditingElement)
    {
        if (textEditingElement->selectWordAt(point.X, point.Y))
        {
            relayoutPage();
            Refresh(false);
        }
        return;
    }
    if (editSelectedCode())
        return;
    WebDocumentNode* node = getSelectedNodeOnPage(false, false, false);
    if (!node || !node->isOfType(ElementType::Image))
        return;
    auto* image = dynamic_cast<WebDocumentImageNode*>(node);
    if (!image)
        return;
    wxFileDialog chooser(this, kem::render::toWx(kem::texts::sDocumentFileLoadDialogCaption), wxEmptyString,
                         kem::render::toWx(image->getImageName()),
                         kem::render::toWx(kem::texts::sImageFileLoadDialogExtensions), wxFD_OPEN);
    if (chooser.ShowModal() != wxID_OK)
        return;
    {
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        image->setImageNameWithUndo(kem::render::fromWx(chooser.GetPath()), undo);
    }
    if (IEditorHost* host = getEditorHost())
        host->updateViews(false, false, true, false);
}

void WebDocumentEditor::sendMainCommand(int id)
{
    if (wxWindow* top = wxGetTopLevelParent(this))
    {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(this);
        top->GetEventHandler()->ProcessEvent(command);
    }
}

bool WebDocumentEditor::nudgeSelection(s32 dx, s32 dy)
{
    IEditorHost* host = getEditorHost();
    WebDocumentNode* selected = getSelectedNodeOnPage(false, true, false);
    if (!host || !selected || selected->isInTextFlow() || selected->isFillType())
        return false;
    kem::core::array<WebDocumentNode*> moved;
    const kem::core::array<WebHierarchicalElement*> list = host->getSelectionList();
    for (kem::u32 i = 0; i < list.size(); ++i)
        if (isOnThisPage(list[i]) && list[i] != selected)
            moved.push_back(static_cast<WebDocumentNode*>(list[i]));
    moved.push_back(selected);
    {
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        const ElementPlacement placement(layoutWidth(), undo);
        for (kem::u32 i = 0; i < moved.size(); ++i)
        {
            // An element inside another moved one moves with it.
            bool insideAnother = false;
            for (kem::u32 j = 0; j < moved.size(); ++j)
                insideAnother |= j != i && moved[i]->hasAncestor(moved[j]);
            if (insideAnother)
                continue;
            placement.nudge(*moved[i], dx, dy);
        }
    }
    host->updateViews(false, false, true, false);
    return true;
}

void WebDocumentEditor::onChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // A key with Alt is a menu's mnemonic: kept here, the toolkit would never
    // offer it to the menu bar, and the page (a text itself, edited whenever
    // it is selected) would type its letter. The arrows name no menu: with
    // Alt they nudge the selection or move the caret as with any other
    // modifier.
    if (!page || (event.AltDown() && !isNudgeKey(key)))
    {
        event.Skip();
        return;
    }
    const bool ctrl = event.ControlDown();
    const bool shift = event.ShiftDown();
    if (key == WXK_INSERT && shift && !ctrl)
        return sendMainCommand(pasteCommand);
    if (key == WXK_INSERT && ctrl && !shift)
        return sendMainCommand(copyCommand);
    if (key == WXK_DELETE && shift)
        return sendMainCommand(cutCommand);
    if ((key == WXK_PAGEUP || key == WXK_PAGEDOWN) && shift)
    {
        // Menu entries move within their menu; nothing else does.
        if (!moveSelectedMenuEntry(key == WXK_PAGEDOWN))
            event.Skip();
        return;
    }

    if (textEditingElement)
    {
        if (event.GetUnicodeKey() == 27)
        {
            setTextEditingElement(nullptr);
            Refresh(false);
            return;
        }
        // Tab in a table cell goes on to the next cell, as text editors do;
        // skipped, it would take the keyboard off the canvas, and what is
        // typed next would be lost.
        if (key == WXK_TAB && !ctrl && textEditingElement->isOfType(ElementType::TableCell))
        {
            editNeighbourCell(!shift);
            return;
        }
        UndoManager* undo = UndoManager::get(true);
        const s32 command = editCommandForKey(key);
        const SEditedTextArea before = noteEditedTextArea();
        bool changed = false;
        if (command > 0)
            changed = textEditingElement->handleEditKey(command, ctrl, shift, undo);
        else if (command < 0)
        {
            // A character beyond the 16-bit plane is typed as its UTF-16
            // surrogate pair.
            const auto code = static_cast<char32_t>(event.GetUnicodeKey());
            if (code > 0xffff)
            {
                changed = textEditingElement->typeCharacter(static_cast<char16_t>(0xd800 + ((code - 0x10000) >> 10)),
                                                            ctrl, undo);
                changed |= textEditingElement->typeCharacter(static_cast<char16_t>(0xdc00 + ((code - 0x10000) & 0x3ff)),
                                                             ctrl, undo);
            }
            else
                changed = textEditingElement->typeCharacter(static_cast<char16_t>(code), ctrl, undo);
        }
        // Keys that edit nothing (the function keys, ...) travel on; Tab and
        // the moving keys type nothing and leave the keyboard with the text.
        if (changed)
            repaintEditedText(before);
        else if (!movesKeyboardAway(key))
            event.Skip();
        return;
    }

    switch (key)
    {
    case WXK_BACK:
        sendMainCommand(deleteCommand);
        return;
    case WXK_LEFT:
        if (nudgeSelection(-1, 0))
            return;
        break;
    case WXK_RIGHT:
        if (nudgeSelection(1, 0))
            return;
        break;
    case WXK_UP:
        if (nudgeSelection(0, -1))
            return;
        break;
    case WXK_DOWN:
        if (nudgeSelection(0, 1))
            return;
        break;
    default:
        break;
    }
    // An arrow that moves nothing keeps the keyboard on the canvas too.
    if (!isNudgeKey(key))
        event.Skip();
}
