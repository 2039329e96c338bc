/*
 * Turns elements, or the selected part of a text, into the bytes of a project file, and such bytes
 * back into elements of an open project. Copying goes from elementsToCopy, or from a trimmed clone
 * of the text, through WebDocument::saveElements into a byte vector. Pasting goes through
 * loadClipboardProject, choosePasteTarget and pasteElements in that order, because the target is
 * chosen by what the loaded elements are and pasteElements then takes them out of the loaded
 * project.
 */
#include "app/commands/ElementClipboard.h"

#include "core/files/CMemoryWriteFile.h"
#include "core/files/IReadFile.h"
#include "core/files/kemFileSystem.h"
#include "model/element/WebDocumentNode.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementTypeCodes.h"

#include <algorithm>

namespace kem::app
{
namespace
{
// A span passes by its type alone, a document node only while it lies in the text flow, so a
// single node outside the flow rules out a text paste.
bool isRunOrFlowElement(const WebHierarchicalElement* element)
{
    if (element->isOfType(ElementType::TextSpan))
        return true;
    const auto* node = dynamic_cast<const WebDocumentNode*>(element);
    return node && element->isOfType(ElementType::DocumentNode) && node->isInTextFlow();
}

// Asks about each element by itself, so a limit that several would only reach together does not
// show in the count.
int containedCount(const WebHierarchicalElement& container, const WebElementList& pasted)
{
    int count = 0;
    for (const WebHierarchicalElement* element : pasted)
        if (container.canContain(element))
            ++count;
    return count;
}

// The save is an argument of the call, so it has run before the body reads the buffer. After a
// failed save, bytes keeps its former content.
bool bytesOf(CMemoryWriteFile& file, bool written, std::vector<u8>& bytes)
{
    if (!written)
        return false;
    bytes.assign(file.getData(), file.getData() + file.getSize());
    return true;
}
} // namespace

std::vector<WebHierarchicalElement*> elementsToCopy(WebHierarchicalElement& element,
                                                    const core::array<WebHierarchicalElement*>& selection)
{
    std::vector<WebHierarchicalElement*> list{&element};
    WebHierarchicalElement* parent = element.getParent();
    // A root has no siblings to gather or to sort by, so it is copied alone.
    if (!parent)
        return list;
    for (u32 i = 0; i < selection.size(); ++i)
    {
        WebHierarchicalElement* entry = selection[i];
        // Entries from other branches are dropped here, which also guarantees that the climb below
        // meets parent before it runs out of ancestors.
        if (!entry || !entry->hasAncestor(parent))
            continue;
        WebHierarchicalElement* child = entry;
        // If parent holds B and B holds C, a selected C climbs to B; if B is selected as well, the
        // search below keeps it from being listed twice.
        while (child->getParent() != parent)
            child = child->getParent();
        if (std::find(list.begin(), list.end(), child) == list.end())
            list.push_back(child);
    }
    std::stable_sort(list.begin(), list.end(),
                     [parent](const WebHierarchicalElement* a, const WebHierarchicalElement* b)
                     { return parent->getChildIndex(a) < parent->getChildIndex(b); });
    return list;
}

bool writeElementsForClipboard(const std::vector<WebHierarchicalElement*>& elements, std::vector<u8>& bytes)
{
    WebElementList list;
    for (WebHierarchicalElement* element : elements)
        list.push_back(element);
    auto file = RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    file->setFileName("tmp");
    return bytesOf(*file, WebDocument::saveElements(file.get(), 0, list, false), bytes);
}

bool writeSelectedTextForClipboard(WebDocumentTextNode& text, std::vector<u8>& bytes)
{
    auto copy = RefPtr<WebHierarchicalElement>::adopt(text.clone());
    auto* copiedText = dynamic_cast<WebDocumentTextNode*>(copy.get());
    if (!copiedText)
        return false;
    text.cloneChildrenInto(copiedText, nullptr, false);
    s32 start = 0;
    s32 end = 0;
    // Read from the copy, so the selection has to have come across with the cloning. With 10
    // characters and a selection from 3 to 7, the deletions take 3 characters at 7, then 3 at 0,
    // and leave 4.
    copiedText->getSelectionRange(start, end, false);
    // What lies outside the selection goes, the end first so start stays.
    copiedText->deleteText(end, copiedText->getTextLength() - end, nullptr);
    copiedText->deleteText(0, start, nullptr);
    copiedText->removeNonFlowChildren(nullptr);
    WebElementList list{};
    list.push_back(copiedText);
    auto file = RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    file->setFileName("tmp");
    return bytesOf(*file, WebDocument::saveElements(file.get(), 0, list, true), bytes);
}

RefPtr<WebDocument> loadClipboardProject(const void* data, std::size_t size)
{
    // The memory file takes a signed 32-bit size, so a larger one would not survive the cast
    // below.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX))
        return {};
    auto project = RefPtr<WebDocument>::adopt(new WebDocument);
    auto file = RefPtr<io::IReadFile>::adopt(io::createMemoryReadFile(data, static_cast<s32>(size), "tmp", false));
    // A load can report success and still have met damage, so both are tested before the project
    // is handed out.
    if (project->load(file.get()) != ProjectFile::ELR_LOADED || project->wasLastLoadDamaged())
        return {};
    return project;
}

SPasteTarget choosePasteTarget(WebHierarchicalElement& target, const WebElementList& pasted)
{
    SPasteTarget where{&target, false};
    // A tie stays with the target: if it takes 2 of 3 elements, a parent that also takes 2 changes
    // nothing, while one that takes 3 is chosen.
    if (WebHierarchicalElement* parent = target.getParent();
        parent && containedCount(*parent, pasted) > containedCount(target, pasted))
        where.target = parent;
    // Judged for the target finally chosen, which may be the parent. An empty list leaves this
    // true.
    bool allRunsOrFlow = true;
    for (const WebHierarchicalElement* element : pasted)
        allRunsOrFlow = allRunsOrFlow && isRunOrFlowElement(element);
    where.textPaste = where.target->isOfType(ElementType::TextNode) && allRunsOrFlow;
    return where;
}

std::vector<WebHierarchicalElement*> pasteElements(WebDocument& source, const SPasteTarget& where, UndoManager* undo)
{
    std::vector<WebHierarchicalElement*> pasted;
    WebHierarchicalElement* target = where.target;
    auto* text = where.textPaste ? dynamic_cast<WebDocumentTextNode*>(target) : nullptr;
    // The list changes as elements leave it.
    std::vector<RefPtr<WebHierarchicalElement>> candidates;
    // Each pasted element gets a new Id: one walk of the project for all.
    WebHierarchicalElement::ScopedIdIndex ids(target->getRoot());
    // Collects the id changes of all the pasted elements. Remapping waits until the loop is done,
    // since an element may refer to one later in the list.
    WebElementIdMap renewed;
    for (WebHierarchicalElement* element : source.getChildren())
        if (target->canContain(element))
            candidates.push_back(RefPtr<WebHierarchicalElement>::share(element));
    for (const RefPtr<WebHierarchicalElement>& element : candidates)
    {
        // Out of the loaded project without a record: undo must not put it
        // back there.
        element->setParent(nullptr, nullptr);
        if (text)
        {
            text->deleteSelection(undo);
            // Read after the deletion, which can move the caret.
            const s32 caret = text->getCaretPosition();
            const s32 added = text->insertChildAtWorker(element.get(), caret, undo);
            // Keeps the source order: with the caret at 5, a run that adds 3 moves it to 8, where
            // the next element goes in.
            text->setCaretPosition(caret + added);
        }
        else
        {
            element->setParent(target, undo);
        }
        element->assignNewIdsRecursive(true, &renewed);
        // Needs the element in its new place, because the name is compared with its siblings
        // there.
        element->makeNameUnique();
        pasted.push_back(element.get());
    }
    // A line pasted with the boxes it connects connects the pasted boxes;
    // an end whose box stayed behind keeps pointing at that box.
    for (WebHierarchicalElement* element : pasted)
        element->remapIdsRecursive(renewed);
    // A container that orders its children (a table's rows) fits the
    // newcomers in.
    if (!text && !pasted.empty())
    {
        WebElementList list;
        for (WebHierarchicalElement* element : pasted)
            list.push_back(element);
        target->onChildrenPasted(list, undo);
        // It may have sent some back (a table keeps no rows past its limit).
        std::erase_if(pasted, [target](WebHierarchicalElement* element) { return element->getParent() != target; });
    }
    // The references in candidates end here, so these plain pointers rely on the tree the elements
    // now belong to.
    return pasted;
}
} // namespace kem::app
