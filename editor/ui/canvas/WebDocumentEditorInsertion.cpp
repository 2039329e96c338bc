// Placing a new element with an insertion tool and committing a handle
// drag: each one user action, one undo step.

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "core/text/kemParseFloat.h"
#include "core/text/kemUtf.h"
#include "elements/forms/LoginPageBuilder.h"
#include "elements/basic/WebDocumentImageNode.h"
#include "elements/table/WebDocumentNodeTable.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"
#include "render/wx/WxText.h"
#include "ui/canvas/ElementPlacement.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/UserMessage.h"

#include <wx/filedlg.h>

#include <algorithm>

using kem::s32;
using kem::core::position2di;
using kem::core::recti;

namespace
{
// A plain search over a short list written at the call. The codes are compared one by one, so
// their order has no effect.
bool isAnyOf(ElementTypeCode type, std::initializer_list<ElementTypeCode> codes)
{
    return std::find(codes.begin(), codes.end(), type) != codes.end();
}

// w percent of the parent wide, h pixels high (-1: automatic).
void sizeInPercent(WebDocumentNode* node, s32 widthPercent, s32 height)
{
    // The number is set first and then declared a percentage, while the height stays in pixels.
    // Neither call gets an undo manager, as the callers use this on elements they have just
    // created.
    node->setSizeWithUndo(widthPercent, height, nullptr);
    node->setSizeXInPercent(true, nullptr);
}

// What the user chose before an insertion, for the tools that ask first.
struct SToolAnswers
{
    // Stays null for tools that ask for no picture. The picture tools give up before creating
    // anything when it is still null, so the checks in applyNewElementSettings are a second line.
    kem::render::WebImage* image = nullptr;
    // These defaults match the values the questions start with. They are overwritten only when the
    // user answers OK.
    s32 columns = 3;
    s32 minimumColumnWidth = 200;
    s32 tableRows = 3;
    s32 tableColumns = 3;
};

// atoi's reading of a typed value: text that is no number counts as 0.
s32 typedNumber(const kem::core::stringw& text)
{
    // Must be a named local: the string_view below points into its buffer and would dangle if the
    // conversion were a temporary.
    const kem::core::stringc narrow = kem::core::wideToUtf8(text);
    return kem::core::readLeadingInteger(std::string_view(narrow.c_str(), narrow.size()));
}

// The container with columns' question; false unless the user answered OK
// (without a main window nobody can). The answers are clamped to what the
// column layout handles.
bool askColumns(IEditorHost* host, SToolAnswers& answers)
{
    // The texts are both the suggested values and the place the answers come back in, so the order
    // here fixes which index is read below: 0 is the count, 1 the minimum width.
    IEditorHost::SAskedField fields[] = {{kem::texts::sContainerDialogColumnCount, u"3"},
                                         {kem::texts::sContainerDialogColumnMinSize, u"200"}};
    if (!host || !host->askFields(kem::texts::sToolNameContainerColumns, fields))
        return false;
    // Text that is no number reads as 0 and is raised to 1, not back to the suggested 3. An entry
    // of 12 columns becomes 6.
    answers.columns = std::clamp(typedNumber(fields[0].text), 1, 6);
    answers.minimumColumnWidth = std::clamp(typedNumber(fields[1].text), 1, 1000);
    return true;
}

// The table tool's question: rows and columns, clamped to what a table
// holds; false unless the user answered OK.
bool askTableSize(IEditorHost* host, SToolAnswers& answers)
{
    IEditorHost::SAskedField fields[] = {{kem::texts::sTableDialogRows, u"3"}, {kem::texts::sTableDialogColumns, u"3"}};
    if (!host || !host->askFields(kem::texts::sTableDialogCreateTable, fields))
        return false;
    // An answer of 0 or plain words gives one row, so createCells gets at least one row and one
    // column.
    answers.tableRows = std::clamp(typedNumber(fields[0].text), 1, WebDocumentNodeTable::MaxRows);
    answers.tableColumns = std::clamp(typedNumber(fields[1].text), 1, WebDocumentNodeTable::MaxColumns);
    return true;
}

// The columns side by side in equal shares. On a screen too narrow to give
// each its minimum width they wrap: every column takes the full row, and
// four columns first go two to a row.
void addColumns(WebDocumentNode* container, s32 columns, s32 minimumWidth)
{
    for (s32 i = 0; i < columns; ++i)
    {
        WebHierarchicalElement* created = createElementByType(ElementType::ResponsiveContainer, container, nullptr);
        // Columns made before a failure stay in the container; only the remaining ones are given
        // up.
        if (!created)
            return;
        // The share is cut to a whole percent, so the columns never add up to more than the row:
        // three get 33 each (99 together), six get 16 each (96).
        sizeInPercent(static_cast<WebDocumentNode*>(created), static_cast<s32>(100.0 / columns), -1);
        auto* breakPoints = new WebBreakPointDataContainer(created, nullptr);
        if (columns == 4)
        {
            // With a minimum width of 200, a column takes the full row below 400 and half of it
            // below 800. From 800 on no entry applies and the 25 percent set above holds.
            breakPoints->addWidthInPercentBelow(2 * minimumWidth, 100);
            breakPoints->addWidthInPercentBelow(4 * minimumWidth, 50);
        }
        else
            breakPoints->addWidthInPercentBelow(columns * minimumWidth, 100);
        breakPoints->sortBreakPointsByScreenWidth();
        // The loop gives back its own references to the break points and, below, to the column.
        // Neither pointer is used after its drop.
        breakPoints->drop();
        created->drop();
    }
}

// The settings a new element of type gets beyond the factory's.
void applyNewElementSettings(WebDocumentNode* node, ElementTypeCode type, bool responsive, const SToolAnswers& answers)
{
    // The first matching branch wins, and the order of the chain matters: branches above the test
    // for a non-responsive page run on both kinds of page, those below it on responsive pages
    // only. A type that no branch names keeps what the factory gave it.
    kem::render::WebImage* image = answers.image;
    // Read before any branch resizes the node, so that types which only change their width to a
    // percentage can keep the factory's height.
    const s32 currentHeight = node->getSize().Height;
    if (isAnyOf(type, {ElementType::TextNode, ElementType::ResponsiveText, ElementType::Heading, ElementType::Heading2, ElementType::Heading3, ElementType::Heading4, ElementType::Heading5}))
    {
        static_cast<WebDocumentTextNode*>(node)->insertText(kem::texts::sWebInitialTextAreaContent, 0, nullptr);
        // ResponsiveText is left out here and keeps the size it was created with; the other text
        // types give theirs up on a responsive page.
        if (responsive && !isAnyOf(type, {ElementType::ResponsiveText}))
            node->setSize(-1, -1, nullptr);
    }
    else if (isAnyOf(type, {ElementType::Image}))
    {
        if (auto* picture = dynamic_cast<WebDocumentImageNode*>(node); picture && image)
        {
            picture->setImage(image);
            // This type starts at the picture's own pixel size, unlike the next branch, which
            // takes half the parent's width and leaves the height automatic.
            node->setSize(image->getWidth(), image->getHeight(), nullptr);
        }
    }
    else if (isAnyOf(type, {ElementType::ResponsiveImage, ElementType::ImageFile}))
    {
        if (auto* picture = dynamic_cast<WebDocumentImageNode*>(node); picture && image)
            picture->setImage(image);
        sizeInPercent(node, 50, -1);
    }
    else if (isAnyOf(type, {ElementType::FlexibleShape, ElementType::StyledButton}))
        node->setSize(150, 40, nullptr);
    else if (isAnyOf(type, {ElementType::BorderedText}))
        node->setAcceptsDraggedLayoutChildren(true);
    else if (isAnyOf(type, {ElementType::ColumnsContainer}))
        addColumns(node, answers.columns, answers.minimumColumnWidth);
    else if (isAnyOf(type, {ElementType::Table}))
    {
        // Columns go first here, although the question asks for rows first. Swapping the two would
        // turn a table of 2 rows and 5 columns on its side.
        if (auto* table = dynamic_cast<WebDocumentNodeTable*>(node))
            table->createCells(answers.tableColumns, answers.tableRows);
        // The height is read again after the cells exist; currentHeight was taken before
        // createCells and may no longer fit.
        if (responsive)
            sizeInPercent(node, 50, node->getSize().Height);
    }
    else if (!responsive)
        return;
    else if (isAnyOf(type, {ElementType::CodePHP, ElementType::PDF, ElementType::Form, ElementType::CodeHTML, ElementType::IFrame, ElementType::CodeJavaScript, ElementType::Flash, ElementType::Quicktime, ElementType::Java}))
        sizeInPercent(node, 50, currentHeight);
    else if (isAnyOf(type, {ElementType::Menu, ElementType::ImageGallery, ElementType::SlideShow}))
        sizeInPercent(node, 100, currentHeight);
    else if (isAnyOf(type, {ElementType::ContentPlaceholder}))
        sizeInPercent(node, 100, -1);
    else if (isAnyOf(type, {ElementType::HTML5Video}))
        sizeInPercent(node, 50, -1);
    else if (isAnyOf(type, {ElementType::Youtube}))
        sizeInPercent(node, 50, 200);
}
} // namespace

