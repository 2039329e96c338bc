/*
 * Exercises the element tree: inserting, moving and removing children, ownership of references,
 * unique Ids and names, cloning, searches, and rules for containment, CSS and indentation. A test
 * builds a small tree with addElement, which leaves the parent as the sole owner, acts on it
 * through the base class, and compares child lists, Ids, counts or undo records. Raw pointers in
 * the tests are therefore valid only while a parent, a handle or an undo record holds the element.
 * The fixture counts live elements at the end, after the test's own root handle has released its
 * tree. Tests that need colliding Ids replay the random generator from a fixed seed and reset it
 * afterwards.
 */
#include "model/tree/WebHierarchicalElement.h"

#include "model/TestElements.h"
#include "core/threads/kemClock.h"
#include "model/output/WebSitePublisher.h"
#include "model/tree/UndoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace webhierarchicalelementtest
{
using kem::s32;
using kem::core::stringw;

namespace
{
using Root = kem::RefPtr<TestElement>;

// A new element starts with one reference, and adopt takes it over without adding another. The
// handle is thus the sole owner, and resetting it destroys the tree below.
Root makeRoot(ElementTypeCode type = typeDocument)
{
    return Root::adopt(new TestElement(type));
}

// Every test leaves no element alive and no undo history behind.
class ElementTreeTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The handles of the test body are gone by now, but records may still hold removed
        // elements, so the history must go before the count.
        UndoManager::destroyInstance();
        EXPECT_EQ(TestElement::Alive, 0);
    }
};

std::vector<s32> collectIds(WebHierarchicalElement& root)
{
    WebElementList all;
    // Unknown matches elements of all types here, and true includes the starting element. Its own
    // Id therefore comes first in the result, which the cloning tests rely on when they cut it
    // off.
    root.collectAllOfType(ElementType::Unknown, all, true);
    std::vector<s32> ids;
    for (WebHierarchicalElement* e : all)
        ids.push_back(e->getId());
    return ids;
}

bool allDistinct(const std::vector<s32>& ids)
{
    // A set keeps equal Ids once, so it is smaller than the list as soon as two elements share
    // one.
    return std::set<s32>(ids.begin(), ids.end()).size() == ids.size();
}

// One insertion into a parent that already has three children, with the order expected afterwards.
struct SInsertCase
{
    const char* name;
    // May be negative or larger than the number of children; both are cases under test.
    s32 index;
    std::vector<int> order; // positions of the original A, B, C; -1 is the inserted X
};

// googletest finds this function by its name and uses it to print the parameter of a failed case
// in readable form.
void PrintTo(const SInsertCase& c, std::ostream* os)
{
    *os << c.name;
}

class InsertChildTest : public ElementTreeTest, public ::testing::WithParamInterface<SInsertCase>
{
};

TEST_P(InsertChildTest, PlacesTheChildAtTheIndexOrFirst)
{
    Root root = makeRoot();
    std::vector<WebHierarchicalElement*> abc = {addElement(root.get(), typeNode), addElement(root.get(), typeNode),
                                                addElement(root.get(), typeNode)};
    auto* x = new TestElement(typeNode);
    root->insertChild(x, GetParam().index, nullptr);
    // The creator's reference goes once the parent has taken its own, which is why the count at
    // the end is 1.
    x->drop();

    std::vector<WebHierarchicalElement*> expected;
    // The order {0, -1, 1, 2}, for example, becomes A, X, B, C.
    for (int i : GetParam().order)
        expected.push_back(i < 0 ? x : abc[i]);
    EXPECT_EQ(childrenOf(*root), expected);
    EXPECT_EQ(x->getParent(), root.get());
    EXPECT_EQ(x->getReferenceCount(), 1);
}

