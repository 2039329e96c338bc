/*
 * Connects the explorer windows to the editor host: finds the element a listing starts from, opens
 * pages in the main view and removes elements under undo. Without a host, the lookups give null
 * and the actions return false.
 */
#include "ui/explorer/ExplorerWindowSupport.h"

#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/explorer/ExplorerListing.h"
#include "ui/view/MainView.h"

namespace explorer
{
WebHierarchicalElement* projectRoot()
{
    IEditorHost* host = getEditorHost();
    return host ? host->getDocument() : nullptr;
}

WebHierarchicalElement* listedTop(kem::s32 mode)
{
    IEditorHost* host = getEditorHost();
    if (!host)
        return nullptr;
    if (mode == ListPageOutline)
        return host->getCurrentPage();
    return host->getDocument();
}

bool openPage(WebHierarchicalElement* element)
{
    IEditorHost* host = getEditorHost();
    MainView* notebook = host ? host->getMainView() : nullptr;
    if (!notebook || !element || !element->isOfType(ElementType::Page))
        return false;
    // Success is judged by whether the current view changed, so a page already in front counts as
    // not opened.
    const WebDocumentView* before = notebook->getCurrentView();
    notebook->findViewForPage(static_cast<Diagram*>(element), true, true);
    return notebook->getCurrentView() != before;
}

bool removeByKey(WebHierarchicalElement* element)
{
    IEditorHost* host = getEditorHost();
    if (!host || !element || !element->getParent() || element->isOfType(ElementType::Document))
        return false;
    {
        // The step ends with this scope, before the host updates its views.
        UndoManager::ScopedUndoStep step;
        element->removeFromParent(UndoManager::get(true));
    }
    // The selection could still point at the removed element.
    host->setSelectedElement(nullptr, true, true);
    host->updateViews(true, true, true, false);
    return true;
}
} // namespace explorer
