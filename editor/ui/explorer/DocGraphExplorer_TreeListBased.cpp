/*
 * Fills the control with rows for the project or the current page and turns its events into calls
 * on the listing, the editor host and the page helpers. A refresh deletes the rows and lets the
 * listing add new ones through the sink adapter; after that a row leads to its element by the
 * row's id, resolved from the project root. The refreshing flag is up during a rebuild, so the
 * selection and expansion handlers do not take its effects for acts of the user.
 */
#include "ui/explorer/DocGraphExplorer_TreeListBased.h"

#include "model/tree/WebHierarchicalElement.h"
#include "render/wx/WxText.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/explorer/ExplorerPictures.h"
#include "ui/explorer/ExplorerWindowSupport.h"

#include <wx/dataview.h>
#include <wx/imaglist.h>
#include <wx/wupdlock.h>

namespace
{
// The listing carries handles as void pointers. A handle must stem from an item's GetID, or the
// cast back to a model node is undefined; null gives an item whose IsOk is false.
wxTreeListItem toItem(explorer::IExplorerItemSink::Item item)
{
    return wxTreeListItem(static_cast<wxTreeListModelNode*>(item));
}

// The tree list as ExplorerListing fills it: the listed top is a child of
// the control's invisible root.
class TreeListSink : public explorer::IExplorerItemSink
{
public:
    explicit TreeListSink(wxTreeListCtrl& list) : list(list) {}

    Item topParent() override { return list.GetRootItem().GetID(); }
    Item appendItem(Item parent, const kem::core::stringw& label, kem::s32 picture) override
    {
        // The static cast holds only while the image list is the ExplorerPictures assigned in the
        // constructor.
        if (auto* pictures = static_cast<ExplorerPictures*>(list.GetImageList()))
            pictures->ensure(picture);
        return list.AppendItem(toItem(parent), kem::render::toWx(label), picture, picture).GetID();
    }
    void setExpanded(Item item, bool expanded) override
    {
        if (expanded)
            list.Expand(toItem(item));
        else
            list.Collapse(toItem(item));
    }
    void selectItem(Item item) override { list.Select(toItem(item)); }

private:
    wxTreeListCtrl& list;
};
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(DocGraphExplorer_TreeListBased, wxTreeListCtrl)
    EVT_TREELIST_SELECTION_CHANGED(wxID_ANY, DocGraphExplorer_TreeListBased::onSelectionChanged)
    EVT_TREELIST_ITEM_ACTIVATED(wxID_ANY, DocGraphExplorer_TreeListBased::onItemActivated)
    EVT_TREELIST_ITEM_EXPANDED(wxID_ANY, DocGraphExplorer_TreeListBased::onItemExpanded)
    EVT_TREELIST_ITEM_CONTEXT_MENU(wxID_ANY, DocGraphExplorer_TreeListBased::onItemContextMenu)
    EVT_MENU(explorer::openPageId, DocGraphExplorer_TreeListBased::onOpenPage)
    // The tree list reports no collapsing of its own; its inner data view
    // does, and its command event reaches this window.
    EVT_DATAVIEW_ITEM_COLLAPSED(wxID_ANY, DocGraphExplorer_TreeListBased::onItemCollapsed)
wxEND_EVENT_TABLE()
// clang-format on

DocGraphExplorer_TreeListBased::DocGraphExplorer_TreeListBased(wxWindow* parent, bool selectionOnly, bool deleteWithKey,
                                                               bool /*allowLabelEdit*/)
    : wxTreeListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(150, 100), wxTL_NO_HEADER,
                     "DocGraphExplorer_TreeListBased"),
      selectionOnly(selectionOnly), deleteWithKey(deleteWithKey)
{
    // The control takes ownership of the list. It has to be in place before refreshTree, because
    // appendItem draws the pictures its rows need through it.
    AssignImageList(new ExplorerPictures(true));
    // Keys reach the inner data view, not this window, and key events do
    // not travel up to parents.
    GetDataView()->Bind(wxEVT_CHAR, &DocGraphExplorer_TreeListBased::onChar, this);
    refreshTree();
}

