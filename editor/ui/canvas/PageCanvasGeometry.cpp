/*
 * Works out, from plain numbers, where the canvas's handles sit and which one is hit, how far to
 * scroll, which bars are needed and which cursor fits. The position of a box in HandleBoxes ties
 * the functions together: placeHandles fills it, handleAt returns it and handleCursor looks it up,
 * so a new order in one must be made in the others too. Nothing is kept between calls except the
 * part of a pixel that WheelScroll carries over.
 */
#include "ui/canvas/PageCanvasGeometry.h"

#include <algorithm>

using kem::s32;
using kem::s64;
using kem::core::dimension2di;
using kem::core::recti;

namespace canvasgeometry
{
namespace
{
// The handles' gap from the element and their size.
constexpr s32 gap = 2;
constexpr s32 side = 7;
// With a gap of 2 and a side of 7 this is 9: left of an element at x1 = 100 the handle spans 91 to
// 98.
constexpr s32 reach = gap + side;

// Keeps box inside the page: off the top-left edge first, then back from
// the right and bottom edges.
void keepInside(recti& box, const recti& bounds)
{
    if (box.x1 < 0)
    {
        // x2 moves before x1 is overwritten, since the shift is read from x1: -9 to -2 becomes 0
        // to 7.
        box.x2 -= box.x1;
        box.x1 = 0;
    }
    if (box.y1 < 0)
    {
        box.y2 -= box.y1;
        box.y1 = 0;
    }
    if (box.x2 >= bounds.x2)
    {
        // The right edge has the last word: a box 0 to 7 in bounds ending at 5 becomes -2 to 5.
        box.x1 -= box.x2 - bounds.x2;
        box.x2 = bounds.x2;
    }
    if (box.y2 >= bounds.y2)
    {
        box.y1 -= box.y2 - bounds.y2;
        box.y2 = bounds.y2;
    }
}

bool touches(const recti& a, const recti& b)
{
    // Borders are inclusive, so two boxes sharing just one edge or corner pixel already touch.
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}
} // namespace

bool hasMoveHandle(s32 positionType)
{
    return positionType == 0 || positionType == 1 || positionType == 2 || positionType == 9;
}

HandleBoxes placeHandles(const recti& layout, bool withMoveHandle, dimension2di moveBitmapSize, const recti& bounds)
{
    const s32 x1 = layout.x1;
    const s32 y1 = layout.y1;
    const s32 x2 = layout.x2;
    const s32 y2 = layout.y2;
    // For an element narrower than a handle the offset turns negative, which keeps the handle
    // centred: (3 - 7) / 2 = -2.
    const s32 cx = x1 + (layout.getWidth() - side) / 2;
    const s32 cy = y1 + (layout.getHeight() - side) / 2;
    HandleBoxes boxes;
    // Corners first (top left, top right, bottom left, bottom right), then the middles of the top,
    // bottom, left and right edges.
    const recti rects[8] = {
        {x1 - reach, y1 - reach, x1 - gap, y1 - gap}, {x2 + gap, y1 - reach, x2 + reach, y1 - gap},
        {x1 - reach, y2 + gap, x1 - gap, y2 + reach}, {x2 + gap, y2 + gap, x2 + reach, y2 + reach},
        {cx, y1 - reach, cx + side, y1 - gap},        {cx, y2 + gap, cx + side, y2 + reach},
        {x1 - reach, cy, x1 - gap, cy + side},        {x2 + gap, cy, x2 + reach, cy + side},
    };
    for (size_t i = 0; i < 8; ++i)
        boxes[i] = {rects[i], true};
    if (withMoveHandle)
        boxes[moveHandle] = {{x1, y1 - gap - moveBitmapSize.Height, x1 + moveBitmapSize.Width, y1 - gap}, true};
    for (SHandleBox& box : boxes)
        if (box.visible)
            keepInside(box.rect, bounds);
    // Tested after keepInside, which may have pushed the boxes together. For x1 = 100 and a width
    // of 20 the top handle spans 106 to 113 and a 16 pixel move handle 100 to 116, so the top one
    // goes.
    if (boxes[moveHandle].visible && touches(boxes[moveHandle].rect, boxes[4].rect))
        boxes[4].visible = false;
    return boxes;
}

s32 handleAt(const HandleBoxes& handles, s32 x, s32 y)
{
    for (size_t i = 0; i < handles.size(); ++i)
        if (handles[i].visible && handles[i].rect.isPointInside({x, y}))
            return static_cast<s32>(i);
    return -1;
}

s32 autoScrollStep(s32 scroll, s32 target, s32 visible)
{
    constexpr s32 margin = 10;
    constexpr s32 inside = 100;
    constexpr s32 maxStep = 100;
    // Backwards, scroll 200 and target 150 give a step of 60, leaving the target 10 pixels inside
    // the edge. Forwards, scroll 0, 600 visible and target 550 give a step of 50, leaving it 100
    // pixels inside.
    if (target - scroll - margin < 0)
        scroll -= std::min(scroll - target + margin, maxStep);
    else if (scroll + visible < target + inside)
        scroll += std::min(target - scroll - visible + inside, maxStep);
    return std::max(scroll, 0);
}

SScrollBarNeeds decideScrollBars(s32 width, s32 height, s32 verticalBarWidth, s32 horizontalBarHeight,
                                 s32 extentWidth, s32 extentHeight)
{
    // Bars only take room, so the needs only grow from one look to the
    // next: at most three looks settle them.
    SScrollBarNeeds needs;
    // With 800 x 600, bars of 15 and an extent of 790 x 700, the first look asks for the vertical
    // bar, the second finds 786 < 790 and adds the horizontal one, and the third changes nothing.
    for (;;)
    {
        SScrollBarNeeds next;
        // The horizontal bar tolerates a pixel of rounding.
        next.horizontal = width - (needs.vertical ? verticalBarWidth : 0) + 1 < extentWidth;
        next.vertical = height - (needs.horizontal ? horizontalBarHeight : 0) < extentHeight;
        if (next.horizontal == needs.horizontal && next.vertical == needs.vertical)
            return needs;
        needs = next;
    }
}

s32 WheelScroll::add(s32 rotation, s32 wheelDelta)
{
    // Keeps the division below away from zero and from a negative delta that would turn the
    // direction round.
    if (wheelDelta <= 0)
        wheelDelta = 120;
    remainder += static_cast<s64>(rotation) * pixelsPerNotch;
    // Division rounds towards zero and the rest keeps its sign. With a delta of 120, a rotation of
    // 1 leaves 60 and scrolls nothing; the next 1 makes 120 and scrolls one pixel.
    const s64 pixels = remainder / wheelDelta;
    remainder -= pixels * wheelDelta;
    return static_cast<s32>(-pixels);
}

ECanvasCursor handleCursor(s32 handle)
{
    static constexpr ECanvasCursor cursors[handleCount] = {
        ECanvasCursor::SizeNWSE, ECanvasCursor::SizeNESW, ECanvasCursor::SizeNESW,
        ECanvasCursor::SizeNWSE, ECanvasCursor::SizeNS,   ECanvasCursor::SizeNS,
        ECanvasCursor::SizeWE,   ECanvasCursor::SizeWE,   ECanvasCursor::Sizing,
    };
    // Covers both "none" values, the -1 of handleAt and noHandle, before they can index the table.
    if (handle < 0 || handle >= handleCount)
        return ECanvasCursor::Arrow;
    return cursors[handle];
}

ECanvasCursor chooseCursor(const SCursorSituation& situation, bool& keep)
{
    keep = false;
    if (situation.toolArmed)
        return ECanvasCursor::Hand;
    if (situation.dragging)
        return ECanvasCursor::Arrow;
    if (situation.handle >= 0)
        return handleCursor(situation.handle);
    if (situation.tableSeparator >= 0)
    {
        // Any value from 0 up ends the choice here, so over a selected table the text cursor below
        // is not reached.
        switch (situation.tableSeparator)
        {
        case 0: return ECanvasCursor::Arrow;
        case 1: return ECanvasCursor::SizeNS;
        case 2: return ECanvasCursor::SizeWE;
        // The Arrow returned here is only a filler; the caller must look at keep first.
        default: keep = true; return ECanvasCursor::Arrow;
        }
    }
    if (situation.editableText)
        return ECanvasCursor::IBeam;
    return ECanvasCursor::Arrow;
}
} // namespace canvasgeometry
