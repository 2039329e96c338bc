/*
 * Drives the undo manager through recording, undo, redo, merging and teardown, checking restored
 * values as well as the number of live elements. A typical test opens a ScopedUndoStep, records a
 * change next to the actual write, lets the guard close the step, and then inspects the newest
 * step or calls undo and redo. The manager is one shared instance that the fixture creates and
 * destroys around a test, and the guards find it without being handed a pointer. Time comes from a
 * variable the tests advance by hand. Records hold references to elements, so both the tree and
 * the instance have to be gone before the live count can reach zero.
 */
#include "model/tree/UndoManager.h"

#include "model/TestElements.h"
#include "model/tree/ScopedAttributeChange.h"
#include "support/ScopedRegistration.h"
#include "support/model/FakeMainFrameHooks.h"

#include <gtest/gtest.h>

#include <memory>

namespace undomanagertest
{
using kem::s32;
using kem::u32;
using kem::core::stringw;
using Structure = UndoManager::SUndoPartData::SStructure;

namespace
{
using Root = kem::RefPtr<TestElement>;

// The time the manager sees. Tests advance it themselves, so a distance of 999 or 1001 is exact
// and does not depend on how fast the machine runs.
kem::u32 fakeNow = 0;
kem::u32 fakeClock()
{
    return fakeNow;
}

// Gives a test a fresh manager and a document with one page. That makes two live elements before
// the test adds its own, and the live counts below build on this 2.
class UndoManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        undo = UndoManager::get(true);
        // Installed before a step is opened, so that the time stamps of the steps come from
        // fakeNow.
        undo->setClock(&fakeClock);
        // Set again for each test because the variable is shared and some tests move it forward.
        fakeNow = 100000;
        root = Root::adopt(new TestElement(typeDocument));
        page = addElement(root.get(), typePage, nullptr, {typeNode});
    }
    void TearDown() override
    {
        // The tree lets go first, then the history. An element removed during a test may be held
        // by a record alone, so the count below means something only after both are gone.
        root.reset();
        UndoManager::destroyInstance();
        EXPECT_EQ(TestElement::Alive, 0) << "every reference released";
    }

    // One completed action setting the element's colour the way the property
    // window does, optionally merged into the step before.
    void setColor(TestElement* element, u32 color, bool merge)
    {
        UndoManager::ScopedUndoStep step;
        {
            // The snapshot guard sits in its own scope inside the step. Its end must come while
            // the step is still open, because a record made outside a step is dropped, and before
            // the merge, which needs the finished record.
            ScopedAttributeChange change(*element, undo);
            element->Color = color;
        }
        if (merge)
            undo->mergeRepeatedAttributeChange("Color", 1000);
    }

    void setWidth(TestElement* element, s32 width)
    {
        UndoManager::ScopedUndoStep step;
        // Recorded before the write, because the old value is read from the field itself. Going
        // from 10 to 5 stores 10, 5 and the address to write them to; after the write both values
        // would be 5, and equal values record nothing.
        undo->addIntChange(UndoManager::EUK_INT, element, element->Width, width, &element->Width);
        element->Width = width;
    }

    UndoManager* undo = nullptr;
    Root root;
    TestElement* page = nullptr;
};

TEST_F(UndoManagerTest, GetWithoutCreateAnswersNullWhenNoneExists)
{
    // SetUp has already created an instance, so it must go first to reach the state without one.
    // The member is assigned again below because the old pointer no longer points to a living
    // object.
    UndoManager::destroyInstance();
    EXPECT_EQ(UndoManager::get(false), nullptr);
    undo = UndoManager::get(true);
    EXPECT_EQ(UndoManager::get(false), undo);
}

