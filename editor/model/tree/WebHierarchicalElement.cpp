/*
 * Keeps a tree of reference-counted elements: a parent owns one reference to each child, and the
 * child points back with a plain pointer. Structural edits change the child list and the back
 * pointer together and record into the undo manager they are handed. Searches, counting and CSS
 * output walk the same lists recursively, and the base class gives neutral answers for what an
 * element does not support. Ids are random numbers checked against the tree the element stands in,
 * so an element must join its tree before it gets one. Two variables shared by the whole file,
 * changed by scoped guards, switch that check off or replace it with an index.
 */
#include "model/tree/WebHierarchicalElement.h"

#include "core/attributes/IAttributes.h"
#include "core/threads/kemClock.h"
#include "core/text/kemFileNameText.h"
#include "model/output/WebSitePublisher.h"
#include "model/tree/UndoManager.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

using kem::s32;
using kem::core::stringw;

namespace
{
// Bounds the search in pickRandomId. With these two values a search that keeps failing calls
// randomReset after tries 1000, 2000 and so on up to 10000, then gives up.
constexpr s32 idSearchTries = 10000;
constexpr s32 idReseedInterval = 1000;
// pickRandomId rejects smaller draws, so 0 can stand for "no Id chosen" in generateUniqueIds.
constexpr s32 smallestFreeId = 101;
// The highest number makeUniqueName tries before it leaves the name as it was.
constexpr s32 nameSearchTries = 19999;

// Open ScopedDeferredIdCheck guards; GUI thread only, like the whole tree.
s32 deferredIdChecks = 0;

// The Ids of the tree of the living ScopedIdIndex; GUI thread only.
void collectIds(const WebHierarchicalElement& element, std::vector<s32>& ids)
{
    // Parent first, then its subtree; the order does not matter to SIdIndex, which sorts the
    // result.
    ids.push_back(element.getId());
    for (const WebHierarchicalElement* child : element.getChildren())
        collectIds(*child, ids);
}

// The Ids of a tree gathered once, sorted: a set with a node per element
// would cost a large page more to build than the few look-ups it serves.
struct SIdIndex
{
    // Takes a snapshot. An Id set directly with setId afterwards is not noticed, and the Id of an
    // element that leaves the tree stays reserved until the index is gone.
    explicit SIdIndex(const WebHierarchicalElement& tree) : root(&tree)
    {
        collectIds(tree, found);
        // contains uses a binary search on this vector, so it must be sorted here and not appended
        // to later; new Ids go to the hash set instead.
        std::sort(found.begin(), found.end());
    }
    bool contains(s32 id) const { return std::binary_search(found.begin(), found.end(), id) || added.contains(id); }

    // Compared as an address to tell whether an element stands in the indexed tree. Once that tree
    // is hung under another element, getRoot gives a different root and the index no longer
    // applies.
    const WebHierarchicalElement* root = nullptr;
    std::vector<s32> found;
    // Handed out since.
    std::unordered_set<s32> added;
};
// Null while no ScopedIdIndex is in force. The guard that made the index owns it and deletes it.
SIdIndex* activeIdIndex = nullptr;

// getName returns a reference, so the empty name needs an object that outlives the call.
const stringw& emptyName()
{
    static const stringw empty;
    return empty;
}
} // namespace

// The parent takes its own reference in addChild, beside the one the creator holds. Joining comes
// before the Id, because generateUniqueId checks the tree found through Parent; the other way
// round the new Id would be compared with this element alone.
WebHierarchicalElement::WebHierarchicalElement(WebHierarchicalElement* parent, UndoManager* undo)
{
    if (parent)
        parent->addChild(this, undo);
    generateUniqueId(this);
}

WebHierarchicalElement::~WebHierarchicalElement()
{
    // Cleared before the children go, so a WebElementHandle read while they are being dropped
    // already gives null.
    if (LifeSlot)
        *LifeSlot = nullptr;
    detachChildren();
}

void WebHierarchicalElement::detachChildren()
{
    // Take the list first: a dropped child dies here, and nothing it does on
    // the way out may find itself still listed under us.
    WebElementList children;
    children.swap(Children);
    for (WebHierarchicalElement* child : children)
    {
        // A child that somebody else still holds survives the drop, so its back pointer must be
        // cleared while it is certain to exist. Otherwise it would point at a parent that may be
        // dying.
        child->Parent = nullptr;
        child->drop();
    }
}

const stringw& WebHierarchicalElement::getName() const
{
    return emptyName();
}

void WebHierarchicalElement::setName(const stringw&) {}

// The answer for an element without a name: nothing changes, and false tells the caller so.
bool WebHierarchicalElement::renameWithUndo(const stringw&, UndoManager*, bool)
{
    return false;
}

