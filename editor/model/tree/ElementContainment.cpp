/*
 * Decides whether an element may hold a given child, from the containment rule of the child's
 * kind.
 */
#include "model/tree/ElementKind.h"
#include "model/tree/ElementTypeCodes.h"
#include "model/tree/WebHierarchicalElement.h"

bool WebHierarchicalElement::canContain(const WebHierarchicalElement* child) const
{
    if (!child)
        return false;
    const ElementTypeCode code = child->getType();
    const SElementKind* kind = findElementKind(code);
    if (!kind)
        return false;
    const SContainment& rule = kind->containment;
    if (rule.pageElement)
        return isOfType(ElementType::Page) || (isOfType(ElementType::DocumentNode) && acceptsDraggedChild(code));
    // A parent code of 0 means unset, so it is ruled out before isOfType is asked.
    return (rule.parentA != 0 && isOfType(rule.parentA)) || (rule.parentB != 0 && isOfType(rule.parentB));
}
