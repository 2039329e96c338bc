#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemList.h"
#include "core/containers/kemMap.h"
#include "core/text/kemString.h"
#include "model/tree/ElementTypeCodes.h"
#include "model/tree/SAttributeOptions.h"

#include <functional>
#include <memory>
#include <vector>

namespace kem::io
{
class IAttributes;
class IWriteFile;
} // namespace kem::io

class IWebPage;
class UndoManager;
class WebSerializer;
class WebSitePublisher;
class WebHierarchicalElement;

// Old Id -> element, filled when pasted elements get new Ids so that
// references between them can follow (remapIds).
using WebElementIdMap = kem::core::map<kem::s32, WebHierarchicalElement*>;
using WebElementList = kem::core::list<WebHierarchicalElement*>;

// Base of everything in a website project: the project root, folders, pages,
// page elements, text spans, hyperlinks, link styles, bullet data and
// breakpoint records.
//
// Ownership: an element starts with one reference (its creator's). A parent
// holds one reference on each child; the parent link is never counted. Undo
// records, selections and callers may hold more. The destructor clears each
// child's parent link and drops it, so a subtree dies with its root unless
// others keep parts of it alive.
//
// Every `undo` argument may be null: then nothing is recorded.
// Returned element pointers are not counted unless stated otherwise.
class WebHierarchicalElement : public kem::IReferenceCounted
{
public:
    // Appended to `parent` (recorded in `undo` when given) and given an Id
    // unique in the tree it joins. Without parent the element is detached.
    explicit WebHierarchicalElement(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);

    // --- virtual operations, in slot order ---

    ~WebHierarchicalElement() override;

    // Valid until the element's name changes. Empty in the base.
    virtual const kem::core::stringw& getName() const;
    virtual void setName(const kem::core::stringw& name);
    // Pages and folders rename with undo; makeSafeAndCheckUnique makes the
    // name file-name safe and refuses a name in use or one too long for a
    // file system. False in the base.
    virtual bool renameWithUndo(const kem::core::stringw& name, UndoManager* undo, bool makeSafeAndCheckUnique);

    virtual kem::s32 getId() const;
    virtual void setId(kem::s32 id);

    // Pre-order searches, children in list order; children's subtrees are
    // always searched including their roots. Null when nothing matches.
    virtual WebHierarchicalElement* findById(kem::s32 id, bool includeSelf);
    virtual WebHierarchicalElement* findFirstOfType(ElementTypeCode code, bool includeSelf);
    // Appends matches to `out`, parents before children.
    virtual void collectAllOfType(ElementTypeCode code, WebElementList& out, bool includeSelf);
    // Appends connector lines ("line") whose "FromID" or "ToID" equals id.
    virtual void collectLinesAttachedTo(kem::s32 id, WebElementList& out, bool includeSelf);

    // Appends `child`, taking it from its current parent first. Nothing for
    // null or this element.
    virtual void addChild(WebHierarchicalElement* child, UndoManager* undo);
    // Index 0 or an index above the child count (counted after the child
    // left its old place) inserts first; otherwise the child lands at index
    // (index == count appends).
    virtual void insertChild(WebHierarchicalElement* child, kem::s32 index, UndoManager* undo);
    // As insertChild of each in turn at index, index + 1, ..., with one walk
    // of the child list for elements without a parent (a row of new cells in
    // a long list), one structure record each.
    void insertChildren(const std::vector<WebHierarchicalElement*>& children, kem::s32 index, UndoManager* undo);
    // Drops this parent's reference; the child dies unless someone else
    // (an undo record, a caller) holds it. False when it is not a child.
    virtual bool removeChild(WebHierarchicalElement* child, UndoManager* undo);
    // Drops every child; records no undo.
    virtual void removeAllChildren();
    virtual void removeFromParent(UndoManager* undo);
    // Moves the element to the end of newParent's children (null detaches).
    // Nothing when newParent is this element or lies in its subtree.
    virtual void setParent(WebHierarchicalElement* newParent, UndoManager* undo);

