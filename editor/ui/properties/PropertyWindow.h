#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"
#include "ui/colour/IColorTransientWindowChangeReceiver.h"
#include "ui/properties/MenuKeysPassThrough.h"
#include "ui/properties/OpenRowKeeper.h"

#include <wx/propgrid/manager.h>
#include <wx/timer.h>

namespace kem::io
{
class IAttributes;
} // namespace kem::io

class FloatColorSelectionTransientWindow;
class IPropertyWindowChangeReceiver;
class WebHierarchicalElement;

// The property editor: a grid with one row per attribute of one element, in
// the order the element writes its property-grid attribute set. The grid never
// edits the element's members: every change becomes a new attribute set that
// the element reads back (one undo step when the window records undo, the same
// attribute copied to the other selected elements in mode 0). Rows know their
// attribute by their position in the set, never by their (translated) label.
// The grid is never rebuilt inside its own change event: a refresh asked for
// then runs from a 10 ms one-shot timer.
class PropertyWindow : public wxPropertyGridManager, public IColorTransientWindowChangeReceiver
{
public:
    enum : int
    {
        GridId = 666,
        RefreshTimerId = 6000,
        MoveImageUpId = 6128,
        MoveImageDownId = 6129,
    };

    // mode 0 shows the main window's selected element, mode 1 the element
    // given to setShownElement, any other nothing. localRefresh: after an edit
    // the window rebuilds itself instead of asking the main window to update
    // every view. recordUndo: edits are undo steps. modalColourDialog: colour
    // rows open the modal colour dialog instead of the popup. advanced: the
    // elements' advanced attributes are shown. Built empty: the owner calls
    // refresh.
    PropertyWindow(wxWindow* parent, int mode, const wxSize& size, bool localRefresh, bool recordUndo,
                   bool modalColourDialog, bool advanced);
    ~PropertyWindow() override;

    // Rebuilds the rows from the element (deferred while a change is being
    // handled).
    void refresh();
    // For mode 1; holds one reference. Does not refresh.
    void setShownElement(WebHierarchicalElement* element);
    // Not owned; null for none.
    void setChangeReceiver(IPropertyWindowChangeReceiver* receiver) { changeReceiver = receiver; }
    // The selected row's position in the attribute set, -1 when none is
    // selected or it shows no attribute (the Type row, a category).
    int getSelectedRowIndex() const;

    // The row of attribute index i of the last rebuild, or null (no row kind,
    // or out of range). Valid until the next rebuild.
    wxPGProperty* getRow(kem::u32 index) const { return index < rows.size() ? rows[index] : nullptr; }
    kem::u32 getRowCount() const { return rows.size(); }
    // The rebuilds done so far.
    kem::u32 getRebuildCount() const { return rebuilds; }
    bool isRefreshPending() const { return refreshTimer.IsRunning(); }
    // Takes what was typed into the open row, if anything, as Return takes
    // it; false when the row refused it (it then stays open with the text).
    bool commitOpenRow() { return openRow.commit(); }

    // The file, code and advanced settings rows' buttons: opens the row's
    // dialog and applies what it gave. Called from inside the grid's button
    // event, so the rebuild that follows is deferred.
    void editRowInDialog(wxPGProperty* row);
    // The colour chooser of the colour row of attribute index i: the popup,
    // whose changes arrive one by one (repeated ones within a second fold
    // into one undo step), or the modal colour dialog.
    void openColourChooser(int index);
    FloatColorSelectionTransientWindow* getColourPopup() const { return colourPopup; }
    // From the popup.
    void onColorChanged(kem::core::colorf newColor, kem::core::colorf previousColor) override;
    void onColorWindowClosed() override;

    // The advanced settings dialog over the shown element: the edits made
    // in it stay, whichever button closes it, as one undo step.
    void openAdvancedSettings();
    // Puts the paths into the image list from entry `name` on (the target
    // alone), as one edit.
    void setImageFiles(const char* name, const kem::core::array<kem::core::stringw>& paths);
    // Moves the image-list entry of the right-clicked row up or down.
    void moveImageEntry(bool down);
    // As a right click on the row of attribute index i: remembers it for a
    // move; false when it is no image-list row.
    bool setRightClickedRow(int index);

private:
    WebHierarchicalElement* getTarget() const;
    // The target's attribute set, holding a reference; with the Type row
    // appended to the grid first when `withTypeRow`. Null without target.
    kem::RefPtr<kem::io::IAttributes> takeSnapshot(bool withTypeRow);
    void buildRows(kem::io::IAttributes& attributes);
    void applyAttributes(kem::io::IAttributes& attributes, kem::s32 index, bool fromFileDialog, bool mergeRepeated);
    // The colour row of attribute index i shows the element's colour again,
    // without a rebuild.
    void showColourInRow(int index);
    void refreshAfterEdit();
    int rowIndexOf(const wxPGProperty* row) const;
    // Writes the row's new value into the set at index; false when the value
    // is not one the attribute takes (then nothing is written).
    bool writeRowValue(kem::io::IAttributes& attributes, kem::s32 index, wxPGProperty* row, const wxVariant& value);
    // Tells the user why a typed value was not taken.
    void showRowProblem(const kem::core::stringw& problem);

    void onPropertyGridChanged(wxPropertyGridEvent& event);
    void onPropertyGridRightClick(wxPropertyGridEvent& event);
    void onRefreshTimer(wxTimerEvent& event);
    void onMoveImageUp(wxCommandEvent& event);
    void onMoveImageDown(wxCommandEvent& event);
    void onGridMouseMove(wxMouseEvent& event);

    kem::core::array<wxPGProperty*> rows;
    int mode;
    kem::RefPtr<WebHierarchicalElement> shownElement;
    bool localRefresh;
    bool recordUndo;
    bool modalColourDialog;
    bool advanced;
    IPropertyWindowChangeReceiver* changeReceiver = nullptr;
    bool inChangeEvent = false;
    bool inPostEditRefresh = false;
    int rightClickedRow = -1;
    // The popup, and the attribute index of the row that opened it.
    FloatColorSelectionTransientWindow* colourPopup = nullptr;
    int colourRow = -1;
    kem::u32 rebuilds = 0;
    wxTimer refreshTimer;
    // Pushed onto the grid for the window's life.
    MenuKeysPassThrough menuKeys;
    OpenRowKeeper openRow;
    // The id of the element the rows show (-1 for none), so that a rebuild
    // knows whether the text typed into its open row still belongs to the
    // element shown; an id, as the window holds no reference of its own.
    kem::s32 rowsTargetId = -1;

    wxDECLARE_EVENT_TABLE();
};
