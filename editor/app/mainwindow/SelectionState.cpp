/*
 * Holds the selected element and the multi-selection as two independent parts: select leaves the
 * list alone, and add and remove leave the selected element alone. The selected element is counted
 * by its RefPtr, while the list stores raw pointers, so the grab in add must be matched by one
 * drop in remove or clearList. Only elementsToDetach joins the two.
 */
#include "app/mainwindow/SelectionState.h"

#include "model/tree/ElementTypeCodes.h"
#include "model/tree/WebHierarchicalElement.h"

SelectionState::SelectionState() = default;

SelectionState::~SelectionState()
{
    clearList();
}

bool SelectionState::select(WebHierarchicalElement* element)
{
    if (element == selected.get())
        return false;
    selected = kem::RefPtr<WebHierarchicalElement>::share(element);
    return true;
}

bool SelectionState::add(WebHierarchicalElement* element, bool allowPages)
{
    // Table cells are listed to be merged; deleting and moving pass them by.
    if (!element || contains(element) || element->isOfType(ElementType::Document))
        return false;
    if (!allowPages && element->isOfType(ElementType::Page))
        return false;
    // This reference belongs to the list entry and keeps its raw pointer valid.
    element->grab();
    list.push_back(element);
    return true;
}

void SelectionState::remove(WebHierarchicalElement* element)
{
    if (!element)
        return;
    for (kem::u32 i = 0; i < list.size(); ++i)
        if (list[i] == element)
        {
            // Erased before the drop, which may destroy the element. Stopping at the first match
            // is enough because add refuses duplicates.
            list.erase(i);
            element->drop();
            return;
        }
}

void SelectionState::clearList()
{
    // Taken out before the references go: dropping the last one may run an
    // element's destructor, which must not find itself still listed.
    kem::core::array<WebHierarchicalElement*> dropped(std::move(list));
    list.clear();
    for (kem::u32 i = 0; i < dropped.size(); ++i)
        dropped[i]->drop();
}

bool SelectionState::contains(const WebHierarchicalElement* element) const
{
    for (kem::u32 i = 0; i < list.size(); ++i)
        if (list[i] == element)
            return true;
    return false;
}

WebHierarchicalElement* SelectionState::first() const
{
    return list.empty() ? nullptr : list[0];
}

// The returned pointers carry no references of their own. With A and B listed, selecting B gives
// A, B; selecting C gives A, B, C.
kem::core::array<WebHierarchicalElement*> SelectionState::elementsToDetach() const
{
    kem::core::array<WebHierarchicalElement*> elements;
    const auto addOnce = [&elements](WebHierarchicalElement* element)
    {
        for (kem::u32 i = 0; i < elements.size(); ++i)
            if (elements[i] == element)
                return;
        elements.push_back(element);
    };
    for (kem::u32 i = 0; i < list.size(); ++i)
        addOnce(list[i]);
    if (selected)
        addOnce(selected.get());
    return elements;
}