// Shared by elements that keep their name in a string field. The field must lie inside this
// element, since the undo record keeps its address and holds this element to keep that address
// valid. The test isFree is called only when makeSafeAndCheckUnique is set.
bool WebHierarchicalElement::renameNameField(stringw& field, const stringw& name, UndoManager* undo,
                                             bool makeSafeAndCheckUnique,
                                             const std::function<bool(const stringw&)>& isFree)
{
    stringw newName(name);
    if (makeSafeAndCheckUnique)
    {
        // Converted before the test, so isFree judges the exact text that would be stored. A
        // refusal returns with the field and the history untouched.
        kem::core::makeFileNameFromText(newName);
        if (!isFree(newName))
            return false;
    }
    // Must come before the assignment: the field itself is passed as the old value, and once
    // assigned it would equal the new one and nothing would be recorded.
    if (undo)
        undo->addStringChange(UndoManager::EUK_STRING, this, field, newName, &field);
    field = newName;
    return true;
}

s32 WebHierarchicalElement::getId() const
{
    return Id;
}

void WebHierarchicalElement::setId(s32 id)
{
    Id = id;
}

// Depth first, a parent before its children and siblings in list order, so the first match in that
// order wins if an Id occurs twice. The includeSelf flag concerns the starting element;
// descendants are searched either way.
WebHierarchicalElement* WebHierarchicalElement::findById(s32 id, bool includeSelf)
{
    if (includeSelf && getId() == id)
        return this;
    for (WebHierarchicalElement* child : Children)
        if (WebHierarchicalElement* found = child->findById(id, true))
            return found;
    return nullptr;
}

// Matches with isOfType, where the Exact methods compare getType. The search order is that of
// findById.
WebHierarchicalElement* WebHierarchicalElement::findFirstOfType(ElementTypeCode code, bool includeSelf)
{
    if (includeSelf && isOfType(code))
        return this;
    for (WebHierarchicalElement* child : Children)
        if (WebHierarchicalElement* found = child->findFirstOfType(code, true))
            return found;
    return nullptr;
}

// Appends in tree order without clearing the list, and goes on below an element that matched. The
// list holds plain pointers, so it is good only as long as the elements stay alive.
void WebHierarchicalElement::collectAllOfType(ElementTypeCode code, WebElementList& out, bool includeSelf)
{
    if (includeSelf && isOfType(code))
        out.push_back(this);
    for (WebHierarchicalElement* child : Children)
        child->collectAllOfType(code, out, true);
}

void WebHierarchicalElement::collectLinesAttachedTo(s32 id, WebElementList& out, bool includeSelf)
{
    if (includeSelf && isOfType(ElementType::Line))
    {
        // The line's ends are ordinary attributes, so any line class is read
        // the same way without the base knowing it.
        kem::RefPtr<kem::io::IAttributes> attributes =
            kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        // Null options ask for the full set of attributes rather than a selection such as the
        // property window's.
        serializeAttributes(attributes.get(), nullptr);
        // The existence test comes first so that a line without this attribute is not compared by
        // whatever a missing one reads as. A line with both ends on the same element is still
        // added once.
        const bool startsAt = attributes->existsAttribute("FromID") && attributes->getInt("FromID") == id;
        const bool endsAt = attributes->existsAttribute("ToID") && attributes->getInt("ToID") == id;
        if (startsAt || endsAt)
            out.push_back(this);
    }
    for (WebHierarchicalElement* child : Children)
        child->collectLinesAttachedTo(id, out, true);
}

// Appends the child, taking it from its former parent first. A child already in this list moves to
// the end.
void WebHierarchicalElement::addChild(WebHierarchicalElement* child, UndoManager* undo)
{
    // An ancestor taken in as a child would close a loop that owns itself.
    if (!child || child == this || hasAncestor(child))
        return;
    // Taken before the child leaves its old parent, whose reference may be the last one; without
    // it the child could be destroyed in the next call.
    child->grab(); // becomes this parent's reference
    child->removeFromParent(undo);
    // The size is read after the removal and before the push, so it is the index the child is
    // about to get. Moving the first of three children to the end records removal at 0 and then
    // addition at 2.
    if (undo)
        undo->addStructureChange(UndoManager::EUK_CHILD_ADDED, child, this, static_cast<s32>(Children.size()));
    Children.push_back(child);
    child->Parent = this;
}

void WebHierarchicalElement::insertChild(WebHierarchicalElement* child, s32 index, UndoManager* undo)
{
    if (!child || child == this || hasAncestor(child))
        return;
    child->grab();
    child->removeFromParent(undo);

    // Counted after the removal: re-inserting a child of this parent refers
    // to the list without it.
    const s32 count = static_cast<s32>(Children.size());
    s32 position = 0;
    // Index 0, a negative index and one beyond the end all go to the front. Take the children A,
    // B, C and insertChild(A, 2): after the removal B, C remain and 2 is still accepted, whereas 3
    // would put A first.
    if (index > 0 && index <= count)
    {
        position = index;
        auto it = Children.begin();
        for (s32 i = 0; i < index; ++i)
            ++it;
        Children.insert_before(it, child);
    }
    else
    {
        Children.push_front(child);
    }
    child->Parent = this;
    // The position the child really took: an index beyond the end put it
    // first, and redo must put it there again.
    if (undo)
        undo->addStructureChange(UndoManager::EUK_CHILD_ADDED, child, this, position);
}

