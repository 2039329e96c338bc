/*
 * Works out a published id by replaying the numbering of the whole page: a call walks the tree
 * depth first from the page, an element before its children, and hands out ids until it reaches
 * the wanted anchor. Nothing is stored between calls, so the result depends on the names and order
 * of the anchors as they stand.
 */
#include "model/element/NamedAnchorId.h"

#include "core/text/kemHtmlText.h"
#include "model/tree/ElementTypeCodes.h"
#include "model/tree/WebHierarchicalElement.h"

#include <set>
#include <string>

using kem::core::stringw;

namespace
{
// Gives every named anchor below element, in page order, its id until the
// wanted one has it; true once it has.
bool assignIds(const WebHierarchicalElement& element, const WebHierarchicalElement& wanted,
               std::set<std::u16string>& taken, stringw& found)
{
    for (const WebHierarchicalElement* child : element.getChildren())
    {
        if (child->getType() == ElementType::NamedAnchor)
        {
            const stringw cleaned = kem::core::htmlIdFromName(child->getName());
            if (!cleaned.empty())
            {
                stringw id = cleaned;
                // Names "a", "a_2", "a" give "a", "a_2", "a_3": the third anchor finds both
                // earlier ids taken, so an added number does not collide with a name that already
                // ends in one.
                for (kem::s32 n = 2; taken.count(id.c_str()); ++n)
                    id = cleaned + u"_" + stringw(n);
                taken.insert(id.c_str());
                if (child == &wanted)
                {
                    found = id;
                    return true;
                }
            }
        }
        if (assignIds(*child, wanted, taken, found))
            return true;
    }
    return false;
}
} // namespace

stringw namedAnchorId(const WebHierarchicalElement& anchor)
{
    const stringw cleaned = kem::core::htmlIdFromName(anchor.getName());
    const WebHierarchicalElement* page = anchor.getPage(false);
    if (cleaned.empty() || !page)
        return cleaned;
    std::set<std::u16string> taken;
    stringw id;
    // An anchor the walk does not meet below its page keeps the plain cleaned id.
    return assignIds(*page, anchor, taken, id) ? id : cleaned;
}
