#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "model/tree/WebHierarchicalElement.h"

#include <vector>

class UndoManager;
class WebDocument;
class WebDocumentTextNode;

// What Copy puts on the clipboard and Paste takes from it, apart from the
// clipboard itself: the program's own format is a whole project file in
// memory, holding the copied elements (or the copied runs of a text) as its
// top-level children.
namespace kem::app
{
// The clipboard format's name. Any program may put data under it: what
// Paste reads is loaded like a file from outside.
inline constexpr const char* elementClipboardFormat = "application/x-quillfold-elements";

// The elements Copy takes for element: element first, then for every
// multi-selection entry below element's parent the ancestor of it that is a
// direct child of that parent, each once; sorted by their place among the
// parent's children.
std::vector<WebHierarchicalElement*> elementsToCopy(WebHierarchicalElement& element,
                                                   const core::array<WebHierarchicalElement*>& selection);

// The elements written as one project file; false when writing failed.
bool writeElementsForClipboard(const std::vector<WebHierarchicalElement*>& elements, std::vector<u8>& bytes);

// The selected runs of text (and the anchored elements in the text flow in
// that range) written as one project file, through a copy of the element
// (the element itself is untouched); false when writing failed.
bool writeSelectedTextForClipboard(WebDocumentTextNode& text, std::vector<u8>& bytes);

// Clipboard bytes loaded into a project of their own; null unless they load
// whole (damaged or foreign data pastes nothing).
RefPtr<WebDocument> loadClipboardProject(const void* data, std::size_t size);

// Where pasted elements go and how: the target, or its parent when that
// can take strictly more of them; a text paste when the target is a rich
// text element and every element is a run or lies in the text flow.
struct SPasteTarget
{
    WebHierarchicalElement* target = nullptr;
    bool textPaste = false;
};
SPasteTarget choosePasteTarget(WebHierarchicalElement& target, const WebElementList& pasted);

// Moves every top-level element of source that the target can take under
// it (one undo step is open on undo): at the text's caret, replacing its
// selection, for a text paste, else appended. Each gets new Ids and a name
// unique among its siblings. The pasted elements in order.
std::vector<WebHierarchicalElement*> pasteElements(WebDocument& source, const SPasteTarget& where, UndoManager* undo);
} // namespace kem::app
