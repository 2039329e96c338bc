#pragma once

#include "core/kemString.h"

class WebHierarchicalElement;

// The HTML id of a page element, the selector of its CSS rules. The page
// element class registers how it is computed; until one is registered every
// element has none, and writers that need a selector write no rule at all
// (a rule without a selector would break the rules after it).
using HtmlIdProvider = kem::core::stringw (*)(const WebHierarchicalElement& element);

void setHtmlIdProvider(HtmlIdProvider provider);

// The element's HTML id; empty for null or when no provider is registered.
kem::core::stringw getElementHtmlId(const WebHierarchicalElement* element);
