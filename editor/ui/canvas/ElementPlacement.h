#pragma once

#include "core/kemGeometry.h"
#include "core/kemTypes.h"

class UndoManager;
class WebDocumentNode;

// Every change the canvas makes to where a page element stands, how large it
// is and which container holds it (a handle drag, a drop into a container, a
// nudge with the keys, a size restored), as the page is shown at one view
// width. Where a breakpoint override places or sizes the element at that
// width, the override takes the change, and the element keeps its parent and
// the values that wider views show; elsewhere its own values take it. Each
// change is recorded with the undo manager given (null: none).
class ElementPlacement
{
public:
    ElementPlacement(kem::s32 viewWidth, UndoManager* undo) : viewWidth(viewWidth), undo(undo) {}

    // The stored position of the canvas point (x, y) for a child of parent:
    // relative to the corner the layout places children from, inside the
    // parent's border and padding.
    static kem::core::position2di positionIn(const WebDocumentNode& parent, kem::s32 x, kem::s32 y);

    // Whether a drop may put element into another container: not while a
    // Position override places it, as its own position (what wider views
    // show) would then be measured from the new container.
    bool mayChangeParent(const WebDocumentNode& element) const;
    // One unit of what is stored per step on each axis that moves.
    void nudge(WebDocumentNode& element, kem::s32 dx, kem::s32 dy) const;
    // element dropped so that its canvas rectangle is rect: into target when
    // one is given and the element may change its parent (target is told),
    // sized to rect unless keepSize.
    void place(WebDocumentNode& element, const kem::core::recti& rect, WebDocumentNode* target, bool keepSize) const;
    void resize(WebDocumentNode& element, kem::s32 width, kem::s32 height) const;

private:
    kem::s32 viewWidth;
    UndoManager* undo;
};
