#pragma once

#include "model/tree/ElementTypeCodes.h"

#include <span>

// Which parents canContain accepts for an element of a kind: those of type
// `parentA` or `parentB`; for a page element, any page, and a page element
// that accepts it as a dragged child. Nothing when all are unset.
struct SContainment
{
    ElementTypeCode parentA = 0;
    ElementTypeCode parentB = 0;
    bool pageElement = false;
};

// How the element factory builds a kind's class.
enum class EElementBuild
{
    InTree,   // appended to the parent given, recorded by the undo manager given
    Detached, // outside any tree: the parent and the undo manager are ignored
    Never,    // a base of other kinds: its code builds nothing
};

// All the model knows of one element kind, as plain data: every kind, in
// every layer, is one row of the table in ElementFactory.cpp. The row names no
// class: the class names its code (ElementClass) and its layer registers it
// with the factory (registerElementClasses), so the model includes none of
// the higher layers' headers.
struct SElementKind
{
    // The code the class answers through getType.
    ElementTypeCode code;
    // The explorer's and the property window's name; "" for none.
    const char16_t* displayName;
    // The word that starts generated HTML ids; "" for the generic prefix.
    const char16_t* idWord;
    SContainment containment;
    EElementBuild build = EElementBuild::InTree;
    // Further codes that build the class with presets; the element built
    // answers `code` all the same.
    std::span<const ElementTypeCode> variants = {};
};

// The row of the kind whose class answers `code` through getType; null when
// no kind does (variant codes included: no element answers them).
const SElementKind* findElementKind(ElementTypeCode code);
