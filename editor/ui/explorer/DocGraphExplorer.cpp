/*
 * Fills the tree control from ExplorerListing and turns the tree's events into picks, edits and
 * menu commands. The listing writes its items through TreeSink and later matches items to
 * elements, so handlers look up the element when they need it. While refreshTree runs, the
 * refreshing flag mutes the handlers that would take the rebuilding for user input. Moves, renames
 * and sorts run inside an undo step and then ask the editor host to update its views; from within
 * a tree event that update is queued until the control has finished with its items.
 */
#include "ui/explorer/DocGraphExplorer.h"

#include "core/text/UiTexts.h"
#include "model/site/PublishedNames.h"
#include "model/tree/UndoManager.h"
#include "model/tree/WebHierarchicalElement.h"
#include "render/wx/WxText.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/explorer/ExplorerEdits.h"
#include "ui/explorer/ExplorerPictures.h"
#include "ui/explorer/ExplorerWindowSupport.h"
#include "ui/view/UserMessage.h"
#include "ui/widgets/MenuItemWithBitmap.h"

#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/wupdlock.h>

namespace
{
constexpr int sortAscendingId = 6092;
constexpr int sortDescendingId = 6093;

// The tree control as ExplorerListing fills it.
class TreeSink : public explorer::IExplorerItemSink
{
public:
    explicit TreeSink(wxTreeCtrl& tree) : tree(tree) {}

