// Painting and the scroll bars of the canvas.

#include "model/element/SDrawOptions.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "render/ScopedRenderTarget.h"
#include "render/WebRenderer.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/widgets/NonFocusingScrollbar.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/WebDocumentView.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>

using kem::s32;
using kem::core::recti;
using kem::render::getGlobalRenderer;
using kem::render::ScopedRenderTarget;
using kem::render::WebRenderer;

namespace
{
constexpr kem::u32 white = 0xffffffff;
constexpr kem::u32 black = 0xff000000;
// Paint modes of the renderer: the editor's view, with element outlines.
constexpr s32 editorMode = 8;
// Passed to the render target instead of editorMode while the host is showing object outlines.
constexpr s32 outlineMode = 9;

// Shared by the corner markers of a multi-selection and by resize handles without a bitmap, so
// both look alike.
void fillMarker(WebRenderer* renderer, const recti& rect)
{
    renderer->fillRect(rect, white, 1, black, false, false);
}

} // namespace

// Brings the off-screen pixels up to date, then copies them to the window. Only the stale part is
// redrawn through paintTo; a paint that finds nothing stale is just the copy.
void WebDocumentEditor::onPaint(wxPaintEvent&)
{
    // Created before the early returns, because wxWidgets requires a paint handler to construct a
    // paint DC even when it draws nothing.
    wxAutoBufferedPaintDC dc(this);
    if (!view)
        return;
    if (relayoutPending)
        relayoutPage();
    // Pixels moved by a scroll are the pixels the page gives there only
    // while a window pixel is a document pixel.
    const float scale = contentScale();
    // The scroll position is in document units and the buffer works in window pixels, so it is
    // multiplied by the scale: 100 at scale 1.5 becomes 150.
    pixels.follow(GetClientSize(), {static_cast<s32>(static_cast<float>(getScrollX()) * scale),
                                    static_cast<s32>(static_cast<float>(getScrollY()) * scale)});
    // At other scales the product is cut to a whole pixel, for example 101 * 1.5 = 151.5 becomes
    // 151, so moved pixels may not match a fresh drawing and everything is drawn again.
    if (scale != 1.0f)
        pixels.invalidate();
    wxBitmap& shown = pixels.getPixels();
    if (!shown.IsOk())
        return;
    if (const wxRect stale = pixels.getStaleArea(); !stale.IsEmpty())
    {
        // The inner block ends this DC before the bitmap is drawn to the window: a bitmap should
        // not be used elsewhere while it is selected into a memory DC.
        wxMemoryDC memory(shown);
        paintTo(memory, stale);
        pixels.markDrawn();
    }
    // The toolkit takes only the update region to the screen.
    dc.DrawBitmap(shown, 0, 0);
}

// Marks the buffered pixels stale as well as asking the toolkit for a paint. Calling the base
// class alone would make onPaint copy the old pixels again, so a change of content has to come
// through here.
void WebDocumentEditor::Refresh(bool eraseBackground, const wxRect* rect)
{
    pixels.invalidate(rect);
    wxPanel::Refresh(eraseBackground, rect);
}

// Goes past this class's own Refresh on purpose: the buffer stays valid, and onPaint hands it the
// new scroll position so that pixels already drawn can be reused.
void WebDocumentEditor::showScrolled()
{
    wxPanel::Refresh(false);
}