// With three children, index 3 is the end and still valid, so X is appended. 7 and -1 are out of
// range, and X then goes first, not last.
INSTANTIATE_TEST_SUITE_P(Indexes, InsertChildTest,
                         ::testing::Values(SInsertCase{"zero_goes_first", 0, {-1, 0, 1, 2}},
                                           SInsertCase{"one_lands_at_one", 1, {0, -1, 1, 2}},
                                           SInsertCase{"count_appends", 3, {0, 1, 2, -1}},
                                           SInsertCase{"beyond_count_goes_first", 7, {-1, 0, 1, 2}},
                                           SInsertCase{"negative_goes_first", -1, {-1, 0, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Several new children at once land where inserting each in turn at index,
// index + 1, ... puts them, and undo takes them all out again.
TEST_F(ElementTreeTest, InsertingChildrenAtOnceEqualsInsertingThemInTurn)
{
    // Out of range the order turns round. For -1 the elements 10 and 11 are inserted at -1 and 0,
    // so 11 ends up before 10; for 7 the indexes 7 and 8 both lead to the front, with the same
    // result. The call for several elements has to reproduce this too.
    for (s32 index : {0, 1, 2, 3, 7, -1})
    {
        std::vector<std::vector<s32>> orders;
        // Inserting in turn runs first and gives orders[0], the order that the other way is
        // measured against.
        for (bool atOnce : {false, true})
        {
            Root root = makeRoot();
            // Each round builds its own tree, so pointers cannot be compared between rounds. Fixed
            // Ids 1 to 3 and 10 to 11 can.
            for (int i = 0; i < 3; ++i)
                addElement(root.get(), typeNode)->setId(1 + i);
            std::vector<WebHierarchicalElement*> added;
            for (int i = 0; i < 2; ++i)
            {
                added.push_back(new TestElement(typeNode));
                added.back()->setId(10 + i);
            }
            UndoManager* undo = UndoManager::get(true);
            {
                // One step surrounds either way of inserting, so that a single undo takes both
                // elements out.
                UndoManager::ScopedUndoStep step;
                if (atOnce)
                    root->insertChildren(added, index, undo);
                else
                    for (size_t i = 0; i < added.size(); ++i)
                        root->insertChild(added[i], index + static_cast<s32>(i), undo);
            }
            // From here on the parent and the records are the only owners of the new elements.
            for (WebHierarchicalElement* element : added)
                element->drop();
            std::vector<s32> order;
            for (WebHierarchicalElement* child : childrenOf(*root))
                order.push_back(child->getId());
            orders.push_back(order);
            undo->undo();
            EXPECT_EQ(root->getChildren().size(), 3u) << index;
            // The undone step still holds the two added elements, and the next round must start
            // with an empty history.
            UndoManager::destroyInstance();
        }
        EXPECT_EQ(orders[1], orders[0]) << index;
    }
}

// Ids handed out for several elements at once pass over those in use and
// differ from each other.
TEST_F(ElementTreeTest, IdsForSeveralElementsPassOverIdsInUse)
{
    Root root = makeRoot();
    // Seeding directly before the first element fixes which Id it draws, so the same proposal can
    // be repeated later.
    kem::core::randomSetSeed(4242);
    TestElement* first = addElement(root.get(), typeNode);
    std::vector<WebHierarchicalElement*> added;
    for (int i = 0; i < 30; ++i)
        added.push_back(addElement(root.get(), typeNode));
    // Giving all thirty the same Id makes sure that distinct Ids at the end come from the call
    // under test and were not there before.
    for (WebHierarchicalElement* element : added)
        element->setId(first->getId());
    // Replaying the generator proposes the first element's Id first again.
    kem::core::randomSetSeed(4242);
    // The new Ids must avoid the first element's Id, which is outside the list, and one another,
    // although the elements are numbered in one go.
    WebHierarchicalElement::generateUniqueIds(added);
    const std::vector<s32> ids = collectIds(*root);
    EXPECT_TRUE(allDistinct(ids));
    for (s32 id : ids)
        EXPECT_GT(id, 100);
    // The generator is shared, so later tests would otherwise go on from this seed.
    kem::core::randomReset();
}

TEST_F(ElementTreeTest, ReinsertingAChildCountsTheIndexWithoutIt)
{
    Root root = makeRoot();
    TestElement* a = addElement(root.get(), typeNode);
    TestElement* b = addElement(root.get(), typeNode);
    TestElement* c = addElement(root.get(), typeNode);
    TestElement* d = addElement(root.get(), typeNode);

    // The index applies to the list without a, which is b, c, d. Position 2 lies between c and d;
    // counted with a still in place, it would have given b, a, c, d.
    root->insertChild(a, 2, nullptr);

    EXPECT_EQ(childrenOf(*root), (std::vector<WebHierarchicalElement*>{b, c, a, d}));
    EXPECT_EQ(a->getReferenceCount(), 1);
}

TEST_F(ElementTreeTest, AddingToSelfOrToADescendantDoesNothing)
{
    Root root = makeRoot();
    TestElement* child = addElement(root.get(), typeNode);
    TestElement* grandChild = addElement(child, typeNode);

    // The three calls try an element under itself, the root under its grandchild, and a child
    // under its own child. Accepting one would close a ring of parents holding references to each
    // other, which nothing would release.
    child->addChild(child, nullptr);
    grandChild->addChild(root.get(), nullptr);
    grandChild->insertChild(child, 0, nullptr);

    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(child->getParent(), root.get());
    EXPECT_EQ(grandChild->getChildren().size(), 0u);
    EXPECT_EQ(root->getReferenceCount(), 1);
}

TEST_F(ElementTreeTest, AddingToTheCurrentParentMovesToTheEndAndRecordsRemovalThenAddition)
{
    Root root = makeRoot();
    TestElement* a = addElement(root.get(), typeNode);
    TestElement* b = addElement(root.get(), typeNode);
    UndoManager* undo = UndoManager::get(true);
    {
        UndoManager::ScopedUndoStep step;
        root->addChild(a, undo);
    }
    EXPECT_EQ(childrenOf(*root), (std::vector<WebHierarchicalElement*>{b, a}));
    const SUndoStep* step = undo->getNewestStep();
    ASSERT_EQ(step->getRecordCount(), 2u);
    EXPECT_EQ(step->getRecord(0).Kind, UndoManager::EUK_CHILD_REMOVED);
    // The place a held before it was taken out. Undo runs backwards, so it first takes a from the
    // end and then puts it back here.
    EXPECT_EQ(std::get<UndoManager::SUndoPartData::SStructure>(step->getRecord(0).Data).Index, 0);
    EXPECT_EQ(step->getRecord(1).Kind, UndoManager::EUK_CHILD_ADDED);
    // Counted after the removal, when b alone is left: the end of a list of one is index 1.
    EXPECT_EQ(std::get<UndoManager::SUndoPartData::SStructure>(step->getRecord(1).Data).Index, 1);
}

TEST_F(ElementTreeTest, ReferenceCountsFollowOwnership)
{
    Root root = makeRoot();
    // Giving a parent to the constructor attaches the element but leaves the creator with a
    // reference of its own, which it still has to drop.
    auto* element = new TestElement(typeNode, root.get());
    EXPECT_EQ(element->getReferenceCount(), 2) << "the creator's and the parent's";
    element->drop();
    EXPECT_EQ(element->getReferenceCount(), 1);

    auto* detached = new TestElement(typeNode);
    EXPECT_EQ(detached->getReferenceCount(), 1);
    EXPECT_EQ(detached->getParent(), nullptr);
    // There is no parent, so this was the last reference and the element is destroyed. Root and
    // the attached element remain.
    detached->drop();
    EXPECT_EQ(TestElement::Alive, 2);
}

TEST_F(ElementTreeTest, RemovingWithoutHoldersDestroysTheChild)
{
    Root root = makeRoot();
    TestElement* child = addElement(root.get(), typeNode);
    // A level below the child, to show that its destruction carries on downwards.
    addElement(child, typeNode);
    ASSERT_EQ(TestElement::Alive, 3);

    // Without a manager no record takes a reference, so the parent's was the last. The pointer
    // child must not be used after this line.
    EXPECT_TRUE(root->removeChild(child, nullptr));
    EXPECT_EQ(TestElement::Alive, 1) << "the child and its subtree";
}

TEST_F(ElementTreeTest, RemovingANonChildAnswersFalse)
{
    Root root = makeRoot();
    Root stranger = makeRoot(typeNode);
    EXPECT_FALSE(root->removeChild(stranger.get(), nullptr));
    // Null is accepted and answered like an element that belongs to another parent.
    EXPECT_FALSE(root->removeChild(nullptr, nullptr));
}

TEST_F(ElementTreeTest, ARemovedChildHeldByAnUndoRecordStaysAliveWithoutParent)
{
    Root root = makeRoot();
    TestElement* child = addElement(root.get(), typeNode);
    UndoManager* undo = UndoManager::get(true);
    {
        UndoManager::ScopedUndoStep step;
        EXPECT_TRUE(root->removeChild(child, undo));
    }
    EXPECT_EQ(TestElement::Alive, 2);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1) << "the record's reference";

    // Clearing the history drops the record's reference, which was the last one, so the child is
    // destroyed and the root is left.
    undo->clear();
    EXPECT_EQ(TestElement::Alive, 1);
}

TEST_F(ElementTreeTest, DestroyingAParentReleasesChildrenHeldElsewhere)
{
    Root root = makeRoot();
    TestElement* child = addElement(root.get(), typeNode);
    // A second owner besides the parent, so the child outlives the tree it was in.
    Root held = Root::share(child);

    root.reset();

    EXPECT_EQ(TestElement::Alive, 1);
    // The dying parent has to clear this link in its children. Otherwise a child held elsewhere
    // would point to a destroyed element.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1);
}

TEST_F(ElementTreeTest, SetParentMovesToTheEndOfTheNewParent)
{
    Root root = makeRoot();
    TestElement* from = addElement(root.get(), typeFolder);
    TestElement* to = addElement(root.get(), typeFolder);
    TestElement* existing = addElement(to, typePage);
    TestElement* moved = addElement(from, typePage);

    // The old parent's reference is the element's only one, so the move has to keep the element
    // alive between leaving one list and joining the other. The count of 1 shows that nothing
    // extra is left over.
    moved->setParent(to, nullptr);
    EXPECT_EQ(childrenOf(*to), (std::vector<WebHierarchicalElement*>{existing, moved}));
    EXPECT_EQ(from->getChildren().size(), 0u);
    EXPECT_EQ(moved->getReferenceCount(), 1);

    // A null parent means that no new owner takes over, so without this handle the next call would
    // destroy the element.
    Root keep = Root::share(moved);
    moved->setParent(nullptr, nullptr);
    EXPECT_EQ(moved->getParent(), nullptr);
    EXPECT_EQ(moved->getReferenceCount(), 1);
}

TEST_F(ElementTreeTest, SetParentToItselfOrADescendantLeavesTheElementWhereItIs)
{
    // addChild refuses these parents; the element must not be taken out of
    // its place first, where the old parent's reference was its only one.
    Root root = makeRoot();
    TestElement* moved = addElement(root.get(), typeFolder);
    TestElement* child = addElement(moved, typeFolder);
    TestElement* grandChild = addElement(child, typeFolder);
    UndoManager* undo = UndoManager::get(true);

    // The element itself, its child and its grandchild stand for a ring of length one, two and
    // three. Each attempt has its own step, and steps that stay empty are dropped, so canUndo
    // stays false.
    for (WebHierarchicalElement* newParent : std::vector<WebHierarchicalElement*>{moved, child, grandChild})
    {
        UndoManager::ScopedUndoStep step;
        moved->setParent(newParent, undo);
    }

    // Root, moved, child and grandChild: none was destroyed on the way.
    EXPECT_EQ(TestElement::Alive, 4);
    EXPECT_EQ(childrenOf(*root), (std::vector<WebHierarchicalElement*>{moved}));
    EXPECT_EQ(moved->getParent(), root.get());
    EXPECT_EQ(moved->getReferenceCount(), 1);
    EXPECT_FALSE(undo->canUndo()) << "nothing moved, so nothing was recorded";
}

TEST_F(ElementTreeTest, IdsAreAbove100AndUniqueInTheTree)
{
    Root root = makeRoot();
    WebHierarchicalElement* parent = root.get();
    for (int i = 0; i < 200; ++i)
    {
        TestElement* e = addElement(parent, typeNode);
        // The elements with i at 0, 10, 20 and so on become the parent of those that follow. The
        // tree thus gets about twenty levels deep, and comparing Ids among siblings alone would
        // not be enough.
        if (i % 10 == 0)
            parent = e;
    }
    const std::vector<s32> ids = collectIds(*root);
    // Two hundred added elements and the root.
    ASSERT_EQ(ids.size(), 201u);
    EXPECT_TRUE(allDistinct(ids));
    for (s32 id : ids)
        EXPECT_GT(id, 100);
}

TEST_F(ElementTreeTest, AnIdInUseIsPassedOver)
{
    // Replaying the generator proposes the first element's Id again.
    Root root = makeRoot();
    kem::core::randomSetSeed(12345);
    TestElement* first = addElement(root.get(), typeNode);
    kem::core::randomSetSeed(12345);
    TestElement* second = addElement(root.get(), typeNode);

    EXPECT_GT(second->getId(), 100);
    EXPECT_NE(second->getId(), first->getId());
    kem::core::randomReset();
}

// An index of the tree's Ids passes over an Id that an element held before
// the index began and one the index itself handed out; a second guard
// neither replaces nor ends the first.
TEST_F(ElementTreeTest, AnIndexOfTheTreesIdsPassesOverIdsInUse)
{
    Root root = makeRoot();
    kem::core::randomSetSeed(777);
    TestElement* before = addElement(root.get(), typeNode);
    {
        // Takes in the Ids present at this moment, those of the root and of before. Ids handed out
        // while the guard lives have to be added to it.
        WebHierarchicalElement::ScopedIdIndex index(root.get());
        kem::core::randomSetSeed(777);
        TestElement* during = addElement(root.get(), typeNode);
        EXPECT_NE(during->getId(), before->getId());
        {
            // Opened and closed while the first guard is active. The index must still be in use
            // afterwards, with the Id of during in it.
            WebHierarchicalElement::ScopedIdIndex nested(root.get());
        }
        kem::core::randomSetSeed(777);
        // The same seed proposes the Id of before and then the one that during received. Both have
        // to be passed over, and the second is known only if the index was kept up to date.
        TestElement* after = addElement(root.get(), typeNode);
        EXPECT_NE(after->getId(), before->getId());
        EXPECT_NE(after->getId(), during->getId());
        for (int i = 0; i < 200; ++i)
            addElement(after, typeNode);
    }
    const std::vector<s32> ids = collectIds(*root);
    // Root, before, during and after, plus the 200 added below after.
    ASSERT_EQ(ids.size(), 204u);
    EXPECT_TRUE(allDistinct(ids));
    kem::core::randomReset();
}

TEST_F(ElementTreeTest, CloneCarriesTheIdUntilRenewed)
{
    Root root = makeRoot();
    TestElement* original = addElement(root.get(), typeNode);
    original->Width = 77;
    // The clone comes back with one reference that belongs to the caller, so it is adopted and not
    // shared.
    Root copy = Root::adopt(static_cast<TestElement*>(original->clone()));

    // Original and copy now carry the same Id. That holds as long as they are in separate trees; a
    // copy meant for the same tree needs a new one.
    EXPECT_EQ(copy->getId(), original->getId());
    EXPECT_EQ(copy->Width, 77);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getReferenceCount(), 1);

    WebHierarchicalElement::generateUniqueId(copy.get());
    EXPECT_NE(copy->getId(), original->getId());
}

TEST_F(ElementTreeTest, CopyAttributesToCopiesTheId)
{
    Root a = makeRoot(typeNode);
    Root b = makeRoot(typeNode);
    // The Id is treated like any other attribute here, so afterwards two elements carry the same
    // one. Code that puts both into one tree has to renew one of them.
    a->copyAttributesTo(b.get());
    EXPECT_EQ(b->getId(), a->getId());
}

// A page with a text element holding a span with a hyperlink: three levels to
// copy.
TestElement* buildSubtree(WebHierarchicalElement* parent)
{
    // Four elements end up below the page: the text, the span, the hyperlink and the image. The
    // clone tests count on this number.
    TestElement* page = addElement(parent, typePage);
    TestElement* text = addElement(page, typeText, nullptr, {typeNode});
    TestElement* span = addElement(text, ElementType::TextSpan);
    addElement(span, typeHyperlink);
    addElement(page, typeImage, nullptr, {typeNode});
    return page;
}

TEST_F(ElementTreeTest, CloneChildrenIntoKeepsIdsWithoutNewIds)
{
    Root root = makeRoot();
    TestElement* source = buildSubtree(root.get());
    Root target = makeRoot(typePage);

    // The last argument asks for new Ids; false keeps those of the source. Source and target are
    // separate trees here, so equal Ids do not collide.
    source->cloneChildrenInto(target.get(), nullptr, false);

    std::vector<s32> sourceIds = collectIds(*source);
    std::vector<s32> targetIds = collectIds(*target);
    // The first Id belongs to the starting element, which is not copied and differs between the
    // two. Without it, the lists match in tree order.
    sourceIds.erase(sourceIds.begin());
    targetIds.erase(targetIds.begin());
    EXPECT_EQ(targetIds, sourceIds);
}

TEST_F(ElementTreeTest, CloneChildrenIntoWithNewIdsMakesEveryCopiedIdUniqueInTheTargetTree)
{
    Root root = makeRoot();
    TestElement* source = buildSubtree(root.get());
    const std::vector<s32> sourceIds = collectIds(*source);
    // The target is in the same tree as the source, so a copied Id left unchanged at any level
    // would appear twice below the root.
    TestElement* target = addElement(root.get(), typePage);

    source->cloneChildrenInto(target, nullptr, true);

    // The target itself is left out by false, which leaves the four copies.
    EXPECT_EQ(target->countOfTypeRecursive(ElementType::Unknown, false), 4);
    EXPECT_TRUE(allDistinct(collectIds(*root)));
    for (s32 id : collectIds(*target))
        EXPECT_EQ(std::count(sourceIds.begin(), sourceIds.end(), id), 0);
}

TEST_F(ElementTreeTest, CloneChildrenIntoItselfCopiesEachChildOnce)
{
    Root root = makeRoot();
    addElement(root.get(), typePage);
    // Source and target are the same list, which grows while its children are copied. The copying
    // must stop at the children present at the start, here one, or it would go on to copy its own
    // copies.
    root->cloneChildrenInto(root.get(), nullptr, true);
    EXPECT_EQ(root->getChildren().size(), 2u);
}

TEST_F(ElementTreeTest, NewIdsFillTheMapAndRemapFollowsThem)
{
    Root root = makeRoot();
    TestElement* page = addElement(root.get(), typePage);
    TestElement* box = addElement(page, typeNode);
    TestElement* line = addElement(page, typeLine, nullptr, {typeNode});
    line->FromId = box->getId();
    // An Id that stands for an element outside the copied part, such as a line's far end elsewhere
    // in the document.
    line->ToId = 999999;
    const s32 oldBoxId = box->getId();

    WebElementIdMap idMap;
    // False leaves the page's own Id alone, so the map receives the old and new Ids of box and
    // line, two entries.
    page->assignNewIdsRecursive(false, &idMap);
    // Runs as a second pass, when the map is complete. A line can come before the element it
    // points to, and its new Id would not be known yet in a single pass.
    page->remapIdsRecursive(idMap);

    EXPECT_EQ(idMap.size(), 2u);
    EXPECT_NE(box->getId(), oldBoxId);
    EXPECT_EQ(line->FromId, box->getId());
    EXPECT_EQ(line->ToId, 999999) << "Ids outside the map stay";
}

TEST_F(ElementTreeTest, CollectLinesAttachedToFindsBothEnds)
{
    Root root = makeRoot();
    TestElement* box = addElement(root.get(), typeNode);
    TestElement* outgoing = addElement(root.get(), typeLine, nullptr, {typeNode});
    TestElement* incoming = addElement(root.get(), typeLine, nullptr, {typeNode});
    TestElement* elsewhere = addElement(root.get(), typeLine, nullptr, {typeNode});
    outgoing->FromId = box->getId();
    incoming->ToId = box->getId();
    // A neighbouring Id, so a comparison that is not exact would pick up this line as well.
    elsewhere->FromId = box->getId() + 1;

    WebElementList lines;
    root->collectLinesAttachedTo(box->getId(), lines, true);

    const std::vector<WebHierarchicalElement*> found = toVector(lines);
    // One line matches at its start and the other at its end. Both are found, in tree order, and
    // each is listed once.
    EXPECT_EQ(found, (std::vector<WebHierarchicalElement*>{outgoing, incoming}));
}

// One call of makeUniqueName: the names already in the tree, the arguments, and the name expected.
struct SNameCase
{
    const char* name;
    ElementTypeCode namedType;
    // Types and names of elements placed in a folder before the call.
    std::vector<std::pair<ElementTypeCode, const char16_t*>> existing;
    const char16_t* base;
    const char16_t* suffix;
    // When set, the name gets a number from 1 upwards even if the plain base is free. When not
    // set, the plain base is tried first and numbering goes on with 2.
    bool forceNumber;
    // When set, characters unsuited to a file name are replaced, as the space in "My Page" is by
    // an underscore.
    bool fileNameSafe;
    const char16_t* expected;
};

void PrintTo(const SNameCase& c, std::ostream* os)
{
    *os << c.name;
}

class UniqueNameTest : public ElementTreeTest, public ::testing::WithParamInterface<SNameCase>
{
};

TEST_P(UniqueNameTest, TakesTheSmallestFreeNumber)
{
    const SNameCase& c = GetParam();
    Root root = makeRoot();
    root->setName(u"Folder1"); // the root is never a namesake
    WebHierarchicalElement* folder = addElement(root.get(), typeFolder);
    for (const auto& [type, name] : c.existing)
        addElement(folder, type)->setName(name);
    // Added to the root, while the existing names are inside the folder. A name is thus compared
    // with the whole tree and not with siblings alone.
    TestElement* named = addElement(root.get(), c.namedType);

    WebHierarchicalElement::makeUniqueName(named, named->Type, c.base, c.suffix, c.forceNumber, c.fileNameSafe);

    EXPECT_EQ(named->getName(), stringw(c.expected));
}

// With Folder1 and Folder3 taken, a forced number fills the gap and gives Folder2. Unforced, a
// taken Folder1 does not stop plain Folder. With UntitledPage.html taken, the number goes between
// base and suffix: UntitledPage2.html. A page called Folder1 does not block a folder of that name,
// because namesakes have to be of the same type.
INSTANTIATE_TEST_SUITE_P(
    Names, UniqueNameTest,
    ::testing::Values(
        SNameCase{"forced_fills_the_gap",
                  typeFolder,
                  {{typeFolder, u"Folder1"}, {typeFolder, u"Folder3"}},
                  u"Folder",
                  u"",
                  true,
                  false,
                  u"Folder2"},
        SNameCase{
            "forced_starts_at_one", typeFolder, {{typeFolder, u"Other"}}, u"Folder", u"", true, false, u"Folder1"},
        SNameCase{
            "plain_base_when_free", typeFolder, {{typeFolder, u"Folder1"}}, u"Folder", u"", false, false, u"Folder"},
        SNameCase{"first_page", typePage, {}, u"index", u".html", false, true, u"index.html"},
        SNameCase{"second_untitled_page",
                  typePage,
                  {{typePage, u"UntitledPage.html"}},
                  u"UntitledPage",
                  u".html",
                  false,
                  true,
                  u"UntitledPage2.html"},
        SNameCase{"file_name_safe", typePage, {{typePage, u"x"}}, u"My Page", u".html", false, true, u"My_Page.html"},
        SNameCase{"other_types_do_not_count",
                  typeFolder,
                  {{typePage, u"Folder1"}, {typeFolder, u"x"}},
                  u"Folder",
                  u"",
                  true,
                  false,
                  u"Folder1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElementTreeTest, MakeUniqueNameWithNullTextsDoesNothing)
{
    Root root = makeRoot();
    TestElement* folder = addElement(root.get(), typeFolder);
    folder->setName(u"Keep");
    // A null base here and a null suffix in the next call both end the work before the name is
    // touched. An empty suffix, by contrast, is a normal argument.
    WebHierarchicalElement::makeUniqueName(folder, typeFolder, nullptr, u"", true, false);
    WebHierarchicalElement::makeUniqueName(folder, typeFolder, u"Folder", nullptr, true, false);
    EXPECT_EQ(folder->getName(), stringw(u"Keep"));
}

TEST_F(ElementTreeTest, TreePositionQueries)
{
    Root root = makeRoot();
    TestElement* page = addElement(root.get(), typePage, nullptr, {typeNode});
    // Also answers to the page type, so it separates the queries that accept related types from
    // those that want the exact one: the counts below are 3 and 2.
    TestElement* responsive = addElement(root.get(), typeResponsivePage, nullptr, {typePage, typeNode});
    TestElement* page2 = addElement(root.get(), typePage, nullptr, {typeNode});
    TestElement* text = addElement(page2, typeText, nullptr, {typeNode});
    TestElement* span = addElement(text, ElementType::TextSpan);

    EXPECT_EQ(page2->getIndexAmongSameType(), 1) << "the responsive page is not counted";
    EXPECT_EQ(responsive->getIndexAmongSameType(), 0);
    // Without a parent there are no siblings to count among, so the answer is -1.
    EXPECT_EQ(root->getIndexAmongSameType(), -1);
    EXPECT_EQ(page->getNextSibling(), responsive);
    EXPECT_EQ(page->getPreviousSibling(), nullptr);
    EXPECT_EQ(page2->getNextSibling(), nullptr);
    // The element itself counts as a level: document, page, text and span make 4.
    EXPECT_EQ(span->getDepth(), 4);
    EXPECT_EQ(span->getRoot(), root.get());
    // True lets the search begin with the element itself. A page asked this way answers with
    // itself, and with false it looks upwards and finds none.
    EXPECT_EQ(span->getPage(true), page2);
    EXPECT_EQ(page2->getPage(true), page2);
    EXPECT_EQ(page2->getPage(false), nullptr);
    // The page above also has this type, so this shows that the nearest ancestor wins.
    EXPECT_EQ(span->findAncestorOfType(typeNode), text);
    EXPECT_TRUE(root->isAncestorOf(span, false));
    EXPECT_FALSE(span->isAncestorOf(span, false));
    EXPECT_TRUE(span->isAncestorOf(span, true));
    EXPECT_TRUE(span->hasAncestor(root.get()));
    EXPECT_FALSE(span->hasAncestor(nullptr));
    EXPECT_EQ(root->countOfTypeRecursive(typePage, false), 3);
    EXPECT_EQ(root->countChildrenOfType(typePage), 3);
    EXPECT_EQ(root->countChildrenOfTypeExact(typePage), 2);
    // The children are page, responsive page and page2. From index 1 the search passes over the
    // responsive page in both directions: forwards it ends at 2, and backwards, two lines below,
    // at 0.
    EXPECT_EQ(root->findChildIndexOfTypeFrom(typePage, 1), 2);
    EXPECT_EQ(root->findChildIndexOfTypeFrom(typeFolder, 0), -1);
    EXPECT_EQ(root->findChildIndexOfTypeBackFrom(typePage, 1), 0);
    // A start beyond the last child is no error; the search then begins at the end and finds
    // page2.
    EXPECT_EQ(root->findChildIndexOfTypeBackFrom(typePage, 9), 2);
    EXPECT_EQ(root->findChildOfTypeExact(typeResponsivePage), responsive);
    EXPECT_EQ(root->findChildOfType(typePage), page);
    EXPECT_EQ(root->findChildById(page2->getId()), page2);
    EXPECT_EQ(root->getChildIndex(page2), 2);
    EXPECT_EQ(root->getChildIndex(span), -1);
    EXPECT_EQ(root->findById(span->getId(), false), span);
    EXPECT_EQ(root->findById(root->getId(), false), nullptr);
    EXPECT_EQ(root->findById(root->getId(), true), root.get());
    EXPECT_EQ(root->findFirstOfType(typeText, true), text);

    WebElementList pages;
    root->collectAllOfType(typePage, pages, true);
    // The responsive page is included, in tree order, because collecting accepts related types.
    EXPECT_EQ(toVector(pages), (std::vector<WebHierarchicalElement*>{page, responsive, page2}));
}

TEST_F(ElementTreeTest, FindByTypeAndNameIsExactAndCaseSensitive)
{
    Root root = makeRoot();
    TestElement* folder = addElement(root.get(), typeFolder);
    folder->setName(u"News");
    EXPECT_EQ(root->findByTypeAndName(typeFolder, u"News", false), folder);
    // The first two searches differ in the case of one letter, and the next one in the type alone.
    EXPECT_EQ(root->findByTypeAndName(typeFolder, u"news", false), nullptr);
    EXPECT_EQ(root->findByTypeAndName(typePage, u"News", false), nullptr);
}

TEST_F(ElementTreeTest, SpecialChildrenAreReplacedByClones)
{
    Root root = makeRoot();
    TestElement* element = addElement(root.get(), typeText, nullptr, {typeNode});
    Root link = Root::adopt(new TestElement(typeHyperlink));
    link->Width = 5;

    // The element receives a clone with an Id of its own, so link stays with the caller and can be
    // used again elsewhere.
    element->setHyperlink(link.get(), nullptr);
    WebHierarchicalElement* first = element->getHyperlink();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, link.get()) << "the caller keeps its own object";
    EXPECT_EQ(static_cast<TestElement*>(first)->Width, 5);
    EXPECT_NE(first->getId(), link->getId());

    // The argument is the very child about to be removed, so the clone has to be made first;
    // otherwise the source would be destroyed before it is copied. The pointer first is stale
    // after this call.
    element->setHyperlink(first, nullptr); // replacing it by a copy of itself
    ASSERT_NE(element->getHyperlink(), nullptr);
    EXPECT_EQ(element->countChildrenOfTypeExact(typeHyperlink), 1);

    // Null removes the existing child without putting another in its place.
    element->setHyperlink(nullptr, nullptr);
    EXPECT_EQ(element->getHyperlink(), nullptr);

    Root bullets = Root::adopt(new TestElement(typeBulletData));
    element->setBulletListData(bullets.get(), nullptr);
    EXPECT_NE(element->getBulletListData(), nullptr);
    EXPECT_NE(element->getBulletListData(), bullets.get());
}

TEST_F(ElementTreeTest, BreakPointDataIsAddedItself)
{
    Root root = makeRoot();
    TestElement* element = addElement(root.get(), typeText, nullptr, {typeNode});
    auto* container = new TestElement(typeBreakPointData);

    // Unlike the hyperlink and the bullet data, the container is not cloned. The element shares it
    // with the creator, who drops its reference on the next line.
    element->setBreakPointData(container, nullptr);
    container->drop();
    EXPECT_EQ(element->getBreakPointData(), container);

    // The element holds the only reference. Taking the old container out before holding or
    // comparing the new one would destroy the object that is about to be added.
    element->setBreakPointData(container, nullptr); // the same again: must survive
    EXPECT_EQ(element->getBreakPointData(), container);
    EXPECT_EQ(container->getReferenceCount(), 1);
}

TEST_F(ElementTreeTest, BreakPointCSSAsksOnlyPageElementsWithDataAndVisitsAllChildren)
{
    Root root = makeRoot(typePage);
    TestElement* withData = addElement(root.get(), typeText, nullptr, {typeNode});
    TestElement* data = addElement(withData, typeBreakPointData);
    // Has no data of its own, but the walk must still go on to the image below it.
    TestElement* without = addElement(root.get(), typeText, nullptr, {typeNode});
    TestElement* nested = addElement(without, typeImage, nullptr, {typeNode});
    TestElement* nestedData = addElement(nested, typeBreakPointData);
    // Added without the node type, so it does not count as a page element and its data must not be
    // asked.
    TestElement* notAPageElement = addElement(root.get(), ElementType::TextSpan);
    TestElement* ignoredData = addElement(notAPageElement, typeBreakPointData);

    root->writeBreakPointCSS(480, nullptr, nullptr);

    ASSERT_EQ(data->RulesAskedFor.size(), 1u);
    // The data is told which element its rules are for, namely its parent, along with the screen
    // width.
    EXPECT_EQ(data->RulesAskedFor[0].Owner, withData);
    EXPECT_EQ(data->RulesAskedFor[0].ScreenWidth, 480);
    ASSERT_EQ(nestedData->RulesAskedFor.size(), 1u) << "children of an element without data are visited";
    EXPECT_EQ(nestedData->RulesAskedFor[0].Owner, nested);
    EXPECT_TRUE(ignoredData->RulesAskedFor.empty());
}

TEST_F(ElementTreeTest, IndentationDependsOnTheParentsFlowChildren)
{
    Root root = makeRoot(typePage);
    TestElement* container = addElement(root.get(), ElementType::ResponsiveContainer, nullptr, {typeNode});
    TestElement* child = addElement(container, typeText, nullptr, {typeNode});
    TestElement* folderChild = addElement(addElement(root.get(), typeFolder), typePage);
    // The publisher is reference counted too, so the handle takes over the reference from new and
    // releases it at the end.
    auto owned =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    WebSitePublisher* publisher = owned.get();

    EXPECT_TRUE(child->allowsHTMLIndentation(publisher));
    // The flag is set on the parent, yet it is the child's answer that changes. An element
    // therefore has to ask its parent and not itself.
    container->FlowChild = true;
    EXPECT_FALSE(child->allowsHTMLIndentation(publisher));
    // Without a publisher the flow children are not considered and indentation stays allowed. The
    // root on the next line has no parent to ask and gets the same answer.
    EXPECT_TRUE(child->allowsHTMLIndentation(nullptr));
    EXPECT_TRUE(root->allowsHTMLIndentation(publisher));
    EXPECT_TRUE(folderChild->allowsHTMLIndentation(publisher));

    publisher->setIndentAlways(true);
    EXPECT_TRUE(child->allowsHTMLIndentation(publisher)) << "indent-always overrides the percentage children";
}

TEST_F(ElementTreeTest, ContainmentRule)
{
    Root folder = makeRoot(typeFolder);
    Root document = makeRoot(typeDocument);
    Root page = makeRoot(typePage);
    Root table = makeRoot(typeTable);
    Root text = makeRoot(typeText);
    Root cell = makeRoot(typeCell);
    Root image = makeRoot(typeImage);
    Root link = makeRoot(typeHyperlink);
    Root breakPoints = makeRoot(typeBreakPointData);
    // Table and text also get the node type, which makes them count as page elements. The cell is
    // left without it, so the page refuses it while the table takes it.
    table->AlsoOfType = {typeNode};
    text->AlsoOfType = {typeNode};

    EXPECT_TRUE(folder->canContain(page.get()));
    EXPECT_FALSE(folder->canContain(text.get()));
    EXPECT_TRUE(document->canContain(folder.get()));
    EXPECT_TRUE(page->canContain(table.get()));
    EXPECT_FALSE(page->canContain(cell.get()));
    EXPECT_TRUE(table->canContain(cell.get()));
    EXPECT_FALSE(text->canContain(image.get())) << "the base page element accepts no dragged child";
    // A hyperlink is accepted although the text refuses the image, so the rule depends on the type
    // of the child as well as on the parent.
    EXPECT_TRUE(text->canContain(link.get()));
    EXPECT_FALSE(page->canContain(breakPoints.get()));
    EXPECT_FALSE(page->canContain(nullptr));
}

TEST_F(ElementTreeTest, AttributeBracketWithoutUndoDoesNothing)
{
    Root element = makeRoot(typeNode);
    // Just some value other than null. It points to no attribute object and must not be used as
    // one; it makes visible that the first call sets the pointer to null itself.
    kem::io::IAttributes* before = reinterpret_cast<kem::io::IAttributes*>(element.get());
    element->beginAttributeChange(before, nullptr);
    EXPECT_EQ(before, nullptr);
    // Has to accept the null that the opening call left behind, so callers can use the pair
    // without checking for a manager.
    element->endAttributeChange(before, nullptr);
}

TEST_F(ElementTreeTest, PropertyWindowModeOmitsTheId)
{
    Root element = makeRoot(typeNode);
    kem::RefPtr<kem::io::IAttributes> plain = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    // A second, separate set, because an Id written by the first call would otherwise still be
    // found in it.
    kem::RefPtr<kem::io::IAttributes> window = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    SAttributeOptions options;
    options.flags = SAttributeOptions::EAOF_PROPERTY_WINDOW;

    // Null options mean plain serialization, which includes the Id. The flag in the next call is
    // what leaves it out.
    element->serializeAttributes(plain.get(), nullptr);
    element->serializeAttributes(window.get(), &options);

    EXPECT_TRUE(plain->existsAttribute("Id"));
    EXPECT_FALSE(window->existsAttribute("Id"));
}
} // namespace

} // namespace webhierarchicalelementtest
