/*
 * Checks how a WebBulletListData keeps its symbol, level, item id and list kind through
 * serializing, reading back, cloning and undo. Most tests build an object with makeData, change it
 * through setters or by reading an attribute set, and then compare getters or equals. The undo
 * tests share one UndoManager through a fixture and make their changes inside a scoped step, which
 * has to close before the history is examined. Further tests cover the indent and list element id
 * computed from the fields, the search by item id in an element tree, and creation through the
 * element factory.
 */
#include "model/richtext/WebBulletListData.h"

#include "model/TestElements.h"
#include "core/attributes/IAttributes.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"

#include <gtest/gtest.h>

#include <string>

namespace webbulletlistdatatest
{
using kem::s32;

namespace
{
kem::RefPtr<WebBulletListData> makeData()
{
    // The RefPtr takes over the reference that comes with new, so tests using this helper need no
    // drop of their own.
    return kem::RefPtr<WebBulletListData>::adopt(new WebBulletListData);
}

kem::RefPtr<kem::io::IAttributes> makeAttributes()
{
    return kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
}

// A fresh undo history for one test, removed afterwards.
class BulletListDataUndo : public ::testing::Test
{
protected:
    // The manager is a single shared instance, so steps left in it would otherwise still be there
    // for the next test's canUndo and getNewestStep.
    void TearDown() override { UndoManager::destroyInstance(); }
    UndoManager* undo = UndoManager::get(true);
};
} // namespace

TEST(BulletListData, DefaultObjectSerializesItsDefaults)
{
    auto data = makeData();
    auto attributes = makeAttributes();
    data->serializeAttributes(attributes.get(), nullptr);

    const char* keys[] = {"BulletCharacterSymbol", "BulletLevel", "BulletListItemId", "BulletListUnordered", "Id"};
    // The count has to hold before the loop, which reads names by index up to 4. The loop also
    // fixes the order in which the attributes are written.
    ASSERT_EQ(attributes->getAttributeCount(), 5u);
    for (s32 i = 0; i < 5; ++i)
        EXPECT_STREQ(attributes->getAttributeName(i), keys[i]);
    EXPECT_EQ(attributes->getInt("BulletCharacterSymbol"), 9679);
    EXPECT_EQ(attributes->getInt("BulletLevel"), 1);
    EXPECT_EQ(attributes->getInt("BulletListItemId"), -1);
    // The stored type is checked apart from the value, so a flag written as a number would fail
    // here.
    EXPECT_EQ(attributes->getAttributeType("BulletListUnordered"), kem::io::EAT_BOOL);
    EXPECT_TRUE(attributes->getBool("BulletListUnordered"));
}

TEST(BulletListData, AttributesRoundTrip)
{
    auto data = makeData();
    data->setBulletCharacterSymbol(u'\u25BC');
    data->setBulletLevel(3, nullptr);
    data->setBulletListItemId(4711);
    data->setUnordered(false, nullptr);
    auto attributes = makeAttributes();
    // The same options go to writing and reading, so both sides work on the project file form.
    const SAttributeOptions fileForm{SAttributeOptions::EAOF_PROJECT_FILE};
    data->serializeAttributes(attributes.get(), &fileForm);

    auto copy = makeData();
    copy->deserializeAttributes(attributes.get(), &fileForm);
    EXPECT_TRUE(copy->equals(data.get()));
    EXPECT_EQ(copy->getBulletCharacterSymbol(), u'\u25BC');
    EXPECT_EQ(copy->getBulletLevel(), 3);
    EXPECT_EQ(copy->getBulletListItemId(), 4711);
    EXPECT_FALSE(copy->isUnordered());
    EXPECT_EQ(copy->getId(), data->getId());
}

TEST(BulletListData, MissingKeysReadAsZeroAndFalse)
{
    auto attributes = makeAttributes();
    // Only the level is present. The other fields do not keep their constructor defaults of 9679,
    // -1 and true but become 0, 0 and false.
    attributes->addInt("BulletLevel", 2);
    auto data = makeData();
    data->deserializeAttributes(attributes.get(), nullptr);
    EXPECT_EQ(data->getBulletCharacterSymbol(), 0);
    EXPECT_EQ(data->getBulletLevel(), 2);
    EXPECT_EQ(data->getBulletListItemId(), 0);
    EXPECT_FALSE(data->isUnordered());
}

TEST(BulletListData, SymbolKeepsTheLow16Bits)
{
    auto attributes = makeAttributes();
    // 0x125CF does not fit in a 16-bit character; dropping the bits above the low 16 leaves
    // 0x25CF.
    attributes->addInt("BulletCharacterSymbol", 0x125CF);
    auto data = makeData();
    data->deserializeAttributes(attributes.get(), nullptr);
    EXPECT_EQ(data->getBulletCharacterSymbol(), u'\u25CF');
}

TEST(BulletListData, EqualityIgnoresTheId)
{
    auto a = makeData();
    auto b = makeData();
    // Adding one makes certain that the two ids differ, so equality here can't come from matching
    // ids.
    b->setId(a->getId() + 1);
    EXPECT_TRUE(a->equals(b.get()));
    EXPECT_FALSE(a->equals(nullptr));
    b->setBulletListItemId(7);
    EXPECT_FALSE(a->equals(b.get()));
}

TEST(BulletListData, IndentAndListElementId)
{
    auto data = makeData();
    data->setBulletLevel(3, nullptr);
    // The indent is 30 per level, so level 3 gives 90.
    EXPECT_EQ(data->getIndent(), 90);
    data->setId(0x1f);
    // The id is written in lower-case hexadecimal without padding, after "ul_" for an unordered
    // list and "ol_" for an ordered one.
    EXPECT_EQ(std::string(data->getListElementId().c_str()), "ul_1f");
    data->setUnordered(false, nullptr);
    data->setId(0x7fffffff);
    EXPECT_EQ(std::string(data->getListElementId().c_str()), "ol_7fffffff");
}

TEST(BulletListData, IndentOfALevelReadFromAFileStaysInRange)
{
    // The level comes from the project file unchecked; its indent must not
    // overflow.
    const struct
    {
        s32 level;
        // Small levels are multiplied by 30, negative ones too, so -2 gives -60. The extreme
        // levels clamp to the largest and smallest s32. The minimum is spelled as a subtraction
        // because the literal 0x80000000 would be unsigned.
        s32 indent;
    } cases[] = {{0, 0}, {-2, -60}, {0x7fffffff, 0x7fffffff}, {-0x7fffffff - 1, -0x7fffffff - 1}};
    for (const auto& c : cases)
    {
        auto attributes = makeAttributes();
        attributes->addInt("BulletLevel", c.level);
        auto data = makeData();
        data->deserializeAttributes(attributes.get(), nullptr);
        EXPECT_EQ(data->getIndent(), c.indent) << "level " << c.level;
    }
}

TEST(BulletListData, CloneCopiesTheFieldsWithAFreshId)
{
    auto parent = kem::RefPtr<TestElement>::adopt(new TestElement(typeText));
    auto* data = new WebBulletListData(parent.get());
    // The parent keeps the element alive after this drop, so the raw pointer stays usable as long
    // as parent exists.
    data->drop();
    data->setBulletListItemId(12);
    data->setBulletLevel(2, nullptr);

    auto copy = kem::RefPtr<WebHierarchicalElement>::adopt(data->clone());
    ASSERT_EQ(copy->getType(), ElementType::BulletListData);
    auto* copied = static_cast<WebBulletListData*>(copy.get());
    EXPECT_TRUE(copied->equals(data));
    // The clone is not attached to the original's parent, so the RefPtr above is what holds it.
    EXPECT_EQ(copied->getParent(), nullptr);
    EXPECT_GT(copied->getId(), 100);
    EXPECT_NE(copied->getId(), data->getId());
}

TEST(BulletListData, FindByItemIdSearchesDepthFirst)
{
    auto root = kem::RefPtr<TestElement>::adopt(new TestElement(typeText));
    TestElement* first = addElement(root.get(), typeText);
    TestElement* second = addElement(root.get(), typeText);
    // Both elements carry item id 5. This one lies two levels down in the first branch, the other
    // directly under the second, so a breadth-first search would return the other one.
    auto* deep = new WebBulletListData(addElement(first, typeText));
    deep->setBulletListItemId(5);
    deep->drop();
    auto* shallow = new WebBulletListData(second);
    shallow->setBulletListItemId(5);
    shallow->drop();

    EXPECT_EQ(findBulletListDataByItemId(root.get(), 5), deep);
    EXPECT_EQ(findBulletListDataByItemId(second, 5), shallow);
    // The search looks at the starting element itself, not just at what is below it.
    EXPECT_EQ(findBulletListDataByItemId(shallow, 5), shallow);
    EXPECT_EQ(findBulletListDataByItemId(root.get(), 6), nullptr);
    EXPECT_EQ(findBulletListDataByItemId(nullptr, 5), nullptr);
}

TEST(BulletListData, ElementFactoryBuildsIt)
{
    // The constructor table is shared by the whole test program, so the previous entry is kept and
    // put back at the end.
    const ElementConstructor before = getElementTypeConstructor(ElementType::BulletListData);
    ASSERT_TRUE(registerElementType(ElementType::BulletListData, &WebBulletListData::construct));
    auto span = kem::RefPtr<TestElement>::adopt(new TestElement(ElementType::TextSpan));
    auto element = kem::RefPtr<WebHierarchicalElement>::adopt(
        createElementByType(ElementType::BulletListData, span.get(), nullptr));
    ASSERT_TRUE(element);
    EXPECT_EQ(element->getType(), ElementType::BulletListData);
    // Passing the span as parent also attaches the new element, which the span then finds as its
    // bullet data.
    EXPECT_EQ(span->getBulletListData(), element.get());
    registerElementType(ElementType::BulletListData, before);
}

TEST_F(BulletListDataUndo, UnchangedLevelRecordsNothing)
{
    auto data = makeData();
    {
        UndoManager::ScopedUndoStep step;
        // 1 and true are the values a new object already has, so neither setter has anything to
        // record.
        data->setBulletLevel(1, undo);
        data->setUnordered(true, undo);
    }
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(BulletListDataUndo, LevelChangeIsOneIntRecordThatUndoRestores)
{
    auto data = makeData();
    {
        UndoManager::ScopedUndoStep step;
        data->setBulletLevel(2, undo);
    }
    ASSERT_TRUE(undo->canUndo());
    const SUndoStep* step = undo->getNewestStep();
    // Exactly one record means the setter stores just the changed integer, with no further entries
    // in the step.
    ASSERT_EQ(step->getRecordCount(), 1u);
    EXPECT_EQ(step->getRecord(0).Kind, UndoManager::EUK_INT);
    EXPECT_EQ(data->getBulletLevel(), 2);

    undo->undo();
    EXPECT_EQ(data->getBulletLevel(), 1);
    // Redo must bring back 2, so the record has to serve both directions.
    undo->redo();
    EXPECT_EQ(data->getBulletLevel(), 2);
}

TEST_F(BulletListDataUndo, ListKindChangeIsOneBoolRecordThatUndoRestores)
{
    auto data = makeData();
    {
        UndoManager::ScopedUndoStep step;
        data->setUnordered(false, undo);
    }
    const SUndoStep* step = undo->getNewestStep();
    // The pointer is checked first because the record count is read through it.
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->getRecordCount(), 1u);
    EXPECT_EQ(step->getRecord(0).Kind, UndoManager::EUK_BOOL);
    EXPECT_FALSE(data->isUnordered());

    undo->undo();
    EXPECT_TRUE(data->isUnordered());
}

} // namespace webbulletlistdatatest