// Draws the given window area of the page into the DC: first the layers in the order of the page's
// list, then the selection aids. The render target has to live until both are done, since all
// drawing goes through the renderer attached to it.
void WebDocumentEditor::paintTo(wxDC& dc, const wxRect& area)
{
    if (relayoutPending)
        relayoutPage();
    WebRenderer* renderer = getGlobalRenderer();
    if (!renderer || !page)
        return;
    const wxSize client = GetClientSize();
    IEditorHost* host = getEditorHost();
    const bool outlines = host && host->isShowingObjectOutlines();
    ScopedRenderTarget target(renderer, &dc, 1.0f, contentScale(), client.x, client.y, getScrollX(), getScrollY(),
                              textEditingElement.get(), host ? host->getSelectedElement() : nullptr,
                              outlines ? outlineMode : editorMode);
    if (!target.isAttached())
        return;
    // Window pixels are the target's.
    renderer->limitToArea(recti(area.x, area.y, area.x + area.width, area.y + area.height));
    const kem::core::array<s32>& layers = page->getDrawLayers();
    for (kem::u32 i = 0; i < static_cast<kem::u32>(page->getDrawLayerCount()); ++i)
    {
        SDrawOptions options;
        options.layer = layers[i];
        // Each pass draws one layer alone. With the lower ones included, they would be painted
        // again over what earlier passes have drawn.
        options.includeLowerLayers = false;
        options.showWhitespaceMarks = host && host->isShowingInvisibleCharacters();
        page->draw(renderer, options);
    }
    // Comes last so that the aids lie on top of the page, and inside the target's lifetime because
    // they use the same renderer.
    paintSelectionAids();
}

// Expects an attached render target and a renderer that is not null; paintTo has checked both.
// Later drawing covers earlier drawing, so the order of the blocks is the stacking order.
void WebDocumentEditor::paintSelectionAids()
{
    WebRenderer* renderer = getGlobalRenderer();
    IEditorHost* host = getEditorHost();
    const bool dragging = activeHandle != canvasgeometry::noHandle;

    // The mark counts as unset as soon as either end is at (0, 0). A line from (0, 0) to (0, 40)
    // is therefore not drawn, while one from (0, 10) to (0, 40) is.
    const bool insertMarkShown = !(insertMarkRect.x1 == 0 && insertMarkRect.y1 == 0) &&
                                 !(insertMarkRect.x2 == 0 && insertMarkRect.y2 == 0);
    // The insert mark wins over the highlight; a highlight of zero width means there is none.
    if (insertMarkShown)
        renderer->drawLine(insertMarkRect.x1, insertMarkRect.y1, insertMarkRect.x2, insertMarkRect.y2,
                           insertMarkColour, 2, false, false);
    else if (highlightRect.x1 != highlightRect.x2)
        renderer->drawRectOutline(highlightRect, highlightColour, 2, false, false);

    // Gives the reference below an object that lasts to the end of the method when there is no
    // host.
    const kem::core::array<WebHierarchicalElement*> empty;
    const kem::core::array<WebHierarchicalElement*>& list = host ? host->getSelectionList() : empty;
    for (kem::u32 i = 0; i < list.size(); ++i)
    {
        if (!isOnThisPage(list[i]))
            continue;
        const recti r = static_cast<WebDocumentNode*>(list[i])->getLayoutRect();
        renderer->drawRectOutline(r, selectionOutlineColour, 1, true, false);
        if (dragging)
            continue;
        // The markers are 7 units square and sit 2 units outside the corners, leaving the outline
        // free. For a rectangle starting at (100, 50), the first one spans (91, 41) to (98, 48).
        fillMarker(renderer, {r.x1 - 9, r.y1 - 9, r.x1 - 2, r.y1 - 2});
        fillMarker(renderer, {r.x2 + 2, r.y1 - 9, r.x2 + 9, r.y1 - 2});
        fillMarker(renderer, {r.x1 - 9, r.y2 + 2, r.x1 - 2, r.y2 + 9});
        fillMarker(renderer, {r.x2 + 2, r.y2 + 2, r.x2 + 9, r.y2 + 9});
    }

    WebHierarchicalElement* selected = host ? host->getSelectedElement() : nullptr;
    if (isOnThisPage(selected) && selected != page.get())
    {
        // An empty multi-selection means that the selected element stands alone, which each node
        // takes into account when asked about its handles.
        const bool single = list.empty();
        auto* node = static_cast<WebDocumentNode*>(selected);
        if (node->drawsResizeHandles(single))
            renderer->drawRectOutline(node->getLayoutRect(), selectionOutlineColour, 1, true, false);
        // Walks from the node up to the page, which is left out, and stops at the first ancestor
        // that is not a document node. The first round is the node itself, so its outline is drawn
        // again in the drag colour. The host needs no check, as the selected element came from it.
        if (!host->isShowingObjectOutlines())
            for (WebHierarchicalElement* element = node;
                 element && element != page.get() && element->isOfType(ElementType::DocumentNode);
                 element = element->getParent())
            {
                auto* outlined = static_cast<WebDocumentNode*>(element);
                if (outlined->drawsResizeHandles(single))
                    renderer->drawRectOutline(outlined->getLayoutRect(), dragOutlineColour, 1, true, false);
            }
    }

    // Handles are hidden during a drag; the rectangles being dragged are drawn instead.
    if (!dragging)
        for (const SResizeHandle& handle : handles)
        {
            if (!handle.visible)
                continue;
            if (handle.drawnAsBitmap)
                renderer->drawBitmap(handle.rect.x1, handle.rect.y1, &handle.bitmap, true);
            else
                fillMarker(renderer, handle.rect);
        }

    for (kem::u32 i = 0; i < dragRects.size(); ++i)
        renderer->drawRectOutline(dragRects[i].current, dragOutlineColour, 1, false, false);

    if (isRubberBandActive())
    {
        // Starts as a point and grows to the mouse, so the corners stay ordered whichever way the
        // user drags: from (80, 60) to (30, 90) gives (30, 60) to (80, 90).
        recti band(mouseDownPoint.X, mouseDownPoint.Y, mouseDownPoint.X, mouseDownPoint.Y);
        band.addInternalPoint(currentPoint.X, currentPoint.Y);
        renderer->drawRectOutline(band, dragOutlineColour, 1, false, false);
    }

    if (separatorIsColumn)
    {
        // Keeps the line inside the range of the separator: with a range of 100 to 300, a mouse at
        // 340 draws it at 300.
        const s32 x = std::max(separatorRect.x1, std::min(currentPoint.X, separatorRect.x2));
        renderer->drawLine(x, separatorRect.y1, x, separatorRect.y2, dragOutlineColour, 1, false, false);
    }
    else if (separatorIsRow)
    {
        const s32 y = std::max(separatorRect.y1, std::min(currentPoint.Y, separatorRect.y2));
        renderer->drawLine(separatorRect.x1, y, separatorRect.x2, y, dragOutlineColour, 1, false, false);
    }
}

