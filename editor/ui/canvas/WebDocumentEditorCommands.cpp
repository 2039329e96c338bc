// The commands that act on the selected element of the canvas's page:
// z-order moves, hyperlink removal, the picture's size and file, a code
// element's code.

#include "core/text/kemHtmlText.h"
#include "elements/basic/WebDocumentImageNode.h"
#include "elements/code/WebDocumentNodeWebCodeElement.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextSpan.h"
#include "model/tree/UndoManager.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"
#include "ui/canvas/ElementPlacement.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/properties/IPropertyDialogs.h"

using kem::s32;

namespace
{
enum ECanvasCommand
{
    MoveToFront = 6051,
    MoveToBack = 6052,
    MoveForward = 6053,
    MoveBackward = 6054,
    MoveMenuEntryUp = 6055,
    MoveMenuEntryDown = 6056,
    RestoreImageSize = 6087,
    ReloadImage = 6088,
    EditHtmlCode = 6089,
    EditBreakpoints = 6090,
    RemoveHyperlink = 6113,
    EditCodeElement = 6091,
};

// Whether child is an element placed on its own, drawn in child-list order:
// a page element outside the text flow. Text runs and anchored elements
// among the children do not take part in the stacking.
bool isStacked(const WebHierarchicalElement* child)
{
    return child->isOfType(ElementType::DocumentNode) && static_cast<const WebDocumentNode*>(child)->isNotInTextFlow();
}

// The child index of the nearest stacked sibling after (forward) or before
// element; -1 when there is none, so that the element already stands last
// or first in the stacking.
s32 nearestStackedSibling(const WebDocumentNode* element, bool forward)
{
    const WebHierarchicalElement* parent = element->getParent();
    const s32 own = parent->getChildIndex(element);
    s32 found = -1;
    s32 index = 0;
    for (WebHierarchicalElement* child : parent->getChildren())
    {
        if (child != element && isStacked(child))
        {
            if (!forward && index < own)
                found = index;
            if (forward && index > own)
                return index;
        }
        ++index;
    }
    return found;
}
} // namespace

void WebDocumentEditor::onCanvasCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case MoveToFront:
        moveSelectionToFront();
        break;
    case MoveToBack:
        moveSelectionToBack();
        break;
    case MoveForward:
        moveSelectionForward();
        break;
    case MoveBackward:
        moveSelectionBackward();
        break;
    case RestoreImageSize:
        onRestoreImageSize();
        break;
    case ReloadImage:
        onReloadImage();
        break;
    case EditHtmlCode:
        onEditHTMLCode();
        break;
    case EditBreakpoints:
        onEditBreakpoints();
        break;
    case RemoveHyperlink:
        removeHyperlink();
        break;
    case EditCodeElement:
        editSelectedCode();
        break;
    case MoveMenuEntryUp:
        moveSelectedMenuEntry(false);
        break;
    case MoveMenuEntryDown:
        moveSelectedMenuEntry(true);
        break;
    default:
        event.Skip();
        break;
    }
}

void WebDocumentEditor::reorderChild(WebDocumentNode* element, s32 index)
{
    WebHierarchicalElement* parent = element->getParent();
    // The element lives on through the step's own reference.
    kem::RefPtr<WebDocumentNode> held = kem::RefPtr<WebDocumentNode>::share(element);
    {
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        element->removeFromParent(undo);
        if (index < 0)
            parent->addChild(element, undo);
        else
            parent->insertChild(element, index, undo);
    }
    relayoutPage();
    Refresh(false);
}

bool WebDocumentEditor::moveSelectedMenuEntry(bool down)
{
    WebDocumentNode* entry = getSelectedNodeOnPage(false, false, true);
    if (!entry || !entry->isOfType(ElementType::MenuEntry) || !entry->getParent())
        return false;
    // The neighbouring entry; the text runs and the link among an entry's
    // children keep their places.
    const WebHierarchicalElement* parent = entry->getParent();
    const s32 own = parent->getChildIndex(entry);
    s32 neighbour = -1;
    s32 index = 0;
    for (WebHierarchicalElement* child : parent->getChildren())
    {
        if (child != entry && child->getType() == ElementType::MenuEntry)
        {
            if (!down && index < own)
                neighbour = index;
            if (down && index > own)
            {
                neighbour = index;
                break;
            }
        }
        ++index;
    }
    if (neighbour < 0)
        return false;
    // With the entry taken out a later neighbour moves down one place; the
    // entry lands just after it. Index 0 would mean "first" all the same.
    reorderChild(entry, neighbour);
    return true;
}

