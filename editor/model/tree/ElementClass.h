#pragma once

#include "model/tree/ElementTypeCodes.h"

#include <type_traits>

class UndoManager;
class WebHierarchicalElement;

// Supplies what every element class repeats: its type code, the factory's
// constructor and the two type answers. An element class derives from
//     ElementClass<TheClass, ItsBase, ElementType::TheCode>
// and isOfType answers the class's own code, then asks the base, so the chain
// of codes follows the chain of classes without anyone listing it twice.
template <class Derived, class Base, ElementTypeCode Code> class ElementClass : public Base
{
public:
    static constexpr ElementTypeCode TypeCode = Code;

    using Base::Base;

    // The element factory's constructor: classes whose constructor takes the
    // code (to pick presets from a variant code) get it; the others do not.
    // The new element holds the creator's reference.
    static WebHierarchicalElement* construct([[maybe_unused]] ElementTypeCode code, WebHierarchicalElement* parent,
                                             UndoManager* undo)
    {
        if constexpr (std::is_constructible_v<Derived, WebHierarchicalElement*, UndoManager*, ElementTypeCode>)
            return new Derived(parent, undo, code);
        else
            return new Derived(parent, undo);
    }

    ElementTypeCode getType() const override { return Code; }
    bool isOfType(ElementTypeCode code) const override { return code == Code || Base::isOfType(code); }
};