TEST_F(UndoManagerTest, UndoOfARemovalReinsertsTheSameObjectAtItsIndex)
{
    TestElement* a = addElement(page, typeNode);
    TestElement* b = addElement(page, typeNode);
    TestElement* c = addElement(page, typeNode);
    {
        UndoManager::ScopedUndoStep step;
        // Passing the manager makes the removal record b and its index 1. The record's reference
        // keeps b alive once the page has let go of it.
        page->removeChild(b, undo);
    }
    undo->undo();
    EXPECT_EQ(childrenOf(*page), (std::vector<WebHierarchicalElement*>{a, b, c}));
    EXPECT_EQ(b->getParent(), page);

    undo->redo();
    EXPECT_EQ(childrenOf(*page), (std::vector<WebHierarchicalElement*>{a, c}));
    EXPECT_EQ(b->getParent(), nullptr);
    // Document, page, a, b and c make 5, although b is in no child list at this point.
    EXPECT_EQ(TestElement::Alive, 5) << "the redo-able record holds b";
}

TEST_F(UndoManagerTest, UndoOfAnAdditionRemovesTheChildAndRedoPutsItBack)
{
    TestElement* first = addElement(page, typeNode);
    TestElement* added = nullptr;
    {
        UndoManager::ScopedUndoStep step;
        added = addElement(page, typeNode, undo);
    }
    // The element named first was added with no step open, so the history knows nothing of it.
    ASSERT_EQ(undo->getNewestStep()->getRecordCount(), 1u);
    undo->undo();
    EXPECT_EQ(childrenOf(*page), (std::vector<WebHierarchicalElement*>{first}));
    undo->redo();
    // Comparing pointers works because redo puts back the very object that was taken out. While it
    // was undone, the record kept it alive.
    EXPECT_EQ(childrenOf(*page), (std::vector<WebHierarchicalElement*>{first, added}));
}

TEST_F(UndoManagerTest, AttributeSnapshotsRestoreBeforeAndAfter)
{
    TestElement* element = addElement(page, typeNode);
    // Written outside a step, so this colour is the state before the snapshot and not a change of
    // its own.
    element->Color = 0xFF112233;
    setColor(element, 0xFF445566, false);

    const SUndoStep* step = undo->getNewestStep();
    ASSERT_EQ(step->getRecordCount(), 1u);
    EXPECT_EQ(step->getRecord(0).Kind, UndoManager::EUK_ATTRIBUTES);

    undo->undo();
    EXPECT_EQ(element->Color, 0xFF112233u);
    undo->redo();
    EXPECT_EQ(element->Color, 0xFF445566u);
}

TEST_F(UndoManagerTest, FieldRecordsRestoreEveryKind)
{
    TestElement* element = addElement(page, typeNode);
    element->Text = u"old";
    {
        UndoManager::ScopedUndoStep step;
        undo->addStringChange(UndoManager::EUK_STRING, element, element->Text, u"new", &element->Text);
        element->Text = u"new";
        undo->addFloatChange(UndoManager::EUK_FLOAT, element, element->Scale, 2.5f, &element->Scale);
        element->Scale = 2.5f;
        undo->addIntChange(UndoManager::EUK_INT, element, element->Width, 42, &element->Width);
        element->Width = 42;
        undo->addBoolChange(UndoManager::EUK_BOOL, element, element->Visible, false, &element->Visible);
        element->Visible = false;
    }
    const SUndoStep* step = undo->getNewestStep();
    ASSERT_EQ(step->getRecordCount(), 4u);
    // Records keep the order of the calls above, which is what lets undo walk them backwards and
    // redo forwards.
    const s32 kinds[] = {UndoManager::EUK_STRING, UndoManager::EUK_FLOAT, UndoManager::EUK_INT, UndoManager::EUK_BOOL};
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_EQ(step->getRecord(i).Kind, kinds[i]);
        EXPECT_EQ(step->getRecord(i).Element.get(), element);
    }

    undo->undo();
    EXPECT_EQ(element->Text, stringw(u"old"));
    // A scale of 1, a width of 10 and being visible are what a new element starts with; the text
    // was set by the test.
    EXPECT_EQ(element->Scale, 1.0f);
    EXPECT_EQ(element->Width, 10);
    EXPECT_TRUE(element->Visible);

    undo->redo();
    EXPECT_EQ(element->Text, stringw(u"new"));
    EXPECT_EQ(element->Scale, 2.5f);
    EXPECT_EQ(element->Width, 42);
    EXPECT_FALSE(element->Visible);
}