// Inserts a run of children, finding the position once instead of once per child. The short way
// needs children that have no parent yet, because it removes nothing and the position must not
// shift while it works.
void WebHierarchicalElement::insertChildren(const std::vector<WebHierarchicalElement*>& children, s32 index,
                                            UndoManager* undo)
{
    const s32 count = static_cast<s32>(Children.size());
    const bool newcomers = std::all_of(children.begin(), children.end(),
                                       [this](const WebHierarchicalElement* child)
                                       { return child && child != this && !child->Parent && !hasAncestor(child); });
    // One null, already placed or looping child sends the whole run through insertChild, which
    // deals with each case separately. So does index 0: the first child goes to the front and the
    // second to index 1, which keeps their order.
    if (!newcomers || index <= 0 || index > count)
    {
        for (size_t i = 0; i < children.size(); ++i)
            insertChild(children[i], index + static_cast<s32>(i), undo);
        return;
    }
    auto it = Children.begin();
    for (s32 i = 0; i < index; ++i)
        ++it;
    // The iterator stays on the element after the gap, so each newcomer lands behind the one
    // before it. Inserting X and Y at 1 records positions 1 and 2, the places they really take.
    s32 position = index;
    for (WebHierarchicalElement* child : children)
    {
        child->grab();
        Children.insert_before(it, child);
        child->Parent = this;
        if (undo)
            undo->addStructureChange(UndoManager::EUK_CHILD_ADDED, child, this, position);
        ++position;
    }
}

// Gives up the parent's reference, so the child may be destroyed here unless the undo record or
// the caller holds another one. Answers false for null and for an element that is not a direct
// child.
bool WebHierarchicalElement::removeChild(WebHierarchicalElement* child, UndoManager* undo)
{
    if (!child)
        return false;
    s32 position = 0;
    for (auto it = Children.begin(); it != Children.end(); ++it, ++position)
    {
        if (*it != child)
            continue;
        // Recorded while the parent's reference still exists: the record grabs the child, which
        // then survives the drop below, and position still describes its place in the list.
        if (undo)
            undo->addStructureChange(UndoManager::EUK_CHILD_REMOVED, child, this, position);
        child->Parent = nullptr;
        Children.erase(it);
        child->drop();
        // Leaves at once, since the iterator's element has just been erased and the loop could not
        // step on from it.
        return true;
    }
    return false;
}

// Takes no undo manager and leaves no record; children nobody else holds are destroyed with their
// subtrees.
void WebHierarchicalElement::removeAllChildren()
{
    detachChildren();
}

// This element may be destroyed by the call when the parent held the last reference. A caller that
// goes on using it needs a reference of its own.
void WebHierarchicalElement::removeFromParent(UndoManager* undo)
{
    if (Parent)
        Parent->removeChild(this, undo);
}

void WebHierarchicalElement::setParent(WebHierarchicalElement* newParent, UndoManager* undo)
{
    if (newParent == Parent)
        return;
    // addChild would refuse these, and by then the element would have left
    // its old parent, whose reference may have been its only one.
    if (newParent && (newParent == this || newParent->hasAncestor(this)))
        return;
    // Bridges the gap between leaving the old parent and joining the new one. With a null
    // newParent and no other holder, the element is destroyed when this reference goes out of
    // scope.
    kem::RefPtr<WebHierarchicalElement> keepAlive = kem::RefPtr<WebHierarchicalElement>::share(this);
    removeFromParent(undo);
    if (newParent)
        newParent->addChild(this, undo);
}

// Unlike writeCSS, this does not go on to the children; an element that wants their HTML has to
// call writeChildrenHTML.
stringw WebHierarchicalElement::writeHTML(kem::io::IWriteFile*, WebSitePublisher*)
{
    return stringw();
}

void WebHierarchicalElement::writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    writeChildrenCSS(file, publisher);
}

void WebHierarchicalElement::writeBreakPointCSS(s32 screenWidth, kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    // A document node's rules are written by its break point child, which is handed the node they
    // are for. They come before those of the descendants.
    if (isOfType(ElementType::DocumentNode))
        if (WebHierarchicalElement* breakPoints = getBreakPointData())
            breakPoints->writeBreakPointRulesOf(*this, screenWidth, file, publisher);
    writeChildrenBreakPointCSS(screenWidth, file, publisher);
}

