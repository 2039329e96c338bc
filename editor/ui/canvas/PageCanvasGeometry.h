#pragma once

#include "core/kemGeometry.h"
#include "core/kemTypes.h"

#include <array>

// The canvas's arithmetic, apart from the window so that it can be checked
// case by case: where the handles go, how far auto-scroll and the wheel move,
// when the scroll bars show, which cursor the mouse gets. Document pixels
// throughout, rectangles inclusive.
namespace canvasgeometry
{
inline constexpr kem::s32 handleCount = 9;
inline constexpr kem::s32 moveHandle = 8;
// activeHandle while no handle is dragged.
inline constexpr kem::s32 noHandle = 9;

struct SHandleBox
{
    kem::core::recti rect;
    bool visible = false;
};
using HandleBoxes = std::array<SHandleBox, handleCount>;

// The move handle appears for free, centred-horizontally,
// centred-vertically and in-text-flow placement only.
bool hasMoveHandle(kem::s32 positionType);

// The eight resize handles around layout and, with withMoveHandle, the move
// handle of moveBitmapSize above its top-left corner; every box kept inside
// the page's content bounds; the top handle hidden when the move handle
// touches it.
HandleBoxes placeHandles(const kem::core::recti& layout, bool withMoveHandle, kem::core::dimension2di moveBitmapSize,
                         const kem::core::recti& contentBounds);

// The index of the first visible handle whose box holds (x, y), borders
// included; -1 for none.
kem::s32 handleAt(const HandleBoxes& handles, kem::s32 x, kem::s32 y);

// The scroll offset along one axis after one auto-scroll step towards target
// (a document coordinate), with visible document pixels on screen: at most
// 100 pixels a step, never below 0.
kem::s32 autoScrollStep(kem::s32 scroll, kem::s32 target, kem::s32 visible);

// Which scroll bars a page of extent needs in an area of width x height with
// no bar shown, each bar taking its thickness from the other direction: a
// vertical bar narrows the page's room, so it may call for the horizontal one
// and the other way round. The two are decided together so that showing one
// never makes the next layout hide it again.
struct SScrollBarNeeds
{
    bool horizontal = false;
    bool vertical = false;
};
SScrollBarNeeds decideScrollBars(kem::s32 width, kem::s32 height, kem::s32 verticalBarWidth,
                                 kem::s32 horizontalBarHeight, kem::s32 extentWidth, kem::s32 extentHeight);

// The wheel: a notch (one wheel delta) scrolls 60 pixels; finer devices send
// parts of a notch, which are gathered until they make whole steps of a
// pixel, so a touchpad scrolls as far per notch as a mouse.
class WheelScroll
{
public:
    static constexpr kem::s32 pixelsPerNotch = 60;
    // The pixels to scroll for this event: positive rotation (away from the
    // user) scrolls towards the top or left, so the result is negative.
    kem::s32 add(kem::s32 rotation, kem::s32 wheelDelta);
    void reset() { remainder = 0; }

private:
    // Rotation units times pixelsPerNotch not yet scrolled.
    kem::s64 remainder = 0;
};

// The cursors the canvas shows.
enum class ECanvasCursor
{
    Arrow,
    Hand,
    IBeam,
    SizeNS,
    SizeWE,
    SizeNWSE,
    SizeNESW,
    Sizing,
};

// What a handle shows when the mouse is over it.
ECanvasCursor handleCursor(kem::s32 handle);

struct SCursorSituation
{
    bool toolArmed = false;
    // A handle drag, the rubber band, a text selection by mouse or a table
    // separator drag.
    bool dragging = false;
    // The visible handle under the mouse, -1 for none.
    kem::s32 handle = -1;
    // The table separator under the mouse when the table (or its cell) is
    // the one selected: 0 none, 1 row, 2 column, others change nothing; -1
    // when no selected table is under the mouse.
    kem::s32 tableSeparator = -1;
    // A rich text element under the mouse that a click would edit.
    bool editableText = false;
};

// The cursor for a situation; with keep set the cursor shown is left as is.
ECanvasCursor chooseCursor(const SCursorSituation& situation, bool& keep);
} // namespace canvasgeometry