TEST_F(UndoManagerTest, ARecordKeepsItsElementAndFieldAlive)
{
    TestElement* element = addElement(page, typeNode);
    {
        UndoManager::ScopedUndoStep step;
        // The record stores the address of a field inside the element. Its reference to the
        // element therefore also keeps that address valid.
        undo->addIntChange(UndoManager::EUK_INT, element, element->Width, 42, &element->Width);
        element->Width = 42;
        page->removeChild(element, undo);
    }
    // The page's reference went with the removal, which leaves the integer record and the removal
    // record.
    EXPECT_EQ(element->getReferenceCount(), 2) << "one per record";
    undo->undo(); // writes into the field of the element the records hold
    // Undo runs backwards: the element first returns to the page, then its width goes from 42 to
    // 10.
    EXPECT_EQ(element->Width, 10);
    EXPECT_EQ(element->getParent(), page);
}

TEST_F(UndoManagerTest, UnchangedFieldsRecordNothingButSnapshotsAlwaysRecord)
{
    TestElement* element = addElement(page, typeNode);
    {
        UndoManager::ScopedUndoStep step;
        undo->addStringChange(UndoManager::EUK_STRING, element, u"same", u"same", &element->Text);
        undo->addFloatChange(UndoManager::EUK_FLOAT, element, 1.0f, 1.0f, &element->Scale);
        // The two values passed are compared with each other, not with the field. Width holds 10
        // here, yet 3 and 3 count as no change.
        undo->addIntChange(UndoManager::EUK_INT, element, 3, 3, &element->Width);
        undo->addBoolChange(UndoManager::EUK_BOOL, element, true, true, &element->Visible);
        EXPECT_EQ(undo->getNewestStep()->getRecordCount(), 0u);

        {
            // Nothing is changed inside this guard, but it writes a snapshot all the same. That
            // one record is enough for the step to be kept when it closes, where an empty one
            // would vanish.
            ScopedAttributeChange change(*element, undo);
        }
        EXPECT_EQ(undo->getNewestStep()->getRecordCount(), 1u);
    }
    EXPECT_EQ(undo->getUndoSteps().size(), 1u);
}

TEST_F(UndoManagerTest, StringsDifferingAfterATerminatorCountAsEqual)
{
    TestElement* element = addElement(page, typeNode);
    // Both texts are three characters long with a terminator in the middle, and they differ in the
    // third character alone.
    const char16_t a[] = {u'a', 0, u'x'};
    const char16_t b[] = {u'a', 0, u'y'};
    UndoManager::ScopedUndoStep step;
    // The lengths agree and the comparison ends at the terminator, so nothing is recorded. The
    // next call compares lengths 3 and 1 and does record.
    undo->addStringChange(UndoManager::EUK_STRING, element, stringw(a, 3), stringw(b, 3), &element->Text);
    undo->addStringChange(UndoManager::EUK_STRING, element, stringw(a, 3), stringw(a, 1), &element->Text);
    EXPECT_EQ(undo->getNewestStep()->getRecordCount(), 1u) << "only the length differs in the second";
}

TEST_F(UndoManagerTest, RecordsOutsideAStepOrOfAWrongKindAreDropped)
{
    TestElement* element = addElement(page, typeNode);
    // No step is open, so neither of these calls has anywhere to put its record.
    undo->addIntChange(UndoManager::EUK_INT, element, 1, 2, &element->Width);
    undo->addStructureChange(UndoManager::EUK_CHANGE_MARKER, nullptr, nullptr, 0);
    EXPECT_FALSE(undo->hasSteps());

    UndoManager::ScopedUndoStep step;
    // Inside an open step these calls fail on their arguments: a float kind with integers, an
    // attribute kind given to the structure call, and an added child with null where the parent
    // belongs.
    undo->addIntChange(UndoManager::EUK_FLOAT, element, 1, 2, &element->Width);
    undo->addStructureChange(UndoManager::EUK_ATTRIBUTES, element, page, 0);
    undo->addStructureChange(UndoManager::EUK_CHILD_ADDED, element, nullptr, 0);
    EXPECT_EQ(undo->getNewestStep()->getRecordCount(), 0u);
}

