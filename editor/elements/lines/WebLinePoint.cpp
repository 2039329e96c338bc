/*
 * Saves, loads and copies a single position on the page, adding it to what the base element
 * already stores.
 */
#include "elements/lines/WebLinePoint.h"

#include "core/attributes/IAttributes.h"

WebLinePoint::WebLinePoint(WebHierarchicalElement* parent, UndoManager* undo) : ElementClass(parent, undo) {}

WebLinePoint::~WebLinePoint() = default;

void WebLinePoint::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addPosition("Pos", Pos);
    WebHierarchicalElement::serializeAttributes(attributes, options);
}

void WebLinePoint::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    // A negative index means the attribute is absent, and the point then keeps the position it
    // had. Index 0 is a valid hit, hence the comparison with >=.
    if (const kem::s32 at = attributes->indexOf("Pos"); at >= 0)
        Pos = attributes->getPosition(at);
    WebHierarchicalElement::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebLinePoint::clone()
{
    auto* copy = new WebLinePoint(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}