bool WebHierarchicalElement::allowsHTMLIndentation(WebSitePublisher* publisher)
{
    // The publisher is asked only when the parent is a document node and indentation is not
    // forced; in every other case indenting is allowed.
    if (!publisher || publisher->isIndentAlways() || !Parent || !Parent->isOfType(ElementType::DocumentNode))
        return true;
    return publisher->mayIndentChildrenOf(*Parent);
}

WebHierarchicalElement* WebHierarchicalElement::getParent() const
{
    return Parent;
}

// Strict: an element is not its own ancestor, which is why the callers that guard against loops
// also compare with this.
bool WebHierarchicalElement::hasAncestor(const WebHierarchicalElement* element) const
{
    if (!element)
        return false;
    for (const WebHierarchicalElement* p = Parent; p; p = p->Parent)
        if (p == element)
            return true;
    return false;
}

ElementTypeCode WebHierarchicalElement::getType() const
{
    return ElementType::Unknown;
}

bool WebHierarchicalElement::isOfType(ElementTypeCode code) const
{
    return code == ElementType::Unknown;
}

void WebHierarchicalElement::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    // The property window is not given the Id.
    if (options && options->has(SAttributeOptions::EAOF_PROPERTY_WINDOW))
        return;
    attributes->addInt("Id", Id);
}

void WebHierarchicalElement::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions*)
{
    // Without an Id attribute the current Id stays. One that is present is taken as it is, with no
    // look at the rest of the tree, so uniqueness is up to the caller.
    if (const kem::s32 at = attributes ? attributes->indexOf("Id") : -1; at >= 0)
        setId(attributes->getInt(at));
}

void WebHierarchicalElement::makeNameUnique() {}

// Null means the element cannot be cloned, and cloneChildrenInto then skips it together with its
// subtree.
WebHierarchicalElement* WebHierarchicalElement::clone()
{
    return nullptr;
}

void WebHierarchicalElement::cloneChildrenInto(WebHierarchicalElement* target, UndoManager* undo, bool newIds)
{
    if (!target)
        return;
    // A snapshot: the target may be this element, whose list then grows.
    const WebElementList children = Children;
    for (WebHierarchicalElement* child : children)
    {
        // clone hands over a reference, which is adopted here; addChild takes a second one for the
        // target, and this one ends with the loop pass.
        kem::RefPtr<WebHierarchicalElement> copy = kem::RefPtr<WebHierarchicalElement>::adopt(child->clone());
        if (!copy)
            continue;
        // The copy's own subtree is built detached, so it records nothing and
        // keeps the cloned Ids for now.
        child->cloneChildrenInto(copy.get(), nullptr, false);
        // The subtree is complete by now, so one record covers the whole copy.
        target->addChild(copy.get(), undo);
        // Only once the copy is in the target's tree can its whole subtree be
        // given Ids unique in that tree; Ids made while it was detached could
        // collide with the tree it joins.
        if (newIds)
            copy->assignNewIdsRecursive(true, nullptr);
    }
}

void WebHierarchicalElement::collectEmbeddedFiles(WebSerializer&, s32) {}

void WebHierarchicalElement::onChildrenPasted(const WebElementList&, UndoManager*) {}

void WebHierarchicalElement::onChildDropped(WebHierarchicalElement*, UndoManager*) {}

void WebHierarchicalElement::offsetForPaste() {}

// Goes through the serialized form, so source and target need not be of the same class. The base
// versions carry the Id too, so a target that stays in the same tree needs a new one afterwards.
void WebHierarchicalElement::copyAttributesTo(WebHierarchicalElement* target)
{
    if (!target)
        return;
    kem::RefPtr<kem::io::IAttributes> attributes =
        kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    serializeAttributes(attributes.get(), nullptr);
    target->deserializeAttributes(attributes.get(), nullptr);
}

void WebHierarchicalElement::copyInternalsTo(WebHierarchicalElement*) {}

void WebHierarchicalElement::remapIds(const WebElementIdMap&) {}

// Covers this element and everything below it. The map is the kind assignNewIdsRecursive fills, so
// it is used after that call has finished.
void WebHierarchicalElement::remapIdsRecursive(const WebElementIdMap& idMap)
{
    remapIds(idMap);
    for (WebHierarchicalElement* child : Children)
        child->remapIdsRecursive(idMap);
}

bool WebHierarchicalElement::refreshAutoGeneratedContent()
{
    return false;
}

bool WebHierarchicalElement::hasAutoGeneratedContent() const
{
    return false;
}

void WebHierarchicalElement::writeChildrenHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    for (WebHierarchicalElement* child : Children)
        child->writeHTML(file, publisher);
}

void WebHierarchicalElement::writeChildrenCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    for (WebHierarchicalElement* child : Children)
        child->writeCSS(file, publisher);
}