TEST_F(UndoManagerTest, NestedGuardsFormOneStepUndoneInReverseOrder)
{
    TestElement* element = addElement(page, typeNode);
    {
        UndoManager::ScopedUndoStep outer;
        undo->addIntChange(UndoManager::EUK_INT, element, 10, 20, &element->Width);
        element->Width = 20;
        {
            UndoManager::ScopedUndoStep inner;
            undo->addIntChange(UndoManager::EUK_INT, element, 20, 30, &element->Width);
            element->Width = 30;
        }
        // The step stays open until the outermost guard ends, so nothing is completed yet.
        EXPECT_EQ(undo->getLastCompletedStep(), 0u) << "the inner guard completed nothing";
    }
    ASSERT_EQ(undo->getUndoSteps().size(), 1u);
    EXPECT_EQ(undo->getNewestStep()->getRecordCount(), 2u);
    // The records are 10 to 20 and 20 to 30. Undo writes 20 and then 10, where the opposite order
    // would end at 20. Redo writes 20 and then 30.
    undo->undo();
    EXPECT_EQ(element->Width, 10) << "reverse order ends at the first old value";
    undo->redo();
    EXPECT_EQ(element->Width, 30);
}

TEST_F(UndoManagerTest, TheOldestStepsBeyondFiftyAreDestroyedWithTheirReferences)
{
    TestElement* removed = addElement(page, typeNode);
    {
        UndoManager::ScopedUndoStep step;
        page->removeChild(removed, undo);
    }
    const UndoStepSerial firstSerial = undo->getLastCompletedStep();
    // Document, page and the removed element, which lives on through the record of the removal.
    ASSERT_EQ(TestElement::Alive, 3);

    // Fifty steps follow the removal, which makes 51 and pushes out the oldest. The widths run
    // from 100 to 149, so no two neighbours are equal; an equal width would record nothing and
    // leave no step.
    for (int i = 0; i < UndoManager::StepLimit; ++i)
        setWidth(page, 100 + i);

    EXPECT_EQ(undo->getUndoSteps().size(), 50u);
    // A serial can still be looked up after its step is gone. The answer is then null.
    EXPECT_EQ(undo->findStep(firstSerial), nullptr);
    EXPECT_EQ(TestElement::Alive, 2) << "the removed element died with the oldest step";
}

TEST_F(UndoManagerTest, ANewStepAfterUndoEmptiesTheRedoList)
{
    TestElement* removed = addElement(page, typeNode);
    {
        UndoManager::ScopedUndoStep step;
        page->removeChild(removed, undo);
    }
    // A reference of the test's own, so that the count can be read at the end whatever the history
    // releases.
    Root keep = Root::share(removed);
    undo->undo();
    {
        // This removal is itself a new step after an undo, so it already throws the first removal
        // out of the redo list.
        UndoManager::ScopedUndoStep step;
        page->removeChild(removed, undo);
    }
    undo->undo();
    EXPECT_TRUE(undo->canRedo());
    // The undo list is empty here and the second removal waits for redo. The width step discards
    // it, which leaves one step in total.
    setWidth(page, 5);
    EXPECT_FALSE(undo->canRedo());
    EXPECT_EQ(undo->getUndoSteps().size(), 1u);
    EXPECT_EQ(removed->getReferenceCount(), 2) << "the parent's and ours; the discarded step let go";
}

TEST_F(UndoManagerTest, GuardAroundNoChangeLeavesNoStepAndNoTitleUpdate)
{
    FakeMainFrameHooks hooks;
    ScopedRegistration registration(mainFrameHooksSlot, &hooks);
    setWidth(page, 7);
    // Taken after a real step, so the comparison below shows what the empty guard adds.
    const int titleUpdates = hooks.TitleUpdates;
    {
        UndoManager::ScopedUndoStep step;
    }
    EXPECT_EQ(undo->getUndoSteps().size(), 1u);
    EXPECT_EQ(hooks.TitleUpdates, titleUpdates);
}