void DocGraphExplorer_TreeListBased::setMode(kem::s32 mode)
{
    listing.setMode(mode);
    refreshTree();
}

void DocGraphExplorer_TreeListBased::refreshTree()
{
    wxWindowUpdateLocker frozen(this);
    // Without the flag, an event for an emptied selection could reach onSelectionChanged, clear
    // the remembered pick and queue another refresh.
    refreshing = true;
    // DeleteAllItems leaves columns alone, so the one added by the first refresh stays.
    if (GetColumnCount() == 0)
        AppendColumn("clm1", wxCOL_WIDTH_AUTOSIZE, wxALIGN_LEFT, wxCOL_RESIZABLE);
    DeleteAllItems();
    TreeListSink sink(*this);
    listing.list(explorer::listedTop(listing.getMode()), sink, true);
    refreshing = false;
}

void DocGraphExplorer_TreeListBased::selectElement(const WebHierarchicalElement* element)
{
    const wxTreeListItem item = itemOf(element);
    if (item.IsOk())
        Select(item);
}

WebHierarchicalElement* DocGraphExplorer_TreeListBased::getSelectedElement()
{
    return elementOf(GetSelection());
}

WebHierarchicalElement* DocGraphExplorer_TreeListBased::elementOf(const wxTreeListItem& item) const
{
    return item.IsOk() ? listing.findElementForItem(item.GetID(), explorer::projectRoot()) : nullptr;
}

wxTreeListItem DocGraphExplorer_TreeListBased::itemOf(const WebHierarchicalElement* element) const
{
    return toItem(listing.findItemForElement(element));
}

void DocGraphExplorer_TreeListBased::onSelectionChanged(wxTreeListEvent&)
{
    // In selection-only mode without forwarding the pick is not even noted, so the next refresh
    // selects whichever element was noted before.
    if (refreshing || (selectionOnly && !forwardSelection))
        return;
    WebHierarchicalElement* element = getSelectedElement();
    listing.notePicked(element);
    if (!element)
    {
        // No element means an empty selection or a row whose element left the project. The rebuild
        // waits until the event is done, since it deletes the rows the control is still reporting
        // on.
        CallAfter(&DocGraphExplorer_TreeListBased::refreshTree);
        return;
    }
    if (IEditorHost* host = getEditorHost())
        host->setSelectedElement(element, true, true);
}

void DocGraphExplorer_TreeListBased::onItemActivated(wxTreeListEvent& event)
{
    if (selectionOnly)
        return;
    // openPage also returns false when the page was already in front, so that activation goes on
    // to the default handling too.
    if (!explorer::openPage(getSelectedElement()))
        event.Skip();
}

void DocGraphExplorer_TreeListBased::onItemContextMenu(wxTreeListEvent&) {}

void DocGraphExplorer_TreeListBased::onOpenPage(wxCommandEvent&)
{
    explorer::openPage(getSelectedElement());
}

void DocGraphExplorer_TreeListBased::noteExpanded(const wxTreeListItem& item, bool expanded)
{
    if (refreshing)
        return;
    if (WebHierarchicalElement* element = elementOf(item))
        listing.noteExpanded(*element, expanded);
}

void DocGraphExplorer_TreeListBased::onItemExpanded(wxTreeListEvent& event)
{
    noteExpanded(event.GetItem(), true);
    event.Skip();
}

void DocGraphExplorer_TreeListBased::onItemCollapsed(wxDataViewEvent& event)
{
    // The data view's item id is the tree list's model node, the same pointer toItem expects.
    noteExpanded(toItem(event.GetItem().GetID()), false);
    event.Skip();
}

void DocGraphExplorer_TreeListBased::onChar(wxKeyEvent& event)
{
    // The tests run left to right, so removal is tried only for an enabled Delete key. The event
    // is consumed only when an element was removed.
    if (!deleteWithKey || event.GetKeyCode() != WXK_DELETE || !explorer::removeByKey(getSelectedElement()))
        event.Skip();
}
