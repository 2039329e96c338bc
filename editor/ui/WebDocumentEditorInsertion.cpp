// Placing a new element with an insertion tool and committing a handle
// drag: each one user action, one undo step.

#include "core/IAttributes.h"
#include "core/UiTexts.h"
#include "elements/WebDocumentImageNode.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"
#include "render/wx/WxText.h"
#include "ui/IEditorHost.h"
#include "ui/WebDocumentEditor.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

using kem::s32;
using kem::core::position2di;
using kem::core::recti;

namespace
{
// The codes are written as the Parts name them; four characters each.
bool isAnyOf(ElementTypeCode type, std::initializer_list<const char*> codes)
{
    // Packs each code with its first character in the lowest byte, so "text" becomes 0x74786574,
    // and compares whole numbers. Four characters are read from every entry, so a list must not
    // hold a shorter code. The cast through unsigned char keeps a character above 127 from
    // spreading its sign into the higher bytes.
    for (const char* code : codes)
        if (type == (static_cast<ElementTypeCode>(static_cast<unsigned char>(code[0])) |
                     static_cast<ElementTypeCode>(static_cast<unsigned char>(code[1])) << 8 |
                     static_cast<ElementTypeCode>(static_cast<unsigned char>(code[2])) << 16 |
                     static_cast<ElementTypeCode>(static_cast<unsigned char>(code[3])) << 24))
            return true;
    return false;
}

// w percent of the parent wide, h pixels high (-1: automatic).
void sizeInPercent(WebDocumentNode* node, s32 widthPercent, s32 height)
{
    node->setSizeWithUndo(widthPercent, height, nullptr);
    node->setSizeXInPercent(true, nullptr);
}

// The settings a new element of type gets beyond the factory's.
void applyNewElementSettings(WebDocumentNode* node, ElementTypeCode type, bool responsive, kem::render::WebImage* image)
{
    // Read before a branch writes a size: the table and menu branches below pass it back, so those
    // elements keep this height while their width becomes a percentage.
    const s32 currentHeight = node->getSize().Height;
    // The first matching branch ends the choice. Branches above the test of responsive apply to
    // both kinds of page; those after it are reached on responsive pages only, so the side on
    // which a new type is added matters.
    if (isAnyOf(type, {"text", "rtxt", "hed1", "hed2", "hed3", "hed4", "hed5"}))
    {
        static_cast<WebDocumentTextNode*>(node)->insertText(kem::texts::sWebInitialTextAreaContent, 0, nullptr);
        // On a responsive page plain text and headings change to -1 by -1 once they hold their
        // text; "rtxt" keeps the size it was created with.
        if (responsive && !isAnyOf(type, {"rtxt"}))
            node->setSize(-1, -1, nullptr);
    }
    else if (isAnyOf(type, {"imge"}))
    {
        if (auto* picture = dynamic_cast<WebDocumentImageNode*>(node); picture && image)
        {
            picture->setImage(image);
            // The picture's own pixels become the size: an 800 by 600 file gives an 800 by 600
            // element.
            node->setSize(image->getWidth(), image->getHeight(), nullptr);
        }
    }
    else if (isAnyOf(type, {"rimg", "rimf"}))
    {
        if (auto* picture = dynamic_cast<WebDocumentImageNode*>(node); picture && image)
            picture->setImage(image);
        sizeInPercent(node, 50, -1);
    }
    else if (isAnyOf(type, {"fspe", "fspf"}))
        node->setSize(150, 40, nullptr);
    else if (isAnyOf(type, {"bord"}))
        node->setAcceptsDraggedLayoutChildren(true);
    else if (!responsive)
        return;
    else if (isAnyOf(type, {"tabl", "phpc", "pdfd", "form", "html", "ifrm", "jscr", "flas", "qckt", "java"}))
        sizeInPercent(node, 50, currentHeight);
    else if (isAnyOf(type, {"menu", "imgg", "slid"}))
        sizeInPercent(node, 100, currentHeight);
    else if (isAnyOf(type, {"cphd"}))
        sizeInPercent(node, 100, -1);
    else if (isAnyOf(type, {"htv5"}))
        sizeInPercent(node, 50, -1);
    else if (isAnyOf(type, {"yutb"}))
        sizeInPercent(node, 50, 200);
}
} // namespace

