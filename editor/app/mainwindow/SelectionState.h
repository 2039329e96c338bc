#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"

class WebHierarchicalElement;

// The main window's selection: the selected element and the elements
// selected in addition to it (the multi-selection, in the order they were
// added). Each entry holds one counted reference, so an element taken out of
// the project stays alive while it is selected.
class SelectionState
{
public:
    SelectionState();
    ~SelectionState();
    SelectionState(const SelectionState&) = delete;
    SelectionState& operator=(const SelectionState&) = delete;

    // Not counted for the caller; null when nothing is selected.
    WebHierarchicalElement* getSelected() const { return selected.get(); }
    // Makes element (or nothing) the selected element; false when it is
    // the selected element already.
    bool select(WebHierarchicalElement* element);

    const kem::core::array<WebHierarchicalElement*>& getList() const { return list; }
    // Appends element unless it is listed already, is null, the project
    // root, a table cell, or a page (templates too) while allowPages is
    // false: none of them can be moved, copied or deleted with the others.
    // False when it was not added.
    bool add(WebHierarchicalElement* element, bool allowPages);
    // Takes out the first entry that is element.
    void remove(WebHierarchicalElement* element);
    void clearList();
    bool contains(const WebHierarchicalElement* element) const;
    // The first entry, or null.
    WebHierarchicalElement* first() const;
    // What a deletion takes out of the project: the multi-selection in its
    // order, then the selected element, each element once.
    kem::core::array<WebHierarchicalElement*> elementsToDetach() const;

private:
    kem::RefPtr<WebHierarchicalElement> selected;
    kem::core::array<WebHierarchicalElement*> list;
};