void WebHierarchicalElement::writeChildrenBreakPointCSS(s32 screenWidth, kem::io::IWriteFile* file,
                                                        WebSitePublisher* publisher)
{
    for (WebHierarchicalElement* child : Children)
        child->writeBreakPointCSS(screenWidth, file, publisher);
}

bool WebHierarchicalElement::hasChildInTextFlow() const
{
    return false;
}

bool WebHierarchicalElement::acceptsDraggedChild(ElementTypeCode) const
{
    return false;
}

stringw WebHierarchicalElement::getHTMLId() const
{
    return stringw();
}

IWebPage* WebHierarchicalElement::asWebPage()
{
    return nullptr;
}

void WebHierarchicalElement::writeBreakPointRulesOf(WebHierarchicalElement&, s32, kem::io::IWriteFile*,
                                                    WebSitePublisher*)
{
}

bool WebHierarchicalElement::getUsedFontFamily(stringw&) const
{
    return false;
}

// Hands the caller an owned reference in a raw pointer, to be given back to endAttributeChange
// with the same undo manager once the change is made. With a null manager it yields null and skips
// the cost of serializing.
void WebHierarchicalElement::beginAttributeChange(kem::io::IAttributes*& before, UndoManager* undo)
{
    before = nullptr;
    if (!undo)
        return;
    before = kem::io::createAttributes();
    serializeAttributes(before, nullptr);
}

void WebHierarchicalElement::endAttributeChange(kem::io::IAttributes* before, UndoManager* undo)
{
    // Adopted before the test for a null manager, so the reference is released on either way out.
    kem::RefPtr<kem::io::IAttributes> ownedBefore = kem::RefPtr<kem::io::IAttributes>::adopt(before);
    if (!undo)
        return;
    kem::RefPtr<kem::io::IAttributes> after = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    serializeAttributes(after.get(), nullptr);
    // The record grabs both snapshots, so the references held here may end with the method.
    undo->addAttributeChange(UndoManager::EUK_ATTRIBUTES, this, before, after.get());
}

// Looks at direct children only; findById searches the whole subtree.
WebHierarchicalElement* WebHierarchicalElement::findChildById(s32 id) const
{
    for (WebHierarchicalElement* child : Children)
        if (child->getId() == id)
            return child;
    return nullptr;
}

WebHierarchicalElement* WebHierarchicalElement::findChildOfType(ElementTypeCode code) const
{
    for (WebHierarchicalElement* child : Children)
        if (child->isOfType(code))
            return child;
    return nullptr;
}

// Compares getType, so a child that merely answers isOfType for this code is passed over.
WebHierarchicalElement* WebHierarchicalElement::findChildOfTypeExact(ElementTypeCode code) const
{
    for (WebHierarchicalElement* child : Children)
        if (child->getType() == code)
            return child;
    return nullptr;
}

// The start is inclusive and the result counts all children, not just matching ones. With the
// types A, B, A a search for A from 1 gives 2; to continue after a hit, pass that index plus 1.
s32 WebHierarchicalElement::findChildIndexOfTypeFrom(ElementTypeCode code, s32 start) const
{
    s32 index = 0;
    for (WebHierarchicalElement* child : Children)
    {
        if (index >= start && child->getType() == code)
            return index;
        ++index;
    }
    return -1;
}

// The mirror of the forward search, with start as the inclusive upper end. A start beyond the last
// child begins at the last one: with three children and start 1, index 2 is skipped and 1 is
// tested first.
s32 WebHierarchicalElement::findChildIndexOfTypeBackFrom(ElementTypeCode code, s32 start) const
{
    if (start < 0 || Children.empty())
        return -1;
    s32 index = static_cast<s32>(Children.size()) - 1;
    for (auto it = Children.getLast(); it.isValid(); --it, --index)
        if (index <= start && (*it)->getType() == code)
            return index;
    return -1;
}

void WebHierarchicalElement::collectChildrenOfType(ElementTypeCode code, WebElementList& out) const
{
    for (WebHierarchicalElement* child : Children)
        if (child->isOfType(code))
            out.push_back(child);
}

s32 WebHierarchicalElement::countChildrenOfType(ElementTypeCode code) const
{
    s32 count = 0;
    for (WebHierarchicalElement* child : Children)
        if (child->isOfType(code))
            ++count;
    return count;
}

s32 WebHierarchicalElement::countChildrenOfTypeExact(ElementTypeCode code) const
{
    s32 count = 0;
    for (WebHierarchicalElement* child : Children)
        if (child->getType() == code)
            ++count;
    return count;
}

s32 WebHierarchicalElement::getChildIndex(const WebHierarchicalElement* child) const
{
    s32 index = 0;
    for (WebHierarchicalElement* c : Children)
    {
        if (c == child)
            return index;
        ++index;
    }
    return -1;
}

// These data elements are ordinary children found by their exact type. They therefore count in
// child indexes and are cloned, written and released along with the rest.
WebHierarchicalElement* WebHierarchicalElement::getBreakPointData() const
{
    return findChildOfTypeExact(ElementType::BreakPointData);
}