// Finds the element under the document point, settles the picture question if the tool has one,
// then creates, places and selects the new element inside one undo step. Without a page nothing
// happens, and without an element under the point the page itself becomes the container.
void WebDocumentEditor::insertElementAt(ElementTypeCode type, s32 x, s32 y, bool resetTool)
{
    if (!page)
        return;
    IEditorHost* host = getEditorHost();
    const bool responsive = page->isResponsive();
    // One answer used three times: for the search just below, for choosing a place between a
    // text's children, and for the position type at the end.
    const bool inFlow = WebDocumentNode::shouldInsertInTextFlow(type, responsive);
    WebDocumentNode* target = page->findElementAt(x, y, nullptr, true, true, false, inFlow ? -5 : 0, -1);
    if (!target)
        target = page.get();
    resetDragState();

    // Stays null for tools without a picture. The picture tools return early unless it is set, so
    // a cancelled dialog creates no element.
    kem::render::WebImage* image = nullptr;
    // These tools ask a question first, so they are put away whatever the
    // answer and whatever Ctrl says.
    if (isAnyOf(type, {"tabl", "rlcl", "fspe", "fspf"}) && host)
        host->setCurrentToolType(ElementType::Unknown);
    if (isAnyOf(type, {"imge", "rimg", "rimf"}))
    {
        wxFileDialog chooser(this, kem::render::toWx(kem::texts::sDocumentFileLoadDialogCaption), wxEmptyString,
                             wxEmptyString, kem::render::toWx(kem::texts::sImageFileLoadDialogExtensions), wxFD_OPEN);
        const bool chosen = chooser.ShowModal() == wxID_OK;
        // Choosing a picture is a question of its own: the tool is put away
        // whatever the answer.
        if (host)
            host->setCurrentToolType(ElementType::Unknown);
        kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
        // Cancelling leaves image null without a message, while a chosen file that does not load
        // is reported first. Both end in the early return.
        if (chosen && renderer)
        {
            image = renderer->getImage(kem::render::fromWx(chooser.GetPath()), true, true);
            if (!image)
                wxMessageBox(kem::render::toWx(kem::texts::sImageFileLoadErrorText),
                             kem::render::toWx(kem::texts::sAppTitleShort), wxOK, this);
        }
        if (!image)
        {
            Refresh(false);
            return;
        }
    }

    // The step opens only after the file dialog has closed, so giving up there records nothing.
    UndoManager* undo = UndoManager::get(true);
    {
        UndoManager::ScopedUndoStep step(undo);
        WebHierarchicalElement* created = nullptr;
        if (inFlow && target->isOfType(ElementType::TextNode))
        {
            s32 index = 0;
            // The index is taken before the element is created, so it refers to the text's
            // children without the new one. The element is then created under target and moved to
            // that index.
            insertMarkRect = static_cast<WebDocumentTextNode*>(target)->getDropCaret(x, y, 0, &index, nullptr);
            created = createElementByType(type, target, undo);
            if (created && created->isOfType(ElementType::DocumentNode))
                static_cast<WebDocumentTextNode*>(target)->insertChildAt(created, index, undo);
            resetDragState();
        }
        else
            created = createElementByType(type, target, undo);

        if (created && created->isOfType(ElementType::DocumentNode))
        {
            auto* node = static_cast<WebDocumentNode*>(created);
            const position2di origin = target->getLayoutPos();
            if (responsive)
            {
                node->setPositionXInPercent(true);
                node->setPositionYInPercent(true);
            }
            // The settings from here on get a null undo manager where they take one. The creation
            // is what the step records, so undoing it removes the element together with its
            // settings.
            node->setPosition(x - origin.X, y - origin.Y, nullptr);
            applyNewElementSettings(node, type, responsive, image);
            // The parent is tested as well as inFlow: a type meant for the text flow that landed
            // directly on the page, for instance, keeps its free position.
            if (inFlow && node->getParent() && node->getParent()->isOfType(ElementType::TextNode))
                node->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
            if (host)
                host->setSelectedElement(node, true, true);
        }
        if (created)
        {
            // Gives back the reference that creating the element left here, so created and node
            // must not be used below this call. A null result skips the relayout too.
            created->drop();
            relayoutPage();
            Refresh(false);
        }
        // With resetTool false the tool stays armed for the next click, except for the tools
        // already put away above.
        if (resetTool && host)
            host->setCurrentToolType(ElementType::Unknown);
    }
}