    // A null parent makes appendItem create the root item.
    Item topParent() override { return nullptr; }
    Item appendItem(Item parent, const kem::core::stringw& label, kem::s32 picture) override
    {
        // The cast relies on the image list being the ExplorerPictures assigned in the
        // constructor; a list of another type must not be set. The picture is requested before an
        // item refers to its number.
        if (auto* pictures = static_cast<ExplorerPictures*>(tree.GetImageList()))
            pictures->ensure(picture);
        const wxString text = kem::render::toWx(label);
        const wxTreeItemId item =
            parent ? tree.AppendItem(wxTreeItemId(parent), text, picture) : tree.AddRoot(text, picture);
        // The id is an opaque handle into the control, good only until the item is deleted, so
        // handles from before a refresh must not be kept.
        return item.GetID();
    }
    void setExpanded(Item item, bool expanded) override
    {
        if (expanded)
            tree.Expand(wxTreeItemId(item));
        else
            tree.Collapse(wxTreeItemId(item));
    }
    void selectItem(Item item) override { tree.SelectItem(wxTreeItemId(item)); }

private:
    wxTreeCtrl& tree;
};

// The main window's selection follows the element the user picked.
void forwardPick(WebHierarchicalElement* element)
{
    if (IEditorHost* host = getEditorHost())
        host->setSelectedElement(element, true, true);
}

void refreshAfterMove()
{
    if (IEditorHost* host = getEditorHost())
        host->updateViews(false, true, true, false);
}

void refreshAfterRename()
{
    if (IEditorHost* host = getEditorHost())
        host->updateViews(true, true, false, false);
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(DocGraphExplorer, wxTreeCtrl)
    EVT_TREE_SEL_CHANGED(wxID_ANY, DocGraphExplorer::onSelectionChanged)
    EVT_TREE_ITEM_ACTIVATED(wxID_ANY, DocGraphExplorer::onItemActivated)
    EVT_TREE_BEGIN_DRAG(wxID_ANY, DocGraphExplorer::onBeginDrag)
    EVT_TREE_END_DRAG(wxID_ANY, DocGraphExplorer::onEndDrag)
    EVT_TREE_ITEM_RIGHT_CLICK(wxID_ANY, DocGraphExplorer::onItemRightClick)
    EVT_TREE_ITEM_COLLAPSED(wxID_ANY, DocGraphExplorer::onItemCollapsed)
    EVT_TREE_ITEM_EXPANDED(wxID_ANY, DocGraphExplorer::onItemExpanded)
    EVT_TREE_BEGIN_LABEL_EDIT(wxID_ANY, DocGraphExplorer::onBeginLabelEdit)
    EVT_TREE_END_LABEL_EDIT(wxID_ANY, DocGraphExplorer::onEndLabelEdit)
    EVT_MENU(explorer::openPageId, DocGraphExplorer::onOpenPage)
    EVT_MENU(sortAscendingId, DocGraphExplorer::onSortAscending)
    EVT_MENU(sortDescendingId, DocGraphExplorer::onSortDescending)
    EVT_CHAR(DocGraphExplorer::onChar)
wxEND_EVENT_TABLE()
// clang-format on

DocGraphExplorer::DocGraphExplorer(wxWindow* parent, bool selectionOnly, bool deleteWithKey, bool allowLabelEdit)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(150, 100),
                 wxTR_HAS_BUTTONS | (allowLabelEdit ? wxTR_EDIT_LABELS : 0), wxDefaultValidator, "DocGraphExplorer"),
      selectionOnly(selectionOnly), deleteWithKey(deleteWithKey), allowLabelEdit(allowLabelEdit)
{
    // Must come before refreshTree, since TreeSink takes the pictures from this list. The control
    // owns the list from here on.
    AssignImageList(new ExplorerPictures(false));
    refreshTree();
}

void DocGraphExplorer::setMode(kem::s32 mode)
{
    listing.setMode(mode);
    refreshTree();
}

void DocGraphExplorer::refreshTree()
{
    wxWindowUpdateLocker frozen(this);
    // Set before the items are deleted, because deleting, selecting and expanding can send events.
    // Without it onSelectionChanged could find no element and queue another refresh, and
    // noteExpanded would record openings the user never made.
    refreshing = true;
    DeleteAllItems();
    TreeSink sink(*this);
    // The tree control selects a new top item by itself, which would then
    // never report being picked.
    if (!listing.list(explorer::listedTop(listing.getMode()), sink, false))
        UnselectAll();
    // The top item is opened here even if the listing left it closed. As refreshing is still true,
    // this is not recorded as the user's doing.
    const wxTreeItemId top = GetRootItem();
    if (top.IsOk() && ItemHasChildren(top))
        Expand(top);
    refreshing = false;
}

void DocGraphExplorer::selectElement(const WebHierarchicalElement* element)
{
    // SelectItem sends a selection event, so outside selection-only mode a change made here is
    // noted and forwarded to the host just as a click is.
    const wxTreeItemId item = itemOf(element);
    if (item.IsOk())
        SelectItem(item);
}

WebHierarchicalElement* DocGraphExplorer::getSelectedElement()
{
    // The control keeps its current item when it is unselected.
    const wxTreeItemId item = GetSelection();
    return item.IsOk() && IsSelected(item) ? elementOf(item) : nullptr;
}

WebHierarchicalElement* DocGraphExplorer::elementOf(const wxTreeItemId& item) const
{
    // The items carry no element of their own, since appendItem attaches no data; the listing
    // makes the match, within the project that is open now.
    return item.IsOk() ? listing.findElementForItem(item.GetID(), explorer::projectRoot()) : nullptr;
}

wxTreeItemId DocGraphExplorer::itemOf(const WebHierarchicalElement* element) const
{
    return wxTreeItemId(listing.findItemForElement(element));
}

void DocGraphExplorer::onSelectionChanged(wxTreeEvent&)
{
    if (refreshing || selectionOnly)
        return;
    WebHierarchicalElement* element = getSelectedElement();
    // Noted before the host is told, so a refresh set off by the host already knows the new pick.
    listing.notePicked(element);
    if (element)
        forwardPick(element);
    else
        CallAfter(&DocGraphExplorer::refreshTree);
}

void DocGraphExplorer::onItemActivated(wxTreeEvent& event)
{
    if (selectionOnly)
        return;
    WebHierarchicalElement* element = getSelectedElement();
    if (!element || !element->isOfType(ElementType::Page))
        return;
    if (!explorer::openPage(element))
        event.Skip();
}

void DocGraphExplorer::onBeginDrag(wxTreeEvent& event)
{
    if (selectionOnly)
        return;
    // An element without a parent cannot be moved, so its drag is not allowed.
    const WebHierarchicalElement* element = elementOf(event.GetItem());
    if (!element || !element->getParent())
        return;
    // Kept for onEndDrag, whose event names the drop target and not the dragged item. The toolkit
    // refuses a drag unless the handler calls Allow.
    dragItem = event.GetItem();
    event.Allow();
}

void DocGraphExplorer::onEndDrag(wxTreeEvent& event)
{
    if (selectionOnly)
        return;
    // A drop on empty space gives a null target, which decideDrop has to judge. The decision comes
    // before the undo step is opened, so a refused drop changes nothing.
    WebHierarchicalElement* target = elementOf(event.GetItem());
    WebHierarchicalElement* moved = elementOf(dragItem);
    if (explorer::decideDrop(moved, target).action == explorer::EDropAction::None)
        return;
    {
        // The inner block ends the step before the refresh is queued.
        UndoManager::ScopedUndoStep step;
        explorer::applyDrop(moved, target, UndoManager::get(true));
    }
    // The tree control still works on its items after this handler: they
    // are rebuilt once it is done with them.
    CallAfter(&refreshAfterMove);
}

std::unique_ptr<wxMenu> DocGraphExplorer::buildContextMenu()
{
    if (selectionOnly)
        return nullptr;
    using kem::render::toWx;
    using namespace kem::texts;
    const WebHierarchicalElement* element = getSelectedElement();
    const bool isPage = element && element->isOfType(ElementType::Page);
    auto menu = std::make_unique<wxMenu>();
    if (isPage)
    {
        menu->Append(explorer::openPageId, toWx(sMenuEditOpenPage), wxString());
        menu->AppendSeparator();
    }
    // The numbers from 6084 on have no entry in this control's event table, so these commands
    // travel on to the parent windows.
    appendMenuItemWithBitmap(*menu, 6084, toWx(sMenuEditAddPage), "htmlpage");
    appendMenuItemWithBitmap(*menu, 6086, toWx(sMenuEditAddFolder), "folder");
    // Offered only in the mode that sortSelected accepts.
    if (listing.getMode() == explorer::ListFoldersAndPages)
    {
        auto* sort = new wxMenu;
        sort->Append(sortAscendingId, toWx(sMenuEditSortAlphaAsc), wxString());
        sort->Append(sortDescendingId, toWx(sMenuEditSortAlphaDesc), wxString());
        menu->AppendSubMenu(sort, toWx(sMenuEditSort), wxString());
    }
    menu->AppendSeparator();
    appendMenuItemWithBitmap(*menu, 6023, toWx(sMenuEditCut), "edit_cut");
    appendMenuItemWithBitmap(*menu, 6024, toWx(sMenuEditCopy), "edit_copy");
    appendMenuItemWithBitmap(*menu, 6025, toWx(sMenuEditPaste), "edit_paste");
    appendMenuItemWithBitmap(*menu, 6026, toWx(sMenuEditDelete), "edit_delete");
    if (isPage)
    {
        menu->AppendSeparator();
        menu->Append(6057, toWx(sMenuEditHTMLCode), wxString());
    }
    return menu;
}

void DocGraphExplorer::onItemRightClick(wxTreeEvent& event)
{
    // buildContextMenu reads the selection and not the event's item, so the clicked item has to be
    // selected first.
    if (event.GetItem().IsOk())
        SelectItem(event.GetItem());
    // The menu is a member so that it outlives this handler; the last one is deleted before the
    // next is built.
    contextMenu.reset();
    contextMenu = buildContextMenu();
    if (contextMenu)
        PopupMenu(contextMenu.get());
}

void DocGraphExplorer::noteExpanded(const wxTreeItemId& item, bool expanded)
{
    if (refreshing)
        return;
    if (WebHierarchicalElement* element = elementOf(item))
        listing.noteExpanded(*element, expanded);
}

void DocGraphExplorer::onItemCollapsed(wxTreeEvent& event)
{
    noteExpanded(event.GetItem(), false);
}

void DocGraphExplorer::onItemExpanded(wxTreeEvent& event)
{
    noteExpanded(event.GetItem(), true);
}

void DocGraphExplorer::onBeginLabelEdit(wxTreeEvent& event)
{
    // The edited item, which the user selected first; a program's edit of
    // another item answers for that one.
    const WebHierarchicalElement* element = allowLabelEdit ? elementOf(event.GetItem()) : nullptr;
    // With label editing switched off, or for an item without an element, element is null and the
    // edit is vetoed as well.
    if (!element || !(element->isOfType(ElementType::Page) || element->isOfType(ElementType::Folder)))
        event.Veto();
}

void DocGraphExplorer::onEndLabelEdit(wxTreeEvent& event)
{
    if (event.IsEditCancelled())
    {
        event.Skip();
        return;
    }
    WebHierarchicalElement* element = elementOf(event.GetItem());
    if (!element)
        return;
    const kem::core::stringw typed = kem::render::fromWx(event.GetLabel());
    // Checked before the undo step is opened, so a name that does not fit leaves the model alone
    // and the veto brings the old label back.
    if (!fitsFileSystem(*element, typed))
    {
        event.Veto();
        // Not from inside the tree's own end of editing.
        CallAfter([this] { tellUser(this, kem::texts::sNameTooLongForFile); });
        return;
    }
    {
        UndoManager::ScopedUndoStep step;
        element->renameWithUndo(typed, UndoManager::get(true), true);
    }
    // The tree shows the name the model keeps, not the typed text: a
    // refused name comes back as it was.
    event.Veto();
    // The tree control still works on the edited item after this handler.
    CallAfter(&refreshAfterRename);
}

void DocGraphExplorer::onOpenPage(wxCommandEvent&)
{
    explorer::openPage(getSelectedElement());
}

// Sorts the children of one node: the selected element itself, or the parent when a page is
// selected. With page B of a folder selected, B and its siblings are put in order. With nothing
// selected, or a page without a parent, the project root is used.
void DocGraphExplorer::sortSelected(bool ascending)
{
    if (listing.getMode() != explorer::ListFoldersAndPages)
        return;
    WebHierarchicalElement* node = getSelectedElement();
    if (node && node->isOfType(ElementType::Page))
        node = node->getParent();
    if (!node)
        node = explorer::projectRoot();
    if (!node)
        return;
    {
        UndoManager::ScopedUndoStep step;
        explorer::sortChildDocuments(*node, ascending, UndoManager::get(true));
    }
    // Called directly and not queued: this runs from a menu command, not from inside one of the
    // tree's own events.
    refreshAfterMove();
}

void DocGraphExplorer::onSortAscending(wxCommandEvent&)
{
    sortSelected(true);
}

void DocGraphExplorer::onSortDescending(wxCommandEvent&)
{
    sortSelected(false);
}

void DocGraphExplorer::onChar(wxKeyEvent& event)
{
    // removeByKey does the deleting, so it stands last and runs only for the Delete key with
    // deleteWithKey set. When it returns false, the key is passed on like the others.
    if (!deleteWithKey || event.GetKeyCode() != WXK_DELETE || !explorer::removeByKey(getSelectedElement()))
        event.Skip();
}
