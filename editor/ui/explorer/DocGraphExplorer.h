#pragma once

#include "core/kemTypes.h"
#include "ui/explorer/ExplorerListing.h"

#include <wx/treectrl.h>

#include <memory>

class UndoManager;
class WebHierarchicalElement;
class wxMenu;

// The site explorer: the open project as a tree of its root, folders and
// pages (or, by mode, with slide shows or named anchors), to open, select,
// rename, move and sort pages and folders. It keeps no model of its own:
// every refresh lists the project afresh (ExplorerListing). The main window
// docks one; the element picker dialog holds one that only picks.
class DocGraphExplorer : public wxTreeCtrl
{
public:
    // selectionOnly: the user only picks an item (the main window's
    // selection is left alone; no page is opened, no menu, drag, rename or
    // sort). deleteWithKey: the Delete key removes the selected element.
    // allowLabelEdit: pages and folders are renamed in place.
    DocGraphExplorer(wxWindow* parent, bool selectionOnly, bool deleteWithKey, bool allowLabelEdit);

    // 0 to 3, explorer::EListingMode; rebuilds the tree.
    void setMode(kem::s32 mode);
    kem::s32 getMode() const { return listing.getMode(); }
    // Lists the project again; the item the user picked last is selected
    // again when it is still listed, and the top item is open.
    void refreshTree();
    // Selects the first item of the element; nothing when it is not listed.
    void selectElement(const WebHierarchicalElement* element);
    // The element of the selected item while it is in the open project;
    // else null.
    WebHierarchicalElement* getSelectedElement();
    // The element of the item while it is in the open project; else null.
    WebHierarchicalElement* elementOf(const wxTreeItemId& item) const;
    // The first item of the element, or an invalid id.
    wxTreeItemId itemOf(const WebHierarchicalElement* element) const;

    // The context menu for the element of the selected item; null in
    // selection-only mode.
    std::unique_ptr<wxMenu> buildContextMenu();

private:
    void sortSelected(bool ascending);

    void onSelectionChanged(wxTreeEvent& event);
    void onItemActivated(wxTreeEvent& event);
    void onBeginDrag(wxTreeEvent& event);
    void onEndDrag(wxTreeEvent& event);
    void onItemRightClick(wxTreeEvent& event);
    void onItemCollapsed(wxTreeEvent& event);
    void onItemExpanded(wxTreeEvent& event);
    void onBeginLabelEdit(wxTreeEvent& event);
    void onEndLabelEdit(wxTreeEvent& event);
    void onOpenPage(wxCommandEvent& event);
    void onSortAscending(wxCommandEvent& event);
    void onSortDescending(wxCommandEvent& event);
    void onChar(wxKeyEvent& event);
    void noteExpanded(const wxTreeItemId& item, bool expanded);

    explorer::ExplorerListing listing{true};
    wxTreeItemId dragItem;
    std::unique_ptr<wxMenu> contextMenu;
    bool refreshing = false;
    bool selectionOnly;
    bool deleteWithKey;
    bool allowLabelEdit;

    wxDECLARE_EVENT_TABLE();
};