// Turns the rectangles of the running drag into stored parents, positions and sizes. The step
// encloses the whole loop, so one undo takes back a drag of several elements. Without an active
// handle or a page nothing is recorded.
void WebDocumentEditor::commitDrag()
{
    if (activeHandle == canvasgeometry::noHandle || !page)
        return;
    UndoManager* undo = UndoManager::get(true);
    {
        UndoManager::ScopedUndoStep step(undo);
        const bool move = activeHandle == canvasgeometry::moveHandle;
        for (kem::u32 i = 0; i < dragRects.size(); ++i)
        {
            WebDocumentNode* element = dragRects[i].element;
            if (!element)
                continue;
            // An element inside another dragged one moves with it.
            bool insideAnother = false;
            // With a box and a picture inside it both dragged, only the box is handled here;
            // handling the picture too would apply the movement to it a second time.
            for (kem::u32 j = 0; j < dragRects.size(); ++j)
                insideAnother |= j != i && dragRects[j].element && element->hasAncestor(dragRects[j].element);
            if (insideAnother)
                continue;

            WebDocumentNode* target = dropTarget;
            // The target must be on this page and may be neither the element nor something inside
            // it, as a parent moved into its own child would close the tree into a loop.
            const bool targetUsable = target && target->getPage(true) == page.get() && target != element &&
                                      !element->isAncestorOf(target, true);
            if (move && element->isInTextFlow())
            {
                // An element in the text flow has no free position to store; moving it means a new
                // index in a text. If the target is no text or refuses the type, the element stays
                // where it was.
                if (!targetUsable || !target->acceptsDraggedChild(element->getType()) ||
                    !target->isOfType(ElementType::TextNode))
                    continue;
                if (target != element->getParent())
                {
                    element->setParent(target, undo);
                    target->onChildDropped(element, undo);
                }
                // Asked for after any change of parent, so the index is worked out with the
                // element already among the target's children.
                s32 index = 0;
                static_cast<WebDocumentTextNode*>(target)->getDropCaret(
                    currentPoint.X, currentPoint.Y, dragRects[0].original.getWidth(), &index, nullptr);
                static_cast<WebDocumentTextNode*>(target)->insertChildAt(element, index, undo);
                continue;
            }

            const recti& r = dragRects[i].current;
            s32 x = r.x1;
            s32 y = r.y1;
            if (targetUsable)
            {
                // Taken before setParent, while the layout is still the one the drag was shown on.
                const position2di origin = target->getLayoutPos();
                x -= origin.X;
                y -= origin.Y;
                // Already its parent: it keeps its place among the children.
                if (element->getParent() != target)
                    element->setParent(target, undo);
                // Told even when the parent stays the same, unlike the text flow branch above,
                // which reports only a new parent.
                target->onChildDropped(element, undo);
            }
            else if (WebHierarchicalElement* parent = element->getParent();
                     parent && parent->isOfType(ElementType::DocumentNode))
            {
                const position2di origin = static_cast<WebDocumentNode*>(parent)->getLayoutPos();
                x -= origin.X;
                y -= origin.Y;
            }
            element->setPosition(x, y, undo);
            // Moving an element with automatic size must not write the rectangle's pixels, which
            // would fix its size. Dragging any other handle does write them, automatic or not.
            if (!(move && element->hasAutoSize()))
                element->setSize(r.getWidth(), r.getHeight(), undo);
        }
        // Comes after the loop, which still reads dragRects, dropTarget and currentPoint.
        resetDragState();
    }
}

wxDragResult WebDocumentEditor::DocEditorFileDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult)
{
    editor->trackFileDrag(x, y);
    return wxDragCopy;
}

bool WebDocumentEditor::DocEditorFileDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& fileNames)
{
    // Each accepted file opens its own undo step in insertFileAt; no step here joins several files
    // dropped together.
    for (const wxString& name : fileNames)
        editor->insertFileAt(x, y, kem::render::fromWx(name));
    return true;
}

// Runs again for each movement of a file over the canvas and works out the highlight and the caret
// mark, leaving the page's elements alone.
void WebDocumentEditor::trackFileDrag(s32 windowX, s32 windowY)
{
    if (!page)
        return;
    const position2di point = windowToDoc(windowX, windowY);
    // Copies of what is on screen now, compared at the end so that a movement which changes
    // neither rectangle causes no repaint.
    const recti oldHighlight = highlightRect;
    const recti oldMark = insertMarkRect;
    WebDocumentNode* hit = page->findElementAt(point.X, point.Y, nullptr, true, true, false, -5, -1);
    if (hit && hit != page.get())
    {
        highlightRect = hit->getLayoutRect();
        dropTarget = hit;
    }
    // Emptied first, so the caret mark disappears as soon as the pointer leaves a text.
    insertMarkRect = recti(0, 0, 0, 0);
    if (hit && hit->isOfType(ElementType::TextNode))
        insertMarkRect = static_cast<WebDocumentTextNode*>(hit)->getDropCaret(
            point.X, point.Y, hit->getInnerSize().Width, nullptr, &insertMarkColour);
    if (!(oldHighlight == highlightRect) || !(oldMark == insertMarkRect))
        Refresh(false);
}