WebHierarchicalElement* WebHierarchicalElement::getBulletListData() const
{
    return findChildOfTypeExact(ElementType::BulletListData);
}

WebHierarchicalElement* WebHierarchicalElement::getHyperlink() const
{
    return findChildOfTypeExact(ElementType::Hyperlink);
}

namespace
{
// Replaces the child of exactly `code` by a clone of `replacement` (or by
// nothing). The clone is made before the old child leaves, because the
// replacement may be that very child, kept alive only by this parent.
void replaceClonedSpecialChild(WebHierarchicalElement& owner, ElementTypeCode code, WebHierarchicalElement* replacement,
                               UndoManager* undo)
{
    kem::RefPtr<WebHierarchicalElement> copy;
    if (replacement)
        copy = kem::RefPtr<WebHierarchicalElement>::adopt(replacement->clone());
    // Leaves and joins as two separate records. A null replacement, or one whose clone is null,
    // leaves the owner without such a child.
    if (WebHierarchicalElement* existing = owner.findChildOfTypeExact(code))
        existing->removeFromParent(undo);
    if (!copy)
        return;
    owner.addChild(copy.get(), undo);
    // Made after joining, so that it is checked against the owner's tree. This gives a new Id to
    // the copy itself, not to anything below it.
    WebHierarchicalElement::generateUniqueId(copy.get());
}
} // namespace

void WebHierarchicalElement::setBreakPointData(WebHierarchicalElement* container, UndoManager* undo)
{
    // The container may be the current one, kept alive only by this parent.
    kem::RefPtr<WebHierarchicalElement> keepAlive = kem::RefPtr<WebHierarchicalElement>::share(container);
    // Unlike the bullet list and hyperlink setters, this one takes the container itself and not a
    // clone, so it leaves any parent it had and keeps its Id. Passing the current container moves
    // it to the end of the list.
    if (WebHierarchicalElement* existing = getBreakPointData())
        existing->removeFromParent(undo);
    if (container)
        addChild(container, undo);
}

void WebHierarchicalElement::setBulletListData(WebHierarchicalElement* data, UndoManager* undo)
{
    replaceClonedSpecialChild(*this, ElementType::BulletListData, data, undo);
}

void WebHierarchicalElement::setHyperlink(WebHierarchicalElement* link, UndoManager* undo)
{
    replaceClonedSpecialChild(*this, ElementType::Hyperlink, link, undo);
}

// An element without a parent is its own root, so a detached subtree is searched for Ids and names
// by itself.
WebHierarchicalElement* WebHierarchicalElement::getRoot() const
{
    const WebHierarchicalElement* root = this;
    while (root->Parent)
        root = root->Parent;
    return const_cast<WebHierarchicalElement*>(root);
}

// Counts this element too: the root has depth 1 and its children 2.
s32 WebHierarchicalElement::getDepth() const
{
    s32 depth = 0;
    for (const WebHierarchicalElement* e = this; e; e = e->Parent)
        ++depth;
    return depth;
}

// The list is searched from the front for this element, so the cost grows with the number of
// siblings.
WebHierarchicalElement* WebHierarchicalElement::getNextSibling() const
{
    if (!Parent)
        return nullptr;
    for (auto it = Parent->Children.begin(); it != Parent->Children.end(); ++it)
    {
        if (*it != this)
            continue;
        ++it;
        return it.isValid() ? *it : nullptr;
    }
    return nullptr;
}

WebHierarchicalElement* WebHierarchicalElement::getPreviousSibling() const
{
    if (!Parent)
        return nullptr;
    WebHierarchicalElement* previous = nullptr;
    for (WebHierarchicalElement* sibling : Parent->Children)
    {
        if (sibling == this)
            return previous;
        previous = sibling;
    }
    return nullptr;
}

// Counts the earlier siblings of exactly the same type. Among siblings of types A, B, A the third
// gets 1. Without a parent the answer is -1.
s32 WebHierarchicalElement::getIndexAmongSameType() const
{
    if (!Parent)
        return -1;
    const ElementTypeCode type = getType();
    s32 index = 0;
    for (WebHierarchicalElement* sibling : Parent->Children)
    {
        // Tested before counting, so the element does not count itself.
        if (sibling == this)
            return index;
        if (sibling->getType() == type)
            ++index;
    }
    return -1;
}

WebHierarchicalElement* WebHierarchicalElement::findAncestorOfType(ElementTypeCode code) const
{
    for (WebHierarchicalElement* p = Parent; p; p = p->Parent)
        if (p->isOfType(code))
            return p;
    return nullptr;
}

// The nearest page upwards, this element included on request.
WebHierarchicalElement* WebHierarchicalElement::getPage(bool includeSelf) const
{
    if (includeSelf && isOfType(ElementType::Page))
        return const_cast<WebHierarchicalElement*>(this);
    return findAncestorOfType(ElementType::Page);
}

