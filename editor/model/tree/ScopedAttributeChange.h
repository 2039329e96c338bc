#pragma once

#include "model/tree/WebHierarchicalElement.h"

namespace kem::io
{
class IAttributes;
} // namespace kem::io

// Records a change of several attributes of one element as one undo record:
// the element's attributes are snapshot on construction and again when the
// guard leaves its scope. Without undo manager it does nothing.
class ScopedAttributeChange
{
public:
    ScopedAttributeChange(WebHierarchicalElement& element, UndoManager* undo) : Element(element), Undo(undo)
    {
        Element.beginAttributeChange(Before, Undo);
    }
    ~ScopedAttributeChange() { Element.endAttributeChange(Before, Undo); }

    ScopedAttributeChange(const ScopedAttributeChange&) = delete;
    ScopedAttributeChange& operator=(const ScopedAttributeChange&) = delete;

private:
    WebHierarchicalElement& Element;
    UndoManager* Undo;
    kem::io::IAttributes* Before = nullptr;
};
