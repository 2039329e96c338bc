#include "ui/explorer/ExplorerWindowSupport.h"

#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"
#include "ui/explorer/ExplorerListing.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/view/MainView.h"
#include "ui/shell/NamedBitmaps.h"
#include "ui/palette/ToolPaletteEntries.h"

#include <wx/imaglist.h>

namespace explorer
{
namespace
{
constexpr int pictureSize = 16;
} // namespace

wxImageList* makeImageList(bool elementBrowser)
{
    auto* images = new wxImageList(pictureSize, pictureSize, true);
    const wxBitmap rootPicture = getNamedBitmap(basePictureName(pictureRoot, elementBrowser), pictureSize);
    const auto add = [&](const wxBitmap& bitmap) { images->Add(bitmap.IsOk() ? bitmap : rootPicture); };
    for (kem::s32 index = pictureRoot; index < pictureFirstTool; ++index)
        add(getNamedBitmap(basePictureName(index, elementBrowser), pictureSize));
    const kem::core::array<SToolbarPaletteEntry>& rows = getToolPaletteEntries();
    for (kem::u32 row = 0; row < toolPaletteRowCount(); ++row)
        add(rows[row].label && rows[row].label[0] ? getNamedBitmap(rows[row].icon, pictureSize) : rootPicture);
    return images;
}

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
    const WebDocumentView* before = notebook->getCurrentView();
    notebook->findViewForPage(static_cast<Diagram*>(element), true, true);
    return notebook->getCurrentView() != before;
}

bool removeByKey(WebHierarchicalElement* element)
{
    IEditorHost* host = getEditorHost();
    if (!host || !element || !element->getParent() || element->isOfType(ElementType::Page))
        return false;
    {
        UndoManager::ScopedUndoStep step;
        element->removeFromParent(UndoManager::get(true));
    }
    host->setSelectedElement(nullptr, true, true);
    host->updateViews(true, true, true, false);
    return true;
}
} // namespace explorer