// Made on the first request, so an element no handle refers to has no slot. Handles share
// ownership of the slot and not of the element: it outlives the element, whose destructor writes
// null into it for all of them at once.
std::shared_ptr<WebHierarchicalElement* const> WebHierarchicalElement::getLifeSlot() const
{
    if (!LifeSlot)
        LifeSlot = std::make_shared<WebHierarchicalElement*>(const_cast<WebHierarchicalElement*>(this));
    return LifeSlot;
}

// The includeSelf flag decides the answer for the element itself; null is below nothing.
bool WebHierarchicalElement::isAncestorOf(const WebHierarchicalElement* element, bool includeSelf) const
{
    if (!element)
        return false;
    if (element == this)
        return includeSelf;
    return element->hasAncestor(this);
}

s32 WebHierarchicalElement::countOfTypeRecursive(ElementTypeCode code, bool includeSelf) const
{
    s32 count = includeSelf && isOfType(code) ? 1 : 0;
    for (WebHierarchicalElement* child : Children)
        count += child->countOfTypeRecursive(code, true);
    return count;
}

WebHierarchicalElement* WebHierarchicalElement::findByTypeAndName(ElementTypeCode code, const stringw& name,
                                                                  bool includeSelf) const
{
    if (includeSelf && isOfType(code) && getName() == name)
        return const_cast<WebHierarchicalElement*>(this);
    for (WebHierarchicalElement* child : Children)
        if (WebHierarchicalElement* found = child->findByTypeAndName(code, name, true))
            return found;
    return nullptr;
}

// A counter rather than a flag, so guards may be nested. While one is open, generateUniqueId takes
// a random Id without walking the tree, unless an index of that tree exists.
WebHierarchicalElement::ScopedDeferredIdCheck::ScopedDeferredIdCheck()
{
    ++deferredIdChecks;
}

WebHierarchicalElement::ScopedDeferredIdCheck::~ScopedDeferredIdCheck()
{
    --deferredIdChecks;
}

void WebHierarchicalElement::generateUniqueId(WebHierarchicalElement* element)
{
    if (!element)
        return;
    // Already added to its parent by now, so this is the tree it joins.
    WebHierarchicalElement* root = element->getRoot();
    // The index takes precedence over deferred checks: its look-ups need no tree walk.
    if (activeIdIndex && activeIdIndex->root == root)
    {
        // The current Id is the fallback if no free one turns up. If the index already holds it,
        // it counts as taken, so a successful draw differs from it.
        element->setId(
            pickRandomId(element->getId(), [](s32 candidate) { return activeIdIndex->contains(candidate); }));
        // Entered at once, or the next element could be given the same Id.
        activeIdIndex->added.insert(element->getId());
        return;
    }
    // Each candidate costs a search of the whole tree, which is what the guards and
    // generateUniqueIds save.
    element->setId(pickRandomId(element->getId(), [root](s32 candidate)
                                { return deferredIdChecks == 0 && root->findById(candidate, true) != nullptr; }));
}

namespace
{
// The candidates some element of the tree carries.
void collectTaken(const WebHierarchicalElement& element, const std::vector<s32>& candidates, std::vector<s32>& taken)
{
    // The binary search needs sorted candidates. The hits come out in tree order, and the caller
    // sorts them before searching in turn.
    if (std::binary_search(candidates.begin(), candidates.end(), element.getId()))
        taken.push_back(element.getId());
    for (const WebHierarchicalElement* child : element.getChildren())
        collectTaken(*child, candidates, taken);
}
} // namespace