// Creates the element inside target, either as a copy of prepared or through the factory, then
// anchors and positions it. The caller receives a reference it must drop, and null when nothing
// could be created. Content and size are not settled here: insertElementAt and insertFileAt add
// them afterwards.
WebHierarchicalElement* WebDocumentEditor::createElementAt(ElementTypeCode type, WebDocumentNode* target, s32 x, s32 y,
                                                           bool anchorInText, UndoManager* undo,
                                                           WebHierarchicalElement* prepared)
{
    WebHierarchicalElement* created = nullptr;
    if (prepared)
    {
        // Ids are made unique within the tree the copy joins.
        created = prepared->clone();
        if (created)
        {
            // The copy joins the tree before its children are added, and ids are assigned last,
            // when the whole subtree is in place. Assigned earlier, they would miss the children.
            target->addChild(created, undo);
            prepared->cloneChildrenInto(created, nullptr, true);
            created->assignNewIdsRecursive(true, nullptr);
        }
    }
    else
        created = createElementByType(type, target, undo);
    // Only document nodes have a position to set; anything else goes back as it is, still with a
    // reference for the caller to drop.
    if (!created || !created->isOfType(ElementType::DocumentNode))
        return created;
    auto* node = static_cast<WebDocumentNode*>(created);
    if (anchorInText && target->isOfType(ElementType::TextNode))
    {
        // The element already is a child of the text at this point. The caret lookup turns the
        // mouse position into a text index, and insertChildAt then puts the element there.
        s32 index = 0;
        static_cast<WebDocumentTextNode*>(target)->getDropCaret(x, y, 0, &index, nullptr);
        static_cast<WebDocumentTextNode*>(target)->insertChildAt(node, index, undo);
    }
    const bool responsive = page->isResponsive();
    if (responsive)
    {
        node->setPositionXInPercent(true);
        node->setPositionYInPercent(true);
    }
    const position2di position = ElementPlacement::positionIn(*target, x, y);
    node->setPosition(position.X, position.Y, nullptr);
    // The actual parent decides, not the requested target. An element whose type belongs in the
    // text flow but whose parent is no text keeps its position type.
    if (WebDocumentNode::shouldInsertInTextFlow(type, responsive) && node->getParent() &&
        node->getParent()->isOfType(ElementType::TextNode))
        node->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
    return created;
}

