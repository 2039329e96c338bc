// The canvas's context menu: what can be done with the selected element,
// composed for what it is; the commands the canvas does not handle travel
// on to the page view and the main window.

#include "core/text/UiTexts.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "render/wx/WxText.h"
#include "ui/palette/EditorMenus.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/widgets/MenuItemWithBitmap.h"
#include "ui/canvas/WebDocumentEditor.h"

#include <wx/menu.h>

using kem::s32;
using kem::render::toWx;

namespace
{
// The hyperlink items for an element with or without a link.
void appendLinkItems(wxMenu& menu, bool hasLink)
{
    menu.AppendSeparator();
    appendMenuItemWithBitmap(menu, 6112, toWx(hasLink ? kem::texts::sTextEditLink : kem::texts::sTextInsertLink),
                             "link");
    if (hasLink)
        appendMenuItemWithBitmap(menu, 6113, toWx(kem::texts::sTextRemoveLink), nullptr);
}
} // namespace

// Works in three steps: bring the selection in line with what was clicked, place the caret when a
// link was hit, then build and show the menu. The order matters, because buildContextMenu takes no
// arguments and reads both the host's selection and textEditingElement as these steps leave them.
void WebDocumentEditor::onRightUp(wxMouseEvent& event)
{
    // Released ahead of the early returns below, so that none of them leaves the canvas holding
    // the mouse.
    if (mouseCaptured)
        releaseCapture();
    const kem::core::position2di point = windowToDoc(event.GetX(), event.GetY());
    IEditorHost* host = getEditorHost();
    if (!host)
        return;
    WebDocumentNode* hit =
        page ? page->findElementAt(point.X, point.Y, nullptr, false, true, false, 0, -1) : nullptr;
    // A click that hits no element counts as a click on the page itself, so the test below
    // compares the page with the selection.
    if (page && !hit)
        hit = page.get();
    // A right click on what is selected keeps the whole selection.
    if (!page || (!host->isInSelection(hit) && hit != getSelectedNodeOnPage(false, false, false)))
        selectAt(point.X, point.Y, true, event.ControlDown() || event.ShiftDown());

    // Read only now, since selectAt may just have changed it. It belongs to the main window and
    // can still be something outside this page, for which no menu is shown.
    WebHierarchicalElement* selected = host->getSelectedElement();
    if (!isOnThisPage(selected))
        return;
    // On a link in a text the caret goes into the link, so the link items
    // act on it.
    if (selected->isOfType(ElementType::TextNode) && !selected->isOfType(ElementType::MenuEntry))
    {
        auto* text = static_cast<WebDocumentTextNode*>(selected);
        // A click inside the marked text leaves the marking alone, so that the menu acts on it.
        // Otherwise a link under the mouse makes this text the edited one, and both
        // buildContextMenu and removeHyperlink then find that link through getHyperlinkAtCursor.
        if ((!text->hasSelection() || !text->hitTestSelection(point.X, point.Y)) &&
            text->getHyperlinkAtPoint(point.X, point.Y))
        {
            setTextEditingElement(text);
            text->beginTextEditingAt(point.X, point.Y);
            text->endTextEditing();
        }
    }
    if (wxMenu* menu = buildContextMenu())
        PopupMenu(menu, event.GetPosition());
}

