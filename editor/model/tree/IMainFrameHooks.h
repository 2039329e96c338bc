#pragma once

#include "core/kemRegisteredSlot.h"
#include "core/kemTypes.h"

class WebHierarchicalElement;

// What the model asks of the main window: the undo manager records the page
// shown and the element selected when a step opens and closes, and brings them
// back after undo and redo. The application registers its main window at
// start-up; with none registered (before the window exists, after it is gone,
// and in tests that register none) the undo manager skips every upward call.
//
// Pages and selections cross this interface as element Ids, never as
// addresses: the element may have been destroyed since it was recorded. The
// main window looks an Id up in the project it has open (0 means none).
class IMainFrameHooks
{
public:
    virtual ~IMainFrameHooks() = default;

    // The page of the active editor tab, or null when no tab is open. Not
    // counted: valid for the moment of the call.
    virtual WebHierarchicalElement* getCurrentPage() = 0;
    // The single selected element, or null. Not counted.
    virtual WebHierarchicalElement* getSelectedElement() = 0;
    // Sets the window title, with "*" while UndoManager::getLastCompletedStep
    // differs from the step remembered at the last save; the explorers are
    // not refreshed.
    virtual void updateTitleOnly() = 0;
    // When a project is open and pageId names a page ("page") in it, shows
    // that page and activates its tab; otherwise nothing.
    virtual void showPageIfInDocument(kem::s32 pageId) = 0;
    // When a project is open and elementId names an element in it, makes it
    // the selected element (clearing the multi-selection) without refreshing
    // the panes; otherwise clears the selection and refreshes the panes.
    virtual void restoreSelection(kem::s32 elementId) = 0;
};

// Not owned: the registered object must outlive its registration (register
// null before destroying it). Null by default.
inline constinit kem::core::RegisteredSlot<IMainFrameHooks> mainFrameHooksSlot;