// Everything the user can cancel comes before the undo step is opened, so a dismissed question
// leaves the document as it was. Only then is the element created, given its settings, selected
// and laid out. With resetTool false, as when Ctrl is held, the tool stays armed unless it is one
// that asks first.
void WebDocumentEditor::insertElementAt(ElementTypeCode type, s32 x, s32 y, bool resetTool)
{
    if (!page)
        return;
    IEditorHost* host = getEditorHost();
    const bool responsive = page->isResponsive();
    const bool inFlow = WebDocumentNode::shouldInsertInTextFlow(type, responsive);
    // The same lookup and tolerance as the feedback shown while the mouse moves with the tool, so
    // the element lands in the container that was highlighted. Over empty space the page itself
    // takes it.
    WebDocumentNode* target = page->findElementAt(x, y, nullptr, true, true, false, inFlow ? -5 : 0, -1);
    if (!target)
        target = page.get();
    resetDragState();

    SToolAnswers answers;
    // These tools ask a question first, so they are put away whatever the
    // answer and whatever Ctrl says.
    if (isAnyOf(type, {ElementType::Table, ElementType::ColumnsContainer, ElementType::FlexibleShape, ElementType::StyledButton}) && host)
        host->setCurrentToolType(ElementType::Unknown);
    if (isAnyOf(type, {ElementType::Image, ElementType::ResponsiveImage, ElementType::ImageFile}))
    {
        wxFileDialog chooser(this, kem::render::toWx(kem::texts::sDocumentFileLoadDialogCaption), wxEmptyString,
                             wxEmptyString, kem::render::toWx(kem::texts::sImageFileLoadDialogExtensions), wxFD_OPEN);
        const bool chosen = chooser.ShowModal() == wxID_OK;
        // Choosing a picture is a question of its own: the tool is put away
        // whatever the answer.
        if (host)
            host->setCurrentToolType(ElementType::Unknown);
        kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
        if (chosen && renderer)
        {
            // The message below appears only when a chosen file could not be loaded. Cancelling
            // the dialog, or having no renderer, ends the insertion without one.
            answers.image = renderer->getImage(kem::render::fromWx(chooser.GetPath()), true, true);
            if (!answers.image)
                tellUser(this, kem::texts::sImageFileLoadErrorText);
        }
        if (!answers.image)
        {
            Refresh(false);
            return;
        }
    }
    // The type is tested first, so the question appears for this tool alone.
    if (isAnyOf(type, {ElementType::ColumnsContainer}) && !askColumns(host, answers))
    {
        Refresh(false);
        return;
    }
    if (isAnyOf(type, {ElementType::Table}) && !askTableSize(host, answers))
    {
        Refresh(false);
        return;
    }
    // A styled button starts from the look chosen in the button chooser.
    kem::RefPtr<WebHierarchicalElement> prepared;
    if (isAnyOf(type, {ElementType::FlexibleShape, ElementType::StyledButton}))
    {
        // The RefPtr takes over the reference the chooser returns and drops it on every way out.
        // The chosen button serves only as a pattern: createElementAt puts a clone of it on the
        // page.
        prepared = kem::RefPtr<WebHierarchicalElement>::adopt(host ? host->chooseButtonStyle() : nullptr);
        if (!prepared)
        {
            Refresh(false);
            return;
        }
    }

    UndoManager* undo = UndoManager::get(true);
    {
        UndoManager::ScopedUndoStep step(undo);
        WebHierarchicalElement* created = createElementAt(type, target, x, y, inFlow, undo, prepared.get());
        if (created && created->isOfType(ElementType::DocumentNode))
        {
            auto* node = static_cast<WebDocumentNode*>(created);
            // Must come after creation, as it fills in and resizes the finished node. The
            // protection below gets the undo manager too, so its changes belong to the same step
            // as the insertion.
            applyNewElementSettings(node, type, responsive, answers);
            if (type == ElementType::PasswordProtection)
            {
                WebHierarchicalElement* const placed[] = {node};
                protectPagesOf(placed, undo, this);
            }
            if (host)
                host->setSelectedElement(node, true, true);
        }
        if (created)
        {
            // The reference from createElementAt goes back only now, after the last use of the
            // pointer for settings and selection.
            created->drop();
            relayoutPage();
            Refresh(false);
        }
        // Runs even when nothing was created, so a failed insertion does not leave the tool armed.
        if (resetTool && host)
            host->setCurrentToolType(ElementType::Unknown);
    }
}