TEST_F(UndoManagerTest, LastCompletedStepExcludesTheOpenStep)
{
    EXPECT_EQ(undo->getLastCompletedStep(), 0u);
    UndoStepSerial first = 0;
    {
        UndoManager::ScopedUndoStep step;
        // A marker needs no element, yet it is a record, so the step is kept when its guard
        // closes.
        undo->addStructureChange(UndoManager::EUK_CHANGE_MARKER, nullptr, nullptr, 0);
        EXPECT_EQ(undo->getLastCompletedStep(), 0u) << "the only step is still open";
    }
    first = undo->getLastCompletedStep();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(undo->findStep(first), undo->getNewestStep());
    {
        UndoManager::ScopedUndoStep step;
        undo->addStructureChange(UndoManager::EUK_CHANGE_MARKER, nullptr, nullptr, 0);
        EXPECT_EQ(undo->getLastCompletedStep(), first);
    }
    EXPECT_GT(undo->getLastCompletedStep(), first);
}

TEST_F(UndoManagerTest, ModifiedStateAfterSaveUndoAndANewActionUsesSerials)
{
    setWidth(page, 1);
    setWidth(page, 2);
    // The serial of the last completed step stands for the saved state. As long as the two are
    // equal, the document counts as unmodified.
    const UndoStepSerial saved = undo->getLastCompletedStep();

    undo->undo();
    EXPECT_NE(undo->getLastCompletedStep(), saved) << "modified after undo";
    undo->redo();
    EXPECT_EQ(undo->getLastCompletedStep(), saved) << "back at the saved state";

    undo->undo();
    setWidth(page, 3); // the undone step is destroyed; its memory may be reused
    // Comparing step addresses could match by chance here. Serials count upwards and the undone
    // step's serial is not given out again.
    EXPECT_NE(undo->getLastCompletedStep(), saved) << "a new action is a modification";
    EXPECT_GT(undo->getLastCompletedStep(), saved);
}

TEST_F(UndoManagerTest, AChangeMarkerAloneMarksModifiedAndUndoChangesNothing)
{
    // Written without a record, so undo and redo of the marker have nothing to restore and must
    // leave 33 alone.
    page->Width = 33;
    // There is no step yet, so this is 0, and undoing the marker has to lead back to it.
    const UndoStepSerial saved = undo->getLastCompletedStep();
    {
        UndoManager::ScopedUndoStep step;
        undo->addStructureChange(UndoManager::EUK_CHANGE_MARKER, nullptr, nullptr, 0);
    }
    EXPECT_NE(undo->getLastCompletedStep(), saved);
    EXPECT_EQ(undo->getNewestStep()->getRecord(0).Kind, UndoManager::EUK_CHANGE_MARKER);

    undo->undo();
    EXPECT_EQ(page->Width, 33);
    EXPECT_EQ(undo->getRedoSteps().size(), 1u);
    EXPECT_EQ(undo->getLastCompletedStep(), saved);

    undo->redo();
    EXPECT_EQ(page->Width, 33);
    EXPECT_NE(undo->getLastCompletedStep(), saved) << "modified again";
}

TEST_F(UndoManagerTest, RepeatedColourChangesWithinTheIntervalMergeIntoOneStep)
{
    TestElement* element = addElement(page, typeNode);
    element->Color = 0xFF000001;
    setColor(element, 0xFF000002, true);
    const UndoStepSerial savedAfterFirst = undo->getLastCompletedStep();
    fakeNow += 400;
    setColor(element, 0xFF000003, true);
    // The interval runs from the latest merge, not from the first change. The changes come at
    // 100000, 100400 and 101399: the third is 1399 after the first but 999 after the second, and
    // still merges.
    fakeNow += 999;
    setColor(element, 0xFF000004, true);

    EXPECT_EQ(undo->getUndoSteps().size(), 1u);
    EXPECT_NE(undo->getLastCompletedStep(), savedAfterFirst) << "a save before the merge shows modified";
    EXPECT_EQ(undo->getNewestStep()->getTimeStamp(), fakeNow);

    // The merged step keeps the first old colour and the last new one, so a single undo skips the
    // two colours in between.
    undo->undo();
    EXPECT_EQ(element->Color, 0xFF000001u);
    undo->redo();
    EXPECT_EQ(element->Color, 0xFF000004u);
}

