// The commands that act on the selected element of the canvas's page:
// z-order moves, hyperlink removal, the picture's size and file.

#include "elements/WebDocumentImageNode.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/tree/UndoManager.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"
#include "ui/canvas/WebDocumentEditor.h"

using kem::s32;

namespace
{
enum ECanvasCommand
{
    MoveToFront = 6051,
    MoveToBack = 6052,
    MoveForward = 6053,
    MoveBackward = 6054,
    RestoreImageSize = 6087,
    ReloadImage = 6088,
    RemoveHyperlink = 6113,
};

// The number of page elements outside the text flow before element among
// its parent's children.
s32 placedElementsBefore(const WebDocumentNode* element)
{
    s32 count = 0;
    for (WebHierarchicalElement* child : element->getParent()->getChildren())
    {
        if (child == element)
            break;
        if (child->isOfType(ElementType::DocumentNode) && static_cast<WebDocumentNode*>(child)->isNotInTextFlow())
            ++count;
    }
    return count;
}
} // namespace

void WebDocumentEditor::onCanvasCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case MoveToFront: moveSelectionToFront(); break;
    case MoveToBack: moveSelectionToBack(); break;
    case MoveForward: moveSelectionForward(); break;
    case MoveBackward: moveSelectionBackward(); break;
    case RestoreImageSize: onRestoreImageSize(); break;
    case ReloadImage: onReloadImage(); break;
    case RemoveHyperlink: removeHyperlink(); break;
    default: event.Skip(); break;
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

void WebDocumentEditor::moveSelectionToFront()
{
    WebDocumentNode* element = getSelectedNodeOnPage(true, true, false);
    if (!canReorderSelection() || element->getNextSibling() == nullptr)
        return;
    reorderChild(element, -1);
}

void WebDocumentEditor::moveSelectionToBack()
{
    WebDocumentNode* element = getSelectedNodeOnPage(true, true, false);
    if (!canReorderSelection() || element->getPreviousSibling() == nullptr)
        return;
    reorderChild(element, 0);
}

void WebDocumentEditor::moveSelectionForward()
{
    WebDocumentNode* element = getSelectedNodeOnPage(true, true, false);
    if (!canReorderSelection() || element->getNextSibling() == nullptr)
        return;
    reorderChild(element, placedElementsBefore(element) + 1);
}

void WebDocumentEditor::moveSelectionBackward()
{
    WebDocumentNode* element = getSelectedNodeOnPage(true, true, false);
    if (!canReorderSelection() || element->getPreviousSibling() == nullptr)
        return;
    const s32 before = placedElementsBefore(element);
    if (before < 1)
        return;
    reorderChild(element, before - 1);
}

bool WebDocumentEditor::removeHyperlink()
{
    UndoManager* undo = UndoManager::get(true);
    if (WebDocumentTextNode* text = textEditingElement.get())
    {
        if (WebHyperlinkData* link = text->getHyperlinkAtCursor())
        {
            {
                UndoManager::ScopedUndoStep step(undo);
                link->removeFromParent(undo);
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
        image->setSize(image->getImage()->getWidth(), image->getImage()->getHeight(), undo);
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
