/*
 * Changes the order and place of elements in the project tree, by drop or by sorting. A drop is
 * first judged without touching the tree, and applyDrop repeats that judgement itself, so the
 * caller need not have asked before. Sorting and moves beside a target take an element out of its
 * parent before putting it back, holding a reference in between.
 */
#include "ui/explorer/ExplorerEdits.h"

#include "core/IReferenceCounted.h"
#include "model/site/PublishedNames.h"
#include "model/tree/WebHierarchicalElement.h"
#include "ui/explorer/ExplorerListing.h"

#include <algorithm>
#include <vector>

namespace explorer
{
namespace
{
using kem::core::stringw;

// Whether a child of newParent other than moved publishes under the name
// moved publishes under.
bool clashesIn(const WebHierarchicalElement& newParent, const WebHierarchicalElement& moved)
{
    if (!claimsPublishedName(moved))
        return false;
    const SPublishedNames names = publishedNamesOf(moved, moved.getName());
    for (const WebHierarchicalElement* child : newParent.getChildren())
        if (child != &moved && claimsPublishedName(*child) &&
            names.sharesOneWith(publishedNamesOf(*child, child->getName())))
            return true;
    return false;
}

SDropDecision moveDecision(EDropAction action, WebHierarchicalElement* newParent, const WebHierarchicalElement& moved)
{
    // Names are compared only when the parent changes: reordering among the same siblings adds no
    // new name there, so an existing clash does not block it.
    if (!newParent || (newParent != moved.getParent() && clashesIn(*newParent, moved)))
        return {};
    return {action, newParent};
}

// Moves child to index of parent (counted once it left its old place).
void moveTo(WebHierarchicalElement& child, WebHierarchicalElement& parent, kem::s32 indexAfter,
            const WebHierarchicalElement& anchor, UndoManager* undo)
{
    // The old parent may hold the last reference, so removal could free child before it is
    // inserted.
    const auto keep = kem::RefPtr<WebHierarchicalElement>::share(&child);
    if (WebHierarchicalElement* oldParent = child.getParent())
        oldParent->removeChild(&child, undo);
    // With siblings A, B, C and A moved after C, removal leaves C at index 1, so A goes in at 2.
    // Reading C's index before the removal would give 3, past the end.
    parent.insertChild(&child, parent.getChildIndex(&anchor) + indexAfter, undo);
}
} // namespace

SDropDecision decideDrop(WebHierarchicalElement* moved, WebHierarchicalElement* target)
{
    if (!moved || !target || moved == target || target->hasAncestor(moved))
        return {};
    const bool movedIsFolder = moved->isOfType(ElementType::Folder);
    const bool movedIsPage = moved->isOfType(ElementType::Page);
    if ((movedIsPage || movedIsFolder) && target->isOfType(ElementType::Page))
    {
        WebHierarchicalElement* parent = target->getParent();
        // A page at index 3 dropped on the one at index 2 already stands right after it.
        if (parent == moved->getParent() && parent && parent->getChildIndex(moved) == parent->getChildIndex(target) + 1)
            return {};
        return moveDecision(EDropAction::AfterTarget, parent, *moved);
    }
    const bool targetIsFolder = target->isOfType(ElementType::Folder);
    if (!targetIsFolder && !target->isOfType(ElementType::Document))
        return {};
    if (targetIsFolder && moved->getParent() == target)
        return moveDecision(EDropAction::OutOfFolder, target->getParent(), *moved);
    // Only the document gets here with moved as its child, since a folder in that position was
    // handled above.
    if (moved->getParent() == target)
        return {};
    return moveDecision(EDropAction::IntoTarget, target, *moved);
}

bool applyDrop(WebHierarchicalElement* moved, WebHierarchicalElement* target, UndoManager* undo)
{
    const SDropDecision decision = decideDrop(moved, target);
    switch (decision.action)
    {
    case EDropAction::AfterTarget:
        moveTo(*moved, *decision.newParent, 1, *target, undo);
        return true;
    case EDropAction::OutOfFolder:
        moveTo(*moved, *decision.newParent, 1, *target, undo);
        return true;
    case EDropAction::IntoTarget:
        moved->setParent(target, undo);
        return true;
    case EDropAction::None:
        break;
    }
    return false;
}

bool sortsBefore(const stringw& a, const stringw& b, bool ascending)
{
    // Page10 sorts before Page2, as 1 is below 2 at the fifth position. Descending swaps the
    // operands rather than negating the result, so of two equal names neither comes first, as
    // std::stable_sort requires.
    const std::u16string_view first(a.c_str(), a.size());
    const std::u16string_view second(b.c_str(), b.size());
    // char16_t compares as an unsigned 16-bit value.
    return ascending ? first < second : second < first;
}

void sortChildDocuments(WebHierarchicalElement& node, bool ascending, UndoManager* undo)
{
    std::vector<WebHierarchicalElement*> collected;
    for (WebHierarchicalElement* child : node.getChildren())
        if (isFolderOrPage(*child))
            collected.push_back(child);
    std::vector<WebHierarchicalElement*> sorted = collected;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [ascending](const WebHierarchicalElement* a, const WebHierarchicalElement* b)
                     { return sortsBefore(a->getName(), b->getName(), ascending); });
    // Equal names keep their order, so a sorted level gives the same pointers and is left alone.
    // Otherwise children x, b, a, where x is no page or folder, become x, a, b.
    if (sorted != collected)
    {
        std::vector<kem::RefPtr<WebHierarchicalElement>> kept;
        for (WebHierarchicalElement* child : collected)
        {
            // The reference keeps the removed child alive until it is added back.
            kept.push_back(kem::RefPtr<WebHierarchicalElement>::share(child));
            node.removeChild(child, undo);
        }
        for (WebHierarchicalElement* child : sorted)
            node.addChild(child, undo);
    }
    for (WebHierarchicalElement* child : sorted)
        if (child->isOfType(ElementType::Folder))
            sortChildDocuments(*child, ascending, undo);
}
} // namespace explorer