TEST_F(UndoManagerTest, MergingStopsAfterTheIntervalOrAnotherChange)
{
    TestElement* element = addElement(page, typeNode);
    setColor(element, 0xFF000002, true);
    // One more than the interval of 1000 that setColor passes.
    fakeNow += 1001;
    setColor(element, 0xFF000003, true);
    EXPECT_EQ(undo->getUndoSteps().size(), 2u) << "too late";

    // No time passes from here on, so it is the content of the steps that prevents the merges
    // below.
    setWidth(element, 50);
    setColor(element, 0xFF000004, true);
    EXPECT_EQ(undo->getUndoSteps().size(), 4u) << "a step of another kind in between";

    {
        UndoManager::ScopedUndoStep step;
        {
            ScopedAttributeChange change(*element, undo);
            element->Color = 0xFF000005;
            // The snapshot now differs in Width as well as Color, so it is no pure repetition of a
            // colour change.
            element->Width = 51;
        }
        undo->mergeRepeatedAttributeChange("Color", 1000);
    }
    EXPECT_EQ(undo->getUndoSteps().size(), 5u) << "another attribute changed too";

    {
        UndoManager::ScopedUndoStep step;
        {
            ScopedAttributeChange change(*element, undo);
            element->Color = 0xFF000006;
        }
        // The marker gives the step a second record, which would be lost or misplaced if the step
        // were folded into the one before.
        undo->addStructureChange(UndoManager::EUK_CHANGE_MARKER, nullptr, nullptr, 0);
        undo->mergeRepeatedAttributeChange("Color", 1000);
    }
    EXPECT_EQ(undo->getUndoSteps().size(), 6u) << "the step holds another record";
}

TEST_F(UndoManagerTest, TypingMergeCanExtendAndRestampTheLastStep)
{
    TestElement* element = addElement(page, typeNode);
    {
        UndoManager::ScopedUndoStep step;
        undo->addStringChange(UndoManager::EUK_STRING, element, u"", u"a", &element->Text);
        element->Text = u"a";
    }
    const UndoStepSerial saved = undo->getLastCompletedStep();
    SUndoStep* last = undo->findStep(saved);
    ASSERT_NE(last, nullptr);

    element->Text = u"ab";
    // Record 0 is the step's string record. Its new value goes from "a" to "ab" while its old
    // value, the empty text, stays.
    EXPECT_TRUE(last->replaceNewString(0, element->Text));
    last->setTimeStamp(fakeNow + 10);
    // Extending a step changes what it leads to, so it needs a new serial. With the old one, a
    // document saved at "a" would still look unmodified.
    const UndoStepSerial extended = undo->restampStep(*last);

    EXPECT_GT(extended, saved);
    EXPECT_EQ(undo->getLastCompletedStep(), extended);
    EXPECT_EQ(last->getTimeStamp(), fakeNow + 10);
    // The field already holds "ab" from the direct write. Going back and forth shows that the
    // record holds it too.
    undo->undo();
    undo->redo();
    EXPECT_EQ(element->Text, stringw(u"ab"));
}

TEST_F(UndoManagerTest, StepsRememberPageAndSelectionByIdAndRestoreThem)
{
    FakeMainFrameHooks hooks;
    // Registered before the step opens, because the page and selection before the change are taken
    // at that moment and those after it when the guard ends.
    ScopedRegistration registration(mainFrameHooksSlot, &hooks);
    TestElement* otherPage = addElement(root.get(), typePage);
    TestElement* element = addElement(page, typeNode);
    hooks.CurrentPage = page;
    hooks.SelectedElement = element;
    {
        UndoManager::ScopedUndoStep step;
        undo->addIntChange(UndoManager::EUK_INT, element, 10, 11, &element->Width);
        hooks.CurrentPage = otherPage;
        hooks.SelectedElement = nullptr;
    }
    // The closing step updates the title once, and undo and redo below add one update each.
    EXPECT_EQ(hooks.TitleUpdates, 1);
    const SUndoStep* step = undo->getNewestStep();
    EXPECT_EQ(step->getPageBeforeId(), page->getId());
    EXPECT_EQ(step->getSelectionBeforeId(), element->getId());
    EXPECT_EQ(step->getPageAfterId(), otherPage->getId());
    // No selection is remembered as 0, and redo passes that 0 on to the hooks.
    EXPECT_EQ(step->getSelectionAfterId(), 0);

    undo->undo();
    EXPECT_EQ(hooks.ShownPageIds, (std::vector<s32>{page->getId()}));
    EXPECT_EQ(hooks.RestoredSelectionIds, (std::vector<s32>{element->getId()}));
    EXPECT_EQ(hooks.TitleUpdates, 2);

    undo->redo();
    EXPECT_EQ(hooks.ShownPageIds.back(), otherPage->getId());
    EXPECT_EQ(hooks.RestoredSelectionIds.back(), 0);
    EXPECT_EQ(hooks.TitleUpdates, 3);
}