wxMenu* WebDocumentEditor::buildContextMenu()
{
    IEditorHost* host = getEditorHost();
    WebHierarchicalElement* selected = host ? host->getSelectedElement() : nullptr;
    if (!isOnThisPage(selected))
        return nullptr;
    auto* element = static_cast<WebDocumentNode*>(selected);
    // The menu built last time is freed here, so a pointer from an earlier call must not be used
    // after this one. The return above leaves the old menu in place.
    delete contextMenu;
    contextMenu = new wxMenu;
    wxMenu& menu = *contextMenu;
    // The edited text need not be the selected element: a menu can be selected while one of its
    // entries is being edited.
    WebDocumentTextNode* edited = textEditingElement.get();

    appendMenuItemWithBitmap(menu, 6023, toWx(kem::texts::sMenuEditCut), "edit_cut");
    appendMenuItemWithBitmap(menu, 6024, toWx(kem::texts::sMenuEditCopy), "edit_copy");
    appendMenuItemWithBitmap(menu, 6025, toWx(kem::texts::sMenuEditPaste), "edit_paste");
    appendMenuItemWithBitmap(menu, 6026, toWx(kem::texts::sMenuEditDelete), "edit_delete");

    if (element->isOfType(ElementType::Image))
    {
        menu.AppendSeparator();
        // The numbers given to the items here must match ECanvasCommand in
        // WebDocumentEditorCommands.cpp, where onCanvasCommand switches on them.
        appendMenuItemWithBitmap(menu, 6087, toWx(kem::texts::sEditResizeToOriginalSize), nullptr);
        appendMenuItemWithBitmap(menu, 6088, toWx(kem::texts::sEditReloadImageFromDisk), nullptr);
    }

    if (element->isOfType(ElementType::MenuEntry))
    {
        // The position counts menu entries only, not text runs or other children. Of three
        // entries, the first (0) gets only the Down item, the second (1) both and the last (2)
        // only Up, in line with moveSelectedMenuEntry, which does nothing at either end. A single
        // entry gets neither item and no separator.
        const s32 index = element->getIndexAmongSameType();
        const s32 count =
            element->getParent() ? element->getParent()->countChildrenOfTypeExact(element->getType()) : 0;
        if (count >= 2 || index > 0)
            menu.AppendSeparator();
        if (index > 0)
            appendMenuItemWithBitmap(menu, 6055, toWx(kem::texts::sMenuViewMoveMenuEntryUp) + "\tShift+PageUp",
                                     nullptr);
        if (index < count - 1)
            appendMenuItemWithBitmap(menu, 6056,
                                     toWx(kem::texts::sMenuViewMoveMenuEntryDown) + "\tShift+PageDown", nullptr);
    }
    else if (element != page.get() && element->isNotInTextFlow())
    {
        // Elements in the text flow take no part in the stacking, so they get no such items. All
        // four appear even for an element already at the front or back; the command then finds no
        // stacked sibling to pass and changes nothing.
        menu.AppendSeparator();
        appendMenuItemWithBitmap(menu, 6051, toWx(kem::texts::sMenuViewMoveToFront), "move_tofront");
        appendMenuItemWithBitmap(menu, 6052, toWx(kem::texts::sMenuViewMoveToBack), "move_toback");
        appendMenuItemWithBitmap(menu, 6053, toWx(kem::texts::sMenuViewMoveForward), "move_forward");
        appendMenuItemWithBitmap(menu, 6054, toWx(kem::texts::sMenuViewMoveBack), "move_back");
    }

    bool linkGroup = false;
    bool insertMenu = false;
    if (element->isOfType(ElementType::Image) || element->isOfType(ElementType::Shape) ||
        element->isOfType(ElementType::FlexibleShape) || element->isOfType(ElementType::MenuEntry))
    {
        appendLinkItems(menu, element->getHyperlink() != nullptr);
        linkGroup = insertMenu = true;
    }
    else if (element->isOfType(ElementType::Menu) && edited && edited->isOfType(ElementType::MenuEntry))
    {
        // The link looked at is the edited entry's, not the menu's, and removeHyperlink also turns
        // to the edited text first.
        appendLinkItems(menu, edited->getHyperlink() != nullptr);
        linkGroup = insertMenu = true;
    }
    else if (edited)
    {
        // A bare caret outside a link gets only the Insert submenu, a caret inside a link gets the
        // link items as well, and marked text gets the link items without the Insert submenu.
        const bool hasLink = edited->getHyperlinkAtCursor() != nullptr;
        if (hasLink || edited->hasSelection())
        {
            appendLinkItems(menu, hasLink);
            linkGroup = true;
        }
        insertMenu = !edited->hasSelection();
    }
    else
        insertMenu = true;
    if (insertMenu)
    {
        menu.AppendSeparator();
        menu.AppendSubMenu(buildInsertMenu(false, false, true, false), toWx(kem::texts::sMenuInsert));
    }

    // Needs no separator of its own: each branch above sets insertMenu or linkGroup, so a group is
    // already open.
    if (element->isOfType(ElementType::Table) || element->isOfType(ElementType::TableCell))
        menu.AppendSubMenu(buildTableEditMenu(), toWx(kem::texts::sToolNameTable));

    bool textMenus = false;
    if (edited || element->isOfType(ElementType::TextNode))
    {
        if (!insertMenu && !linkGroup)
            menu.AppendSeparator();
        // Symbols depend on a text being edited, while line height depends on the selected element
        // being a text, so either submenu can appear without the other.
        if (edited)
            menu.AppendSubMenu(buildSymbolMenu(), toWx(kem::texts::sMenuInsertSpecialSymbol));
        if (element->isOfType(ElementType::TextNode))
            menu.AppendSubMenu(buildLineHeightMenu(), toWx(kem::texts::sTextFormatLineHeight));
        textMenus = true;
    }
    if (element->isInTextFlow())
    {
        if (!insertMenu && !linkGroup && !textMenus)
            menu.AppendSeparator();
        menu.AppendSubMenu(buildTextFloatMenu(), toWx(kem::texts::sTextFloatMenuName));
    }

    appendMenuItemWithBitmap(menu, 6059, toWx(kem::texts::sTextEditShadow), "shadow");
    if (element->canHaveBoxShadow())
        appendMenuItemWithBitmap(menu, 6060, toWx(kem::texts::sEditBoxShadow), "boxshadow");
    menu.AppendSeparator();
    if (page->isResponsive())
        appendMenuItemWithBitmap(menu, 6090, toWx(kem::texts::sMenuEditBreakpoints), nullptr, wxITEM_CHECK);
    // A code element gets its own code dialog (editSelectedCode) in place of the HTML code one, so
    // exactly one of the two items is shown.
    if (element->isOfType(ElementType::WebCodeElement))
        appendMenuItemWithBitmap(menu, 6091, toWx(kem::texts::sMenuEditCodeElement), nullptr, wxITEM_CHECK);
    else
        appendMenuItemWithBitmap(menu, 6089, toWx(kem::texts::sMenuEditHTMLCode), nullptr, wxITEM_CHECK);
    appendMenuItemWithBitmap(menu, 6050, toWx(kem::texts::sMenuViewShowOutlines), nullptr, wxITEM_CHECK);
    return contextMenu;
}