Diagram* WebDocumentEditor::ensureLoginPage(bool& added, UndoManager* undo)
{
    // Set before any return, so that the caller can read it even when null comes back.
    added = false;
    WebHierarchicalElement* root = page ? page->getRoot() : nullptr;
    // The exact type is checked because the cast below relies on it. A page outside a document
    // gets no login page.
    if (!root || root->getType() != ElementType::Document)
        return nullptr;
    // The leading colons are needed: without them the name would find this member function, which
    // hides the free one.
    return ::ensureLoginPage(*static_cast<WebDocument*>(root), *page, added, undo);
}

void WebDocumentEditor::protectPagesOf(std::span<WebHierarchicalElement* const> placed, UndoManager* undo,
                                       wxWindow* parent)
{
    // The changes of all placed elements are merged first, so the user gets one message however
    // many elements were placed.
    SPageProtection changes;
    for (WebHierarchicalElement* element : placed)
        changes |= ::protectPagesOf(*element, undo);
    const kem::core::stringw note = changes.note();
    // An empty note means there is nothing to report; neither the views nor the user are troubled.
    if (note.empty())
        return;
    // The views are updated before the message is raised, so they already show the changes it
    // speaks of.
    if (IEditorHost* host = getEditorHost())
        host->updateViews(true, true, true, false);
    tellUser(parent, note.c_str());
}

