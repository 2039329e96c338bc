#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

class UndoManager;
class WebHierarchicalElement;

// The changes the site explorer makes to the project: moving a page or a
// folder where it was dropped, and sorting folders by name. Each records
// into the undo manager it is handed (null: nothing recorded); the caller
// opens the one undo step of the user's action.
namespace explorer
{
enum class EDropAction
{
    // Nothing changes.
    None,
    // Moved goes right after the target, beside it.
    AfterTarget,
    // Moved leaves its folder (the target) and goes right after it.
    OutOfFolder,
    // Moved becomes the target's last child.
    IntoTarget,
};

struct SDropDecision
{
    EDropAction action = EDropAction::None;
    // Where moved lands; null for None.
    WebHierarchicalElement* newParent = nullptr;
};

// What dropping moved on target does. Either may be null. Nothing for a
// drop on itself or into its own subtree, for a page element as target,
// where moved already stands, and where the new folder already holds a
// page or folder that publishes under moved's name (two pages would write
// one file).
SDropDecision decideDrop(WebHierarchicalElement* moved, WebHierarchicalElement* target);

// Carries the drop out; false when the decision is None.
bool applyDrop(WebHierarchicalElement* moved, WebHierarchicalElement* target, UndoManager* undo);

// Whether name a sorts before name b: code unit by code unit as unsigned
// 16-bit values (so upper-case letters before lower-case), a prefix first;
// descending reverses it.
bool sortsBefore(const kem::core::stringw& a, const kem::core::stringw& b, bool ascending);

// Sorts the folders and pages among node's children by name, then every
// folder among them the same way. Children of other kinds keep their order
// and end up before the sorted ones. A level already in order records
// nothing.
void sortChildDocuments(WebHierarchicalElement& node, bool ascending, UndoManager* undo);
} // namespace explorer
