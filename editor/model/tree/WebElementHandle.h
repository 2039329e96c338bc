#pragma once

#include "model/tree/WebHierarchicalElement.h"

#include <memory>

// Refers to an element without keeping it alive: reads null once the
// element is destroyed. For references that could otherwise close a loop of
// counted references through the tree (an element holding, down its
// subtree, something that holds it).
class WebElementHandle
{
public:
    WebElementHandle() = default;
    explicit WebElementHandle(const WebHierarchicalElement* element)
        : Slot(element ? element->getLifeSlot() : nullptr)
    {
    }

    WebHierarchicalElement* get() const { return Slot ? *Slot : nullptr; }
    void reset() { Slot.reset(); }

private:
    std::shared_ptr<WebHierarchicalElement* const> Slot;
};