// Writes the rectangles collected by updateDrag into the elements, as one undo step. It relies on
// onLeftUp calling updateDrag just before, which brings the rectangles and the drop target to the
// point of release.
void WebDocumentEditor::commitDrag()
{
    if (activeHandle == canvasgeometry::noHandle || !page)
        return;
    UndoManager* undo = UndoManager::get(true);
    {
        UndoManager::ScopedUndoStep step(undo);
        const bool move = activeHandle == canvasgeometry::moveHandle;
        const ElementPlacement placement(layoutWidth(), undo);
        for (kem::u32 i = 0; i < dragRects.size(); ++i)
        {
            WebDocumentNode* element = dragRects[i].element;
            // Where the layout alone places an element (a connector line
            // follows what it connects), a drag would record a step that
            // changes nothing the user sees, and mark the project modified.
            if (!element || !element->hasUserPositionAndSize())
                continue;
            // An element inside another dragged one moves with it.
            bool insideAnother = false;
            for (kem::u32 j = 0; j < dragRects.size(); ++j)
                insideAnother |= j != i && dragRects[j].element && element->hasAncestor(dragRects[j].element);
            if (insideAnother)
                continue;

            WebDocumentNode* target = dropTarget;
            // Checked for each element, since all of them share one drop target while updateDrag
            // compared it with the first dragged element only. Without this, another element of
            // the selection could be put into itself or into its own descendant.
            const bool targetUsable = target && target->getPage(true) == page.get() && target != element &&
                                      !element->isAncestorOf(target, true);
            // An element in the text flow has no free position, so its dragged rectangle is
            // ignored and the caret under the mouse decides. Without a text that accepts it, it
            // stays where it was.
            if (move && element->isInTextFlow())
            {
                if (!targetUsable || !target->acceptsDraggedChild(element->getType()) ||
                    !target->isOfType(ElementType::TextNode))
                    continue;
                // Within the same text the element only changes its index; a new parent is set and
                // told only when the text differs.
                if (target != element->getParent())
                {
                    element->setParent(target, undo);
                    target->onChildDropped(element, undo);
                }
                s32 index = 0;
                // Uses the mouse point and the first rectangle's original width, exactly as
                // updateDrag did for the insertion mark, so the element goes where the mark was
                // shown.
                static_cast<WebDocumentTextNode*>(target)->getDropCaret(
                    currentPoint.X, currentPoint.Y, dragRects[0].original.getWidth(), &index, nullptr);
                static_cast<WebDocumentTextNode*>(target)->insertChildAt(element, index, undo);
                continue;
            }

            // Elements in the text flow get this far only when resized, since moving one ended
            // above.
            const recti& r = dragRects[i].current;
            // A handle pressed and released where it was changes nothing.
            if (r == dragRects[i].original)
                continue;
            // A resize passes no target, because updateDrag sets one only for the move handle. The
            // last argument is true only when an element with automatic size is moved.
            placement.place(*element, r, targetUsable ? target : nullptr, move && element->hasAutoSize());
        }
        // Has to wait until the loop is done, which still reads the handle, the rectangles and the
        // drop target.
        resetDragState();
    }
}

wxDragResult WebDocumentEditor::DocEditorFileDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult)
{
    // Called over and over during the drag to keep the highlight under the mouse. The answer is
    // copy at any position, as the page takes what hits no element.
    editor->trackFileDrag(x, y);
    return wxDragCopy;
}