// Gives many elements new Ids with one tree walk per round instead of one per candidate. All of
// them must stand in the tree of the first, the only one whose root is looked up.
void WebHierarchicalElement::generateUniqueIds(const std::vector<WebHierarchicalElement*>& elements)
{
    if (elements.empty())
        return;
    WebHierarchicalElement* root = elements.front()->getRoot();
    // With checks off or an index at hand, single draws need no tree walk, so there is nothing to
    // gain from rounds.
    if (deferredIdChecks > 0 || (activeIdIndex && activeIdIndex->root == root))
    {
        for (WebHierarchicalElement* element : elements)
            generateUniqueId(element);
        return;
    }
    // A random Id for each, none twice; the ones the tree already carries
    // (its own old Id included) are drawn again.
    std::vector<s32> chosen(elements.size(), 0);
    // Indexes into elements of those still waiting for an accepted Id.
    std::vector<size_t> open(elements.size());
    for (size_t i = 0; i < open.size(); ++i)
        open[i] = i;
    constexpr s32 rounds = 20;
    for (s32 round = 0; round < rounds && !open.empty(); ++round)
    {
        std::vector<s32> candidates;
        for (size_t i : open)
        {
            // Compared with the Ids chosen so far, in this round and earlier ones, so no two
            // elements share one. The fallback 0 marks a failed draw.
            chosen[i] = pickRandomId(0, [&chosen](s32 candidate)
                                     { return std::find(chosen.begin(), chosen.end(), candidate) != chosen.end(); });
            candidates.push_back(chosen[i]);
        }
        std::sort(candidates.begin(), candidates.end());
        std::vector<s32> taken;
        collectTaken(*root, candidates, taken);
        std::sort(taken.begin(), taken.end());
        std::vector<size_t> stillOpen;
        // Suppose 500, 700 and 900 were drawn for three elements and the tree holds 700. The
        // second entry returns to 0 and is the only one drawn again; the others keep their Ids.
        for (size_t i : open)
            if (chosen[i] == 0 || std::binary_search(taken.begin(), taken.end(), chosen[i]))
            {
                chosen[i] = 0;
                stillOpen.push_back(i);
            }
        open = std::move(stillOpen);
    }
    // Ids are set only after the rounds, so every walk above saw the old ones. An element still
    // without a choice after the last round gets a single search.
    for (size_t i = 0; i < elements.size(); ++i)
    {
        if (chosen[i] != 0)
            elements[i]->setId(chosen[i]);
        else
            generateUniqueId(elements[i]);
    }
}

WebHierarchicalElement::ScopedIdIndex::ScopedIdIndex(WebHierarchicalElement* root)
{
    // A nested guard keeps the outer index even if its own root differs; elements of that other
    // tree are then checked by walking it.
    if (activeIdIndex || !root)
        return;
    activeIdIndex = new SIdIndex(*root);
    Owner = true;
}

WebHierarchicalElement::ScopedIdIndex::~ScopedIdIndex()
{
    // Only the guard that made the index ends it; a nested one made none.
    if (activeIdIndex && Owner)
    {
        delete activeIdIndex;
        activeIdIndex = nullptr;
    }
}

// Returns the fallback unchecked when no try succeeds, so the caller must be able to live with
// that value.
s32 WebHierarchicalElement::pickRandomId(s32 fallback, const std::function<bool(s32)>& inUse)
{
    for (s32 tries = 1; tries <= idSearchTries; ++tries)
    {
        const s32 candidate = kem::core::randomNext();
        // The range is tested first, so inUse is spared the small numbers; such a draw still uses
        // up a try.
        if (candidate >= smallestFreeId && !inUse(candidate))
            return candidate;
        if (tries % idReseedInterval == 0)
            kem::core::randomReset();
    }
    return fallback;
}

void WebHierarchicalElement::assignNewIdsRecursive(bool includeSelf, WebElementIdMap* idMap)
{
    if (includeSelf)
    {
        // Read before it is replaced, as the map is keyed by the old Id. A parent is handled
        // before its children.
        const s32 oldId = getId();
        generateUniqueId(this);
        if (idMap)
        {
            // If an old Id occurs twice in the subtree, the element visited later takes the entry.
            if (WebElementIdMap::Node* node = idMap->find(oldId))
                node->setValue(this);
            else
                idMap->insert(oldId, this);
        }
    }
    for (WebHierarchicalElement* child : Children)
        child->assignNewIdsRecursive(true, idMap);
}

// Tries numbered names until no element of this type below the root has one. With base "page" and
// suffix ".html" the order is page.html, page2.html, page3.html; forceNumber starts with
// page1.html. The element must already be in its tree, or the search misses its future namesakes.
void WebHierarchicalElement::makeUniqueName(WebHierarchicalElement* element, ElementTypeCode code, const char16_t* base,
                                            const char16_t* suffix, bool forceNumber, bool fileNameSafe)
{
    if (!element || !base || !suffix)
        return;
    const WebHierarchicalElement* root = element->getRoot();
    for (s32 n = 1; n <= nameSearchTries; ++n)
    {
        stringw candidate(base);
        if (n > 1 || forceNumber)
            candidate.appendNumber(n);
        candidate += suffix;
        // Converted before the search, so the name tested is the name that gets set.
        if (fileNameSafe)
            kem::core::makeFileNameFromText(candidate);

        // The root itself (the project) is not a namesake; the element being
        // named counts under its current name.
        bool inUse = false;
        for (WebHierarchicalElement* child : root->Children)
        {
            // The same name on an element of another type is no clash.
            if (child->findByTypeAndName(code, candidate, true))
            {
                inUse = true;
                break;
            }
        }
        if (!inUse)
        {
            // Set without an undo record.
            element->setName(candidate);
            return;
        }
    }
}

void WebHierarchicalElement::setUniqueName(const char16_t* base, const char16_t* suffix, bool forceNumber,
                                           bool fileNameSafe)
{
    makeUniqueName(this, getType(), base, suffix, forceNumber, fileNameSafe);
}
