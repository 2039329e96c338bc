#pragma once

#include "core/kemTypes.h"
#include "model/tree/ElementTypeCodes.h"

class UndoManager;
class WebHierarchicalElement;

// Builds one element class for a type code: the class's constructor with the
// parent and the undo manager (and the code, for classes whose constructor
// presets from it). Returns the new element holding the creator's reference.
using ElementConstructor = WebHierarchicalElement* (*)(ElementTypeCode code, WebHierarchicalElement* parent,
                                                       UndoManager* undo);

// The element factory holds every element kind, one row each (ElementKind.h),
// and a constructor per kind. Each layer fills in its own classes with an
// explicit registration call at start-up (the application and the tests call
// them): a self-registering static object in a static library would be
// dropped by the linker when nothing else refers to its file.

// Registers the classes of the model layer that exist so far (the project
// root, folders, hyperlinks, link styles, bullet data, breakpoint records, the
// rich text element and its runs). Idempotent.
void registerModelElementTypes();

// Sets the constructor of the kind `code` belongs to (its class's code or one
// of its variants), so every code of the kind builds with it; null removes it.
// False, and nothing changes, for a code the factory does not know (never
// built: "unkn", "docn", "wbfe", "wcde", and anything outside the table).
bool registerElementType(ElementTypeCode code, ElementConstructor constructor);
// The constructor registered for the kind of `code`, or null.
ElementConstructor getElementTypeConstructor(ElementTypeCode code);

// Registers each class (an ElementClass) for the kind of its own code.
template <class... Classes> void registerElementClasses()
{
    (registerElementType(Classes::TypeCode, &Classes::construct), ...);
}

// A new element for `code`, already appended to `parent` (when given, with one
// undo record when `undo` is given) and with a fresh Id; the one reference
// belongs to the caller. A document ("docw") is always built detached: parent
// and undo are ignored. Null, building nothing, for a code that is not known
// or whose class is not registered.
WebHierarchicalElement* createElementByType(ElementTypeCode code, WebHierarchicalElement* parent, UndoManager* undo);

// The code the class built for `code` answers through getType ("hed3" builds a
// heading that answers "hed1"); 0 for a code the factory does not know.
ElementTypeCode getCreatedElementType(ElementTypeCode code);
// The codes the factory knows, in its table's order with each kind's variants
// after it: index 0 up to getKnownElementTypeCount() - 1; 0 for an index out
// of range.
kem::u32 getKnownElementTypeCount();
ElementTypeCode getKnownElementTypeCode(kem::u32 index);

// The kind's name in the explorer, the property window and element
// self-naming; "" when the code has none. Never null; static text.
const char16_t* getElementTypeDisplayName(ElementTypeCode code);
// The word that starts the kind's generated HTML ids; "" for the kinds that
// use the generic prefix. Never null; static text.
const char16_t* getElementTypeIdPrefix(ElementTypeCode code);