bool WebDocumentEditor::DocEditorFileDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& fileNames)
{
    std::vector<kem::core::stringw> paths;
    for (const wxString& name : fileNames)
        paths.push_back(kem::render::fromWx(name));
    // The point is still in window coordinates; insertFileAt converts it for each file.
    return editor->insertFilesAt(x, y, paths);
}

bool WebDocumentEditor::insertFilesAt(s32 windowX, s32 windowY, const std::vector<kem::core::stringw>& paths)
{
    if (!page)
        return false;
    // Far enough apart that every dropped file shows a corner of its own.
    const s32 step = FromDIP(20);
    // Each new element gets an Id: one walk of the project for all files.
    WebHierarchicalElement::ScopedIdIndex ids(page->getRoot());
    UndoManager::ScopedUndoStep oneStep(UndoManager::get(true));
    // Counts successes only, so a refused file leaves no gap. With a step of 20 and the second of
    // three files refused, the others land at offsets 0 and 20.
    s32 inserted = 0;
    for (const kem::core::stringw& path : paths)
        if (insertFileAt(windowX + inserted * step, windowY + inserted * step, path))
            ++inserted;
    // One inserted file is enough for success; refused files are passed over without stopping the
    // rest.
    return inserted > 0;
}

void WebDocumentEditor::trackFileDrag(s32 windowX, s32 windowY)
{
    if (!page)
        return;
    const position2di point = windowToDoc(windowX, windowY);
    // The text mark is shown for any dragged file, matching insertFileAt, which anchors whatever
    // it creates in the text it is dropped on.
    showDropFeedback(point.X, point.Y, -5, true);
}

bool WebDocumentEditor::insertFileAt(s32 windowX, s32 windowY, const kem::core::stringw& path)
{
    if (!page)
        return false;
    const position2di point = windowToDoc(windowX, windowY);
    // Looked up anew for each file of a drop, after the layout of the one before, so an element
    // just inserted takes part in the search.
    WebDocumentNode* target = page->findElementAt(point.X, point.Y, nullptr, true, true, false, 0, -1);
    if (!target)
        target = page.get();
    resetDragState();

    // Lower-cased for comparing endings only. Loading and the stored file name use the path as
    // given, since case can matter in a file system.
    kem::core::stringw lower = path;
    lower.make_lower();
    const auto endsWith = [&lower](const char16_t* ending)
    {
        const kem::core::stringw tail(ending);
        // The length is compared first, or the start of the tail would be negative for a short
        // name. For "a.png" the tail starts at 5 - 4 = 1 and takes 4 characters.
        return lower.size() >= tail.size() &&
               lower.subString(static_cast<s32>(lower.size() - tail.size()), static_cast<s32>(tail.size())) == tail;
    };
    ElementTypeCode type = 0;
    kem::render::WebImage* image = nullptr;
    if (endsWith(u".png") || endsWith(u".jpg") || endsWith(u".jpeg") || endsWith(u".webp") || endsWith(u".bmp") ||
        endsWith(u".gif"))
    {
        type = ElementType::ResponsiveImage;
        // Loaded before anything is created, so a picture that cannot be read leaves no empty
        // element and no change to undo.
        if (kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer())
            image = renderer->getImage(path, true, true);
        if (!image)
        {
            Refresh(false);
            return false;
        }
    }
    else if (endsWith(u".pdf"))
        type = ElementType::PDF;
    else if (endsWith(u".mp4") || endsWith(u".webm"))
        type = ElementType::HTML5Video;
    else
    {
        Refresh(false);
        return false;
    }

    UndoManager* undo = UndoManager::get(true);
    UndoManager::ScopedUndoStep step(undo);
    WebHierarchicalElement* created = createElementAt(type, target, point.X, point.Y, true, undo);
    if (created && created->isOfType(ElementType::DocumentNode))
    {
        auto* node = static_cast<WebDocumentNode*>(created);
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
            // Only this one attribute is handed over, under the name the element type reads; type
            // can only be PDF or HTML5Video here, as pictures took the branch above.
            attributes->addStringW(type == ElementType::PDF ? "PDFFilename" : "VideoFilename", path.c_str());
            node->deserializeAttributes(attributes.get(), nullptr);
            sizeInPercent(node, 50, 300);
        }
    }
    if (!created)
        return false;
    created->drop();
    relayoutPage();
    Refresh(false);
    return true;
}