TEST_F(UndoManagerTest, WithoutMainWindowStepsWorkAndRecordNoIds)
{
    setWidth(page, 3);
    // No hooks are registered in this test, so there is no page to ask for and the Id stays 0.
    EXPECT_EQ(undo->getNewestStep()->getPageBeforeId(), 0);
    undo->undo();
    EXPECT_EQ(page->Width, 10);
}

// Reacts to being restored as model-change listeners do: by trying to record.
class ReactingElement : public TestElement
{
public:
    using TestElement::TestElement;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override
    {
        // The base class restores the values first, so the reaction starts from a restored
        // element, as a listener would find it.
        TestElement::deserializeAttributes(attributes, options);
        UndoManager* undo = UndoManager::get(true);
        SawApplying = undo->isApplyingUndoRedo();
        // Neither the guard nor the record may take effect here. A new step empties the redo list,
        // so the step being undone could not be redone.
        UndoManager::ScopedUndoStep step;
        undo->addIntChange(UndoManager::EUK_INT, this, 1, 2, &Width);
    }
    bool SawApplying = false;
};

TEST_F(UndoManagerTest, GuardsOpenedWhileApplyingAreInert)
{
    // The constructor attaches the element to the page, so the creator's reference can be dropped
    // at once while the pointer stays usable.
    auto* element = new ReactingElement(typeNode, page);
    element->drop();
    setColor(element, 0xFF000009, false);

    undo->undo();

    EXPECT_TRUE(element->SawApplying);
    EXPECT_FALSE(undo->isApplyingUndoRedo());
    EXPECT_EQ(undo->getUndoSteps().size(), 0u);
    ASSERT_EQ(undo->getRedoSteps().size(), 1u);
    // Still the one snapshot from setColor; the width change recorded during the undo left no
    // trace.
    EXPECT_EQ((*undo->getRedoSteps().begin())->getRecordCount(), 1u);
}

TEST_F(UndoManagerTest, UndoWaitsWhileAStepIsOpen)
{
    setWidth(page, 3);
    UndoManager::ScopedUndoStep step;
    // The guard above is still collecting a step, so the call is ignored and the width stays at 3
    // instead of returning to 10.
    undo->undo();
    EXPECT_EQ(page->Width, 3);
}

TEST_F(UndoManagerTest, DestroyingTheInstanceReleasesEveryRecord)
{
    TestElement* removed = addElement(page, typeNode);
    {
        UndoManager::ScopedUndoStep step;
        page->removeChild(removed, undo);
    }
    setWidth(page, 4);
    // The removal stays in the undo list and the width step moves to the redo list, so destruction
    // has to empty both.
    undo->undo(); // one step in each list
    ASSERT_EQ(TestElement::Alive, 3);

    UndoManager::destroyInstance();
    EXPECT_EQ(TestElement::Alive, 2);
    // The pointer is stale now. TearDown goes through the static function and does not need it.
    undo = nullptr;
}

TEST_F(UndoManagerTest, AGuardOutlivingTheInstanceClosesNothing)
{
    // Held through a pointer so that the guard can end after the instance it opened its step in.
    auto step = std::make_unique<UndoManager::ScopedUndoStep>();
    UndoManager::destroyInstance();
    undo = UndoManager::get(true);
    // Ending this guard must not touch the nesting of the new instance. The width change below
    // shows it: it still forms exactly one step.
    step.reset();
    setWidth(page, 8);
    EXPECT_EQ(undo->getUndoSteps().size(), 1u);
}
} // namespace

} // namespace undomanagertest
