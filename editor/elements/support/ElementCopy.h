#pragma once

class WebHierarchicalElement;

// A new element of the original's class with its attributes and internals
// (no parent, no children), one reference for the caller: what clone gives.
template <class Element> WebHierarchicalElement* cloneElement(Element& original)
{
    auto* copy = new Element();
    original.copyAttributesTo(copy);
    original.copyInternalsTo(copy);
    return copy;
}