// Each move takes the element past stacked siblings only: a move that would
// pass nothing but text runs changes nothing and leaves no undo step. The
// indices are those of the child list with the element taken out.
void WebDocumentEditor::moveSelectionToFront()
{
    WebDocumentNode* element = getSelectedNodeOnPage(true, true, false);
    if (!canReorderSelection() || nearestStackedSibling(element, true) < 0)
        return;
    reorderChild(element, -1);
}

void WebDocumentEditor::moveSelectionToBack()
{
    WebDocumentNode* element = getSelectedNodeOnPage(true, true, false);
    if (!canReorderSelection() || nearestStackedSibling(element, false) < 0)
        return;
    reorderChild(element, 0);
}

void WebDocumentEditor::moveSelectionForward()
{
    WebDocumentNode* element = getSelectedNodeOnPage(true, true, false);
    if (!canReorderSelection())
        return;
    // Just after the next stacked sibling, which moves down one place when
    // the element is taken out before it.
    const s32 next = nearestStackedSibling(element, true);
    if (next >= 0)
        reorderChild(element, next);
}

void WebDocumentEditor::moveSelectionBackward()
{
    WebDocumentNode* element = getSelectedNodeOnPage(true, true, false);
    if (!canReorderSelection())
        return;
    // Just before the previous stacked sibling.
    const s32 previous = nearestStackedSibling(element, false);
    if (previous >= 0)
        reorderChild(element, previous);
}

bool WebDocumentEditor::removeHyperlink()
{
    UndoManager* undo = UndoManager::get(true);
    if (WebDocumentTextNode* text = textEditingElement.get())
    {
        if (WebHyperlinkData* link = text->getHyperlinkAtCursor())
        {
            {
                // Every run of the link loses it, not only the one under the caret.
                UndoManager::ScopedUndoStep step(undo);
                for (WebTextSpan* run : text->collectRunsOfLink(link))
                    run->setHyperlink(nullptr, undo);
            }
            relayoutPage();
            Refresh(false);
            return true;
        }
        if (text->getHyperlink())
        {
            UndoManager::ScopedUndoStep step(undo);
            text->setHyperlink(nullptr, undo);
            return true;
        }
        return false;
    }
    WebDocumentNode* element = getSelectedNodeOnPage(true, false, false);
    if (!element || !element->getHyperlink())
        return false;
    UndoManager::ScopedUndoStep step(undo);
    element->setHyperlink(nullptr, undo);
    return true;
}

void WebDocumentEditor::onRestoreImageSize()
{
    auto* image = dynamic_cast<WebDocumentImageNode*>(getSelectedNodeOnPage(false, true, false));
    if (!image || !image->getImage())
        return;
    {
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        ElementPlacement(layoutWidth(), undo)
            .resize(*image, image->getImage()->getWidth(), image->getImage()->getHeight());
    }
    relayoutPage();
    Refresh(false);
}

void WebDocumentEditor::onReloadImage()
{
    auto* image = dynamic_cast<WebDocumentImageNode*>(getSelectedNodeOnPage(false, true, false));
    kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
    if (!image || !image->getImage() || !renderer)
        return;
    renderer->loadImage(image->getImage());
    renderer->releaseCachedImages();
    relayoutPage();
    Refresh(false);
}

void WebDocumentEditor::onEditHTMLCode()
{
    IEditorHost* host = getEditorHost();
    WebDocumentNode* element = getSelectedNodeOnPage(true, true, false);
    if (host && element)
        host->editHtmlCode(element);
}

void WebDocumentEditor::onEditBreakpoints()
{
    IEditorHost* host = getEditorHost();
    WebDocumentNode* element = getSelectedNodeOnPage(true, true, false);
    if (host && element && host->editBreakpoints(element))
        host->updateViews(false, false, true, false);
}

bool WebDocumentEditor::editSelectedCode()
{
    WebDocumentNode* selected = getSelectedNodeOnPage(false, false, false);
    if (selected && selected->isLayoutControlledByContainer() && selected->getLayoutContainer())
        selected = selected->getLayoutContainer();
    if (!selected || !selected->isOfType(ElementType::WebCodeElement))
        return false;
    auto* element = static_cast<WebDocumentNodeWebCodeElement*>(selected);
    IPropertyDialogs* dialogs = propertyDialogsSlot.get();
    if (!dialogs)
        return true;
    // A double click leaves the mouse held by the canvas; the dialog needs it.
    if (mouseCaptured)
    {
        releaseCapture();
        mouseDown = false;
        dragBounds = kem::core::recti(0, 0, 0, 0);
    }
    kem::core::stringw code = element->getCode();
    if (!dialogs->editCode(this, code, element->getEditorNote()))
        return true;
    // Word processors' curly quotes would break the author's code.
    kem::core::replaceTypographicQuotes(code);
    {
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        element->setCode(code, undo);
    }
    if (IEditorHost* host = getEditorHost())
        host->updateViews(false, false, true, false);
    return true;
}
