/*
 * Walks the tree depth first, parent before children, and stops at the first element whose type is
 * not listed.
 */
#include "publish/SubtreeOfTypes.h"

#include "model/tree/WebHierarchicalElement.h"

#include <algorithm>

bool isSubtreeOfTypes(const WebHierarchicalElement& element, std::span<const ElementTypeCode> types)
{
    // An empty list refuses any element.
    if (std::find(types.begin(), types.end(), element.getType()) == types.end())
        return false;
    for (const WebHierarchicalElement* child : element.getChildren())
        if (!isSubtreeOfTypes(*child, types))
            return false;
    return true;
}
