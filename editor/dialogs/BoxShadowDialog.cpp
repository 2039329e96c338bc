/*
 * Holds one shadow value between the selection and a property window. syncFromSelection copies the
 * value from the element that owns it and shows the adapter; applyToSelection writes the pane's
 * value to the owners of all selected elements.
 */
#include "dialogs/BoxShadowDialog.h"

#include "dialogs/ShadowAdapters.h"
#include "model/element/WebDocumentNode.h"
#include "model/tree/UndoManager.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/properties/PropertyWindow.h"


#include <algorithm>
#include <vector>

// A table cell stands for its enclosing table and a menu entry for its menu; another element
// stands for itself. Null when there is no such ancestor or the result is not a document node, so
// the cast is made only after the type check.
WebDocumentNode* boxShadowOwnerOf(WebHierarchicalElement* element)
{
    if (!element)
        return nullptr;
    WebHierarchicalElement* owner = element;
    if (element->getType() == ElementType::TableCell)
        owner = element->findAncestorOfType(ElementType::Table);
    else if (element->getType() == ElementType::MenuEntry)
        owner = element->findAncestorOfType(ElementType::Menu);
    return owner && owner->isOfType(ElementType::DocumentNode) ? static_cast<WebDocumentNode*>(owner) : nullptr;
}

BoxShadowDialog::BoxShadowDialog(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 400), 0, "panel")
{
    adapter = kem::RefPtr<WebBoxShadowDeserializer>::adopt(new WebBoxShadowDeserializer(this));
    properties = fillShadowPane(*this, *this);
}

BoxShadowDialog::~BoxShadowDialog()
{
    // The adapter may outlive the pane in an undo record or the property
    // window's hold; it must not reach back into a pane that is gone.
    properties->setChangeReceiver(nullptr);
    adapter->forgetPane();
}

// An element that cannot have a shadow empties the pane and still counts as success. False means
// that no owner was found, and then the shadow and the shown element stay as they were.
bool BoxShadowDialog::syncFromSelection(WebHierarchicalElement* element)
{
    const bool carries = element && element->isOfType(ElementType::DocumentNode) &&
                         static_cast<WebDocumentNode*>(element)->canHaveBoxShadow();
    if (!carries)
    {
        properties->setShownElement(nullptr);
        properties->refresh();
        return true;
    }
    WebDocumentNode* owner = boxShadowOwnerOf(element);
    if (!owner)
        return false;
    shadow = owner->getBoxShadow();
    properties->setShownElement(adapter.get());
    properties->refresh();
    return true;
}

void BoxShadowDialog::applyToSelection()
{
    IEditorHost* host = getEditorHost();
    WebHierarchicalElement* selected = host ? host->getSelectedElement() : nullptr;
    if (!selected || !selected->isOfType(ElementType::DocumentNode))
        return;
    // A copy of the pointers, so the loop does not depend on the host's list while elements are
    // changed. The selected element is added in case the list lacks it; the check against done
    // drops it if it is there twice.
    std::vector<WebHierarchicalElement*> work;
    const kem::core::array<WebHierarchicalElement*>& list = host->getSelectionList();
    for (kem::u32 i = 0; i < list.size(); ++i)
        work.push_back(list[i]);
    work.push_back(selected);

    // Stays open until the function returns, so it spans every setBoxShadow call below.
    UndoManager::ScopedUndoStep step;
    UndoManager* undo = UndoManager::get(true);
    std::vector<WebDocumentNode*> done;
    for (WebHierarchicalElement* entry : work)
    {
        // Compared by owner, not by entry: three selected cells of one table lead to the same
        // table, which is set once.
        WebDocumentNode* owner = boxShadowOwnerOf(entry);
        if (!owner || !owner->canHaveBoxShadow() || std::find(done.begin(), done.end(), owner) != done.end())
            continue;
        owner->setBoxShadow(shadow, undo);
        done.push_back(owner);
    }
    host->updateViews(false, false, true, false);
}
