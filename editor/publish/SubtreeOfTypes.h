#pragma once

#include "model/tree/ElementTypeCodes.h"

#include <span>

class WebHierarchicalElement;

// Whether element and everything inside it are of the types given.
bool isSubtreeOfTypes(const WebHierarchicalElement& element, std::span<const ElementTypeCode> types);