    // `file` is the page or CSS file the page writer has open; may be null.
    virtual kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher);
    virtual void writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher);
    // This element's rules for the breakpoint of exactly screenWidth (only
    // page elements with breakpoint data write any), then the children's.
    virtual void writeBreakPointCSS(kem::s32 screenWidth, kem::io::IWriteFile* file, WebSitePublisher* publisher);
    // False when white space before the element's opening line would change
    // its parent's layout (see hasChildInTextFlow); always true
    // when the publisher indents always.
    virtual bool allowsHTMLIndentation(WebSitePublisher* publisher);

    virtual WebHierarchicalElement* getParent() const;
    // True when `element` is met walking up from the parent; false for null.
    virtual bool hasAncestor(const WebHierarchicalElement* element) const;

    virtual ElementTypeCode getType() const;
    // True for the class's own code, its base classes' codes and "unkn".
    virtual bool isOfType(ElementTypeCode code) const;

    // `attributes` may be null (then nothing is written); `options` may be
    // null (a plain snapshot).
    virtual void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options);
    virtual void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options);
    virtual void makeNameUnique();

    // A copy of this element's own class, attributes (the Id included) and
    // internals, without parent and children, with one reference owned by the
    // caller. Null for classes that cannot be cloned.
    virtual WebHierarchicalElement* clone();
    // Clones the children (with their subtrees) into `target`. With newIds
    // every element of the copied subtrees gets an Id unique in target's tree.
    virtual void cloneChildrenInto(WebHierarchicalElement* target, UndoManager* undo, bool newIds);
    virtual void collectEmbeddedFiles(WebSerializer& serializer, kem::s32 optionFlags);
    virtual void onChildrenPasted(const WebElementList& pasted, UndoManager* undo);
    virtual void onChildDropped(WebHierarchicalElement* child, UndoManager* undo);
    // The containment rule of the type codes (one table); for page-element
    // children a page element other than a page asks acceptsDraggedChild.
    virtual bool canContain(const WebHierarchicalElement* child) const;
    // Kept for the documented interface, though nothing in the program calls it.
    virtual void offsetForPaste();
    // Serializes this element under null options into `target` ("Id" too).
    virtual void copyAttributesTo(WebHierarchicalElement* target);
    virtual void copyInternalsTo(WebHierarchicalElement* target);
    // Classes that store other elements' Ids replace each Id the map holds by
    // the Id of the element it maps to.
    virtual void remapIds(const WebElementIdMap& idMap);
    virtual void remapIdsRecursive(const WebElementIdMap& idMap);
    // Rebuilds what this element generates from the rest of the site (menu
    // entries and the like). True when its children changed. A class that
    // overrides it answers true in hasAutoGeneratedContent, or the
    // publishing run keeps the layout from before the refresh.
    virtual bool refreshAutoGeneratedContent();
    // Whether refreshAutoGeneratedContent may change anything at all. A page
    // that holds such an element is laid out again after its refresh,
    // whatever the refresh answers; any other page keeps its layout.
    virtual bool hasAutoGeneratedContent() const;
    virtual void writeChildrenHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher);
    virtual void writeChildrenCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher);
    virtual void writeChildrenBreakPointCSS(kem::s32 screenWidth, kem::io::IWriteFile* file,
                                            WebSitePublisher* publisher);

    // --- seams for classes of this layer that the base cannot name ---

    // Asked of a parent page element by allowsHTMLIndentation: does it hold
    // a child in its text flow? White space written beside one would stand
    // between it and its neighbours on the line, where the canvas puts
    // none. The page elements answer it; false in the base.
    virtual bool hasChildInTextFlow() const;
    // Asked by canContain of a page element (not a page) about a page-element
    // child of that code: may it be dropped in here? False in the base.
    virtual bool acceptsDraggedChild(ElementTypeCode code) const;
    // The id of the element's HTML and the selector of its CSS rules; empty
    // (no rules are written) for everything but page elements.
    virtual kem::core::stringw getHTMLId() const;
    // The page interface of a page; null for everything else.
    virtual IWebPage* asWebPage();
    // Asked of an element's breakpoint data ("brkd" child) by
    // writeBreakPointCSS: write owner's rules for the breakpoint whose screen
    // width equals screenWidth exactly; nothing when there is none. The
    // breakpoint container answers it; the base writes nothing.
    virtual void writeBreakPointRulesOf(WebHierarchicalElement& owner, kem::s32 screenWidth, kem::io::IWriteFile* file,
                                        WebSitePublisher* publisher);
    // Asked of every element when the project root lists the fonts in use
    // (WebDocument::getFontFamiliesUsed): a text span that holds text
    // answers true and its style's font family ("" for the default one). The
    // rich text classes answer it; false in the base.
    virtual bool getUsedFontFamily(kem::core::stringw& family) const;

    // --- non-virtual operations ---

    // Brackets a change of several attributes with one undo record (an
    // attribute snapshot before and after). Both do nothing without undo;
    // `before` is then left null. endAttributeChange drops `before`.
    void beginAttributeChange(kem::io::IAttributes*& before, UndoManager* undo);
    void endAttributeChange(kem::io::IAttributes* before, UndoManager* undo);

    // Lookups over the direct children, in list order.
    WebHierarchicalElement* findChildById(kem::s32 id) const;
    WebHierarchicalElement* findChildOfType(ElementTypeCode code) const;
    WebHierarchicalElement* findChildOfTypeExact(ElementTypeCode code) const;
    // Index of the first child at or after `start` (walking back from it)
    // whose getType equals code; -1 when none.
    // Kept for the documented interface, though nothing in the program calls them.
    kem::s32 findChildIndexOfTypeFrom(ElementTypeCode code, kem::s32 start) const;
    kem::s32 findChildIndexOfTypeBackFrom(ElementTypeCode code, kem::s32 start) const;
    void collectChildrenOfType(ElementTypeCode code, WebElementList& out) const;
    // Kept for the documented interface, though nothing in the program calls it.
    kem::s32 countChildrenOfType(ElementTypeCode code) const;
    kem::s32 countChildrenOfTypeExact(ElementTypeCode code) const;
    kem::s32 getChildIndex(const WebHierarchicalElement* child) const;
    const WebElementList& getChildren() const { return Children; }

    // Special children, found by exact type code ("brkd", "bldt", "hype").
    // Callers cast to the concrete class they know.
    WebHierarchicalElement* getBreakPointData() const;
    WebHierarchicalElement* getBulletListData() const;
    WebHierarchicalElement* getHyperlink() const;
    // Replaces the special child (null removes it). Bullet data and hyperlinks
    // are cloned (the caller keeps its object); the breakpoint container is
    // added itself.
    void setBreakPointData(WebHierarchicalElement* container, UndoManager* undo);
    void setBulletListData(WebHierarchicalElement* data, UndoManager* undo);
    void setHyperlink(WebHierarchicalElement* link, UndoManager* undo);

    // Tree position.
    WebHierarchicalElement* getRoot() const;
    // Elements on the parent chain, this one included (a root has depth 1).
    kem::s32 getDepth() const;
    WebHierarchicalElement* getNextSibling() const;
    WebHierarchicalElement* getPreviousSibling() const;
    // Position among the siblings of exactly this getType; -1 without parent.
    kem::s32 getIndexAmongSameType() const;
    // Nearest ancestor (not this element) with isOfType(code).
    WebHierarchicalElement* findAncestorOfType(ElementTypeCode code) const;
    WebHierarchicalElement* getPage(bool includeSelf) const;
    bool isAncestorOf(const WebHierarchicalElement* element, bool includeSelf) const;
    // What a WebElementHandle reads this element through: it holds this
    // element until the element is destroyed, then null.
    std::shared_ptr<WebHierarchicalElement* const> getLifeSlot() const;
    kem::s32 countOfTypeRecursive(ElementTypeCode code, bool includeSelf) const;
    // Exact, case-sensitive name match, pre-order.
    WebHierarchicalElement* findByTypeAndName(ElementTypeCode code, const kem::core::stringw& name,
                                              bool includeSelf) const;

    // Gives `element` a random Id above 100 that no element of its tree
    // carries now; keeps the old Id when none is found. Nothing for null.
    static void generateUniqueId(WebHierarchicalElement* element);
    // The same for elements of one tree, with one walk of the tree for all
    // of them rather than one per element (or an index of every Id).
    static void generateUniqueIds(const std::vector<WebHierarchicalElement*>& elements);
    // A random Id above 100 for which inUse answers false; fallback when
    // 10000 tries find none.
    static kem::s32 pickRandomId(kem::s32 fallback, const std::function<bool(kem::s32)>& inUse);
    // While one lives, generateUniqueId takes a random Id above 100 without
    // searching the tree for it (a walk of the whole tree per new element).
    // For a reader that builds a large tree and renews duplicate Ids once
    // it is complete (WebDocument::load).
    class ScopedDeferredIdCheck
    {
    public:
        ScopedDeferredIdCheck();
        ~ScopedDeferredIdCheck();
        ScopedDeferredIdCheck(const ScopedDeferredIdCheck&) = delete;
        ScopedDeferredIdCheck& operator=(const ScopedDeferredIdCheck&) = delete;
    };
    // While one lives, generateUniqueId checks the Ids of root's tree
    // against a set gathered by one walk when it began (and grown by each Id
    // it hands out), not by a walk of the whole tree per new element: for a
    // command that adds many elements to a large project at once (a paste, a
    // file drop). Ids that elements joining meanwhile bring along unrenewed
    // are not in the set. One at a time.
    class ScopedIdIndex
    {
    public:
        explicit ScopedIdIndex(WebHierarchicalElement* root);
        ~ScopedIdIndex();
        ScopedIdIndex(const ScopedIdIndex&) = delete;
        ScopedIdIndex& operator=(const ScopedIdIndex&) = delete;

    private:
        bool Owner = false;
    };
    // New Ids for the subtree; `idMap` (may be null) receives old Id ->
    // element for each renewed element.
    void assignNewIdsRecursive(bool includeSelf, WebElementIdMap* idMap);

    // Names `element` base[n]suffix with the smallest n (omitted for 1 unless
    // forceNumber) that no element of type `code` in its tree carries; passed
    // through makeFileNameFromText when fileNameSafe. Nothing when base or
    // suffix is null; keeps the name when 19999 candidates are in use.
    static void makeUniqueName(WebHierarchicalElement* element, ElementTypeCode code, const char16_t* base,
                               const char16_t* suffix, bool forceNumber, bool fileNameSafe);
    // Kept for the documented interface, though nothing in the program calls it.
    void setUniqueName(const char16_t* base, const char16_t* suffix, bool forceNumber, bool fileNameSafe);

protected:
    // The rename of the kinds that keep a name of their own (pages, folders)
    // in `field`: with makeSafeAndCheckUnique the name is made file-name safe
    // first and refused (false, nothing changes) unless isFree answers true
    // for it. Records a string change when `undo` is given.
    bool renameNameField(kem::core::stringw& field, const kem::core::stringw& name, UndoManager* undo,
                         bool makeSafeAndCheckUnique, const std::function<bool(const kem::core::stringw&)>& isFree);

    kem::s32 Id = 0;

private:
    void detachChildren();

    WebHierarchicalElement* Parent = nullptr;
    WebElementList Children;
    // Made on the first handle's request; most elements never get one.
    mutable std::shared_ptr<WebHierarchicalElement*> LifeSlot;
};
