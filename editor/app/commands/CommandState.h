#pragma once

#include <optional>

// What the main window's update-UI handler looks at, gathered once per
// update: the answers of the page notebook, the current page view and its
// editor, the undo manager, the docking manager and the two view switches.
// Commands whose state the rules do not derive from the window (clipboard,
// current tool, open project) are always enabled, so they have no field.
struct SCommandStateSnapshot
{
    bool hasPageNotebook = false;
    bool hasCurrentView = false;    // the notebook has a current page view
    bool hasEditor = false;         // that view has its editor
    bool inlineTextEditing = false; // the current view has an element in inline text editing

    // The element the editor reports as selected on its page
    // (getSelectedNodeOnPage(true, true, false)).
    bool hasSelectedOnPage = false;
    bool selectedInTextFlow = false;
    int selectedFloat = 0; // 0 none, 1 left, 2 right
    bool canReorderSelection = false;
    bool tableCellSelected = false;
    // The selected table holds the most rows (columns) a table may.
    bool tableFullOfRows = false;
    bool tableFullOfColumns = false;
    bool codeElementSelected = false; // that element is a code element

    bool canUndo = false; // the undo list is not empty
    bool canRedo = false; // the redo list is not empty

    bool explorerShown = false;
    bool propertiesShown = false;
    bool toolsetShown = false;
    bool elementBrowserShown = false;
    bool showObjectOutlines = false;
    bool showInvisibleCharacters = false;
};

// What the update-UI handler does to one item: an empty field leaves that
// part of the item's state as other code set it.
struct SCommandState
{
    std::optional<bool> enable;
    std::optional<bool> check;

    bool operator==(const SCommandState&) const = default;
};

// The state of the item with this id. Ids outside the update-UI range
// (cmdid::firstMain .. cmdid::lastMain) get an empty state.
SCommandState commandStateFor(int id, const SCommandStateSnapshot& snapshot);
