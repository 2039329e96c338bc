#pragma once

#include "core/kemTypes.h"
#include "ui/explorer/ExplorerListing.h"

#include <wx/treelist.h>

class WebHierarchicalElement;
class wxDataViewEvent;

// The element browser: the outline of the page in the current tab (or, by
// mode, what the site explorer lists) in a one-column tree list, to pick an
// element or remove it with the Delete key. Lists through the same
// ExplorerListing as the site explorer.
class DocGraphExplorer_TreeListBased : public wxTreeListCtrl
{
public:
    // As DocGraphExplorer's; nothing is renamed here, whatever
    // allowLabelEdit says.
    DocGraphExplorer_TreeListBased(wxWindow* parent, bool selectionOnly, bool deleteWithKey, bool allowLabelEdit);

    void setMode(kem::s32 mode);
    kem::s32 getMode() const { return listing.getMode(); }
    void refreshTree();
    // A pick in the tree list becomes the main window's selection, also in
    // selection-only mode.
    void setForwardSelection(bool forward) { forwardSelection = forward; }
    void setNotifySelection(bool notify) { setForwardSelection(notify); }

    void selectElement(const WebHierarchicalElement* element);
    WebHierarchicalElement* getSelectedElement();
    WebHierarchicalElement* elementOf(const wxTreeListItem& item) const;
    wxTreeListItem itemOf(const WebHierarchicalElement* element) const;

private:
    void onSelectionChanged(wxTreeListEvent& event);
    void onItemActivated(wxTreeListEvent& event);
    void onItemExpanded(wxTreeListEvent& event);
    void onItemContextMenu(wxTreeListEvent& event);
    void onOpenPage(wxCommandEvent& event);
    void onItemCollapsed(wxDataViewEvent& event);
    void onChar(wxKeyEvent& event);
    void noteExpanded(const wxTreeListItem& item, bool expanded);

    explorer::ExplorerListing listing{false};
    bool refreshing = false;
    bool selectionOnly;
    bool forwardSelection = false;
    bool deleteWithKey;

    wxDECLARE_EVENT_TABLE();
};