// The file's ending picks the element type, and an ending not listed inserts nothing. The point
// arrives in window coordinates and is converted before the search.
void WebDocumentEditor::insertFileAt(s32 windowX, s32 windowY, const kem::core::stringw& path)
{
    if (!page)
        return;
    const position2di point = windowToDoc(windowX, windowY);
    WebDocumentNode* target = page->findElementAt(point.X, point.Y, nullptr, true, true, false, 0, -1);
    if (!target)
        target = page.get();
    resetDragState();

    // Only this copy is lowered for the comparison. The path itself keeps its spelling, which
    // matters where file names are case-sensitive.
    kem::core::stringw lower = path;
    lower.make_lower();
    const auto endsWith = [&lower](const char16_t* ending)
    {
        const kem::core::stringw tail(ending);
        // The length test comes first because the unsigned subtraction would wrap for a short
        // path. For "photo.jpg" and ".jpg" it takes 4 characters from index 9 - 4 = 5.
        return lower.size() >= tail.size() &&
               lower.subString(static_cast<s32>(lower.size() - tail.size()), static_cast<s32>(tail.size())) == tail;
    };
    ElementTypeCode type = 0;
    kem::render::WebImage* image = nullptr;
    if (endsWith(u".png") || endsWith(u".jpg") || endsWith(u".jpeg") || endsWith(u".webp") || endsWith(u".bmp") ||
        endsWith(u".gif"))
    {
        type = ElementType::ResponsiveImage;
        if (kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer())
            image = renderer->getImage(path, true, true);
        // A picture that cannot be loaded ends the drop before the undo step opens, so the page
        // stays unchanged.
        if (!image)
        {
            Refresh(false);
            return;
        }
    }
    else if (endsWith(u".pdf"))
        type = makeTypeCode("pdfd");
    else if (endsWith(u".mp4") || endsWith(u".webm"))
        type = makeTypeCode("htv5");
    else
    {
        Refresh(false);
        return;
    }

    const bool responsive = page->isResponsive();
    UndoManager* undo = UndoManager::get(true);
    UndoManager::ScopedUndoStep step(undo);
    WebHierarchicalElement* created = createElementByType(type, target, undo);
    if (created && created->isOfType(ElementType::DocumentNode) && target->isOfType(ElementType::TextNode))
    {
        s32 index = 0;
        static_cast<WebDocumentTextNode*>(target)->getDropCaret(point.X, point.Y, 0, &index, nullptr);
        static_cast<WebDocumentTextNode*>(target)->insertChildAt(created, index, undo);
        resetDragState();
    }
    if (created && created->isOfType(ElementType::DocumentNode))
    {
        auto* node = static_cast<WebDocumentNode*>(created);
        const position2di origin = target->getLayoutPos();
        if (responsive)
        {
            node->setPositionXInPercent(true);
            node->setPositionYInPercent(true);
        }
        node->setPosition(point.X - origin.X, point.Y - origin.Y, nullptr);
        if (WebDocumentNode::shouldInsertInTextFlow(type, responsive) && node->getParent() &&
            node->getParent()->isOfType(ElementType::TextNode))
            node->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
        // image is set for picture files only, so a PDF or a video goes to the other branch and
        // gets a height of 300 instead of an automatic one.
        if (auto* picture = dynamic_cast<WebDocumentImageNode*>(node); picture && image)
        {
            picture->setImage(image);
            sizeInPercent(node, 50, -1);
        }
        else
        {
            // The PDF and the video keep the dropped file where each names
            // its file.
            auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
            attributes->addStringW(type == makeTypeCode("pdfd") ? "PDFFilename" : "VideoFilename", path.c_str());
            node->deserializeAttributes(attributes.get(), nullptr);
            sizeInPercent(node, 50, 300);
        }
    }
    if (created)
    {
        created->drop();
        relayoutPage();
        Refresh(false);
    }
}