// Compares both the stored flag and the window's real state, and returns true if either differed,
// which tells updateScrollbars to lay the view out. The flag is also what that method uses to work
// out the available room.
bool WebDocumentEditor::setBarShown(bool horizontal, bool shown)
{
    bool& flag = horizontal ? hBarShown : vBarShown;
    wxWindow* bar = horizontal ? static_cast<wxWindow*>(view->getHorizontalScrollBar())
                               : static_cast<wxWindow*>(view->getVerticalScrollBar());
    const bool changed = flag != shown || bar->IsShown() != shown;
    flag = shown;
    if (changed)
        bar->Show(shown);
    return changed;
}

// Returns true only if the scroll position changed, and leaves the repaint to the caller. A call
// from inside a running update returns false and does nothing.
bool WebDocumentEditor::updateScrollbars(bool autoScroll)
{
    if (!page || !view || updatingScrollbars)
        return false;
    wxScrollBar* hBar = view->getHorizontalScrollBar();
    wxScrollBar* vBar = view->getVerticalScrollBar();
    if (!hBar || !vBar)
        return false;
    // Showing a bar lays the view out, which resizes the canvas; that must
    // not decide the bars again from inside.
    updatingScrollbars = true;
    // Clears the flag however the method is left; if it stayed set, every later update would
    // return at once.
    struct SGuard
    {
        bool& flag;
        ~SGuard() { flag = false; }
    } guard{updatingScrollbars};

    const float scale = contentScale();
    const auto toDoc = [scale](int pixels) { return static_cast<s32>(static_cast<float>(pixels) / scale); };
    // The room the canvas would have with neither bar, and what each bar
    // takes of it.
    const wxSize client = GetClientSize();
    const s32 verticalBarWidth = vBar->GetBestSize().x;
    const s32 horizontalBarHeight = hBar->GetBestSize().y + WebDocumentView::border;
    // Adding back a shown bar makes the decision independent of the present bars: a canvas of 783
    // beside a bar of 17 counts as 800, the same as without the bar.
    const s32 roomWidth = client.x + (vBarShown ? verticalBarWidth : 0);
    const s32 roomHeight = client.y + (hBarShown ? horizontalBarHeight : 0);

    recti extent = page->getContentBounds();
    s32 scrollX = hBar->GetThumbPosition();
    s32 scrollY = vBar->GetThumbPosition();
    const s32 oldScrollX = scrollX;
    const s32 oldScrollY = scrollY;
    const bool handleDrag = activeHandle != canvasgeometry::noHandle;
    if (handleDrag && !dragRects.empty())
    {
        recti dragged = dragRects[0].current;
        for (kem::u32 i = 1; i < dragRects.size(); ++i)
            dragged.addInternalRect(dragRects[i].current);
        dragged.x1 = std::max(dragged.x1, 0);
        dragged.y1 = std::max(dragged.y1, 0);
        dragged.x2 = std::max(dragged.x2, 0);
        dragged.y2 = std::max(dragged.y2, 0);
        // Zero size means no bounds have been collected yet. After that they only grow here, so
        // the scroll range does not shrink under the mouse when the dragged rectangles move back.
        if (dragBounds.getWidth() == 0 && dragBounds.getHeight() == 0)
            dragBounds = dragged;
        else
            dragBounds.addInternalRect(dragged);
        extent.addInternalRect(dragBounds);
    }

    const canvasgeometry::SScrollBarNeeds needs =
        canvasgeometry::decideScrollBars(toDoc(roomWidth), toDoc(roomHeight), toDoc(verticalBarWidth),
                                         toDoc(horizontalBarHeight), extent.getWidth(), extent.getHeight());
    const s32 visibleWidth = toDoc(roomWidth - (needs.vertical ? verticalBarWidth : 0));
    const s32 visibleHeight = toDoc(roomHeight - (needs.horizontal ? horizontalBarHeight : 0));

    const bool following = autoScroll && (isRubberBandActive() || handleDrag || isTextMouseSelecting());
    // The view follows the mouse only while a rubber band, handle drag or text selection is under
    // way.
    if (following)
    {
        scrollX = canvasgeometry::autoScrollStep(scrollX, currentPoint.X, visibleWidth);
        scrollY = canvasgeometry::autoScrollStep(scrollY, currentPoint.Y, visibleHeight);
    }

    bool visibilityChanged = false;
    if (needs.horizontal)
    {
        // A page that became narrower leaves no empty strip at the right.
        scrollX = std::clamp(scrollX, 0, std::max(0, extent.getWidth() - visibleWidth));
        visibilityChanged |= setBarShown(true, true);
        hBar->SetScrollbar(scrollX, visibleWidth, extent.getWidth(), visibleWidth);
    }
    else
    {
        visibilityChanged |= setBarShown(true, false);
        hBar->SetScrollbar(0, 0, 0, 0);
        scrollX = 0;
    }
    if (needs.vertical)
    {
        // The inner max keeps the upper limit from going below 0, which std::clamp does not allow.
        // With a height of 1000 and 600 visible, the position can reach 400.
        scrollY = std::clamp(scrollY, 0, std::max(0, extent.getHeight() - visibleHeight));
        visibilityChanged |= setBarShown(false, true);
        vBar->SetScrollbar(scrollY, visibleHeight, extent.getHeight(), visibleHeight);
    }
    else
    {
        visibilityChanged |= setBarShown(false, false);
        // An unneeded bar gets an empty range and the position returns to 0, which the final
        // comparison reports as a scroll if it was elsewhere.
        vBar->SetScrollbar(0, 0, 0, 0);
        scrollY = 0;
    }
    if (wxWindow* corner = view->getScrollCorner())
    {
        const bool cornerShown = needs.horizontal && needs.vertical;
        if (corner->IsShown() != cornerShown)
        {
            corner->Show(cornerShown);
            visibilityChanged = true;
        }
    }
    if (visibilityChanged)
    {
        view->Layout();
        view->Layout();
    }
    return scrollX != oldScrollX || scrollY != oldScrollY;
}
