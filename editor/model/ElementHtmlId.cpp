/*
 * Holds one program-wide id function; a later setHtmlIdProvider call replaces it, and passing null
 * makes ids empty again.
 */
#include "model/ElementHtmlId.h"

namespace
{
HtmlIdProvider registeredProvider = nullptr;
} // namespace

void setHtmlIdProvider(HtmlIdProvider provider)
{
    registeredProvider = provider;
}

kem::core::stringw getElementHtmlId(const WebHierarchicalElement* element)
{
    if (!element || !registeredProvider)
        return kem::core::stringw();
    return registeredProvider(*element);
}
