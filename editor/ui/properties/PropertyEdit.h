#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/kemTypes.h"

#include <functional>

namespace kem::io
{
class IAttributes;
} // namespace kem::io

class WebHierarchicalElement;

// The element whose attributes a property window shows for the selected
// element: a page element whose properties belong to its container (a menu
// entry) gives that container. Null for null.
WebHierarchicalElement* propertyTargetFor(WebHierarchicalElement* selected);

// The element's property-grid attribute set (with its advanced attributes
// when `advanced`), holding one reference for the caller.
kem::RefPtr<kem::io::IAttributes> takePropertySnapshot(WebHierarchicalElement& element, bool advanced);

// The element's whole state (the set undo records keep), holding one
// reference for the caller.
kem::RefPtr<kem::io::IAttributes> takeFullState(WebHierarchicalElement& element);

// Whether two attribute sets hold the same names, types and values in the
// same order.
bool sameAttributes(const kem::io::IAttributes& a, const kem::io::IAttributes& b);

// One edit made in a property window: an edited property-grid set written
// into its element, and the edited attribute into the other selected elements
// that have it.
struct SPropertyEdit
{
    WebHierarchicalElement* target = nullptr;
    kem::io::IAttributes* attributes = nullptr;
    // The edited attribute's position in `attributes`; -1 writes the target
    // alone.
    kem::s32 index = -1;
    bool fromFileDialog = false;
    // Folds the step into the previous one when it changed the same
    // attribute of the same elements within a second (colour popups).
    bool mergeRepeated = false;
    bool advanced = false;
    // With it the edit is one undo step; without, nothing is recorded.
    bool recordUndo = true;
    // The other selected elements (the target is skipped); null for none.
    const kem::core::array<WebHierarchicalElement*>* others = nullptr;
    // Called after the target took the set, before the others.
    std::function<void()> afterTarget;
};

// Writes the edit. With recordUndo every element whose state changed gets one
// record (its whole state before and after) in one step; an element left as it
// was gets none, so an edit that changed nothing leaves no step. False, writing
// nothing, without target or set, or while an undo or redo is being applied.
bool applyPropertyEdit(const SPropertyEdit& edit);
