#include "AttributeTestSupport.h"

#include "core/attributes/CAttributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace attributeslookuptest
{
using namespace attributetest;

// Lookups in sets large enough to be searched through their index, where a
// name asked for is first looked for beside the one found before, and sets
// whose names come from a store that several sets share.
namespace
{
// Large enough to be looked up through the index.
constexpr int largeSetSize = 24;

std::string nameAt(int i)
{
    return "Key" + std::to_string(i);
}

RefPtr<IAttributes> largeSet(int size = largeSetSize)
{
    RefPtr<IAttributes> set = RefPtr<IAttributes>::adopt(createAttributes());
    for (int i = 0; i < size; ++i)
        set->addInt(nameAt(i).c_str(), i);
    return set;
}

// Every name of the set, asked for in order, then backwards, then each
// twice, answers the first attribute of that name.
void expectEveryNameFindsItsFirst(const IAttributes& set)
{
    const int count = static_cast<int>(set.getAttributeCount());
    auto firstOf = [&set, count](const char* name)
    {
        for (int i = 0; i < count; ++i)
            if (std::string(set.getAttributeName(i)) == name)
                return i;
        return -1;
    };
    for (int pass = 0; pass < 3; ++pass)
        for (int k = 0; k < count; ++k)
        {
            const int i = pass == 1 ? count - 1 - k : k;
            const std::string name = set.getAttributeName(i);
            const int repeats = pass == 2 ? 2 : 1;
            for (int r = 0; r < repeats; ++r)
                EXPECT_EQ(set.findAttribute(name.c_str()), firstOf(name.c_str())) << name << " pass " << pass;
        }
}
} // namespace

TEST(AttributeLookup, ANameAfterTheOneFoundBeforeIsStillItsFirstAttribute)
{
    RefPtr<IAttributes> set = largeSet();
    set->addInt("Twice", 100);
    set->addInt("Between", 150);
    set->addInt("Twice", 200);
    set->addInt(nameAt(3).c_str(), 300);
    // The second "Twice" lies right after "Between".
    EXPECT_EQ(set->findAttribute("Between"), largeSetSize + 1);
    EXPECT_EQ(set->findAttribute("Twice"), largeSetSize);
    EXPECT_EQ(set->getInt("Between"), 150);
    EXPECT_EQ(set->getInt("Twice"), 100);
    EXPECT_EQ(set->getInt("Twice"), 100);
    set->setInt("Twice", 101);
    EXPECT_EQ(set->getInt(largeSetSize), 101);
    EXPECT_EQ(set->getInt(largeSetSize + 2), 200);
    EXPECT_EQ(set->getInt(nameAt(3).c_str()), 3);
    expectEveryNameFindsItsFirst(*set);
}

TEST(AttributeLookup, RemovalsMoveTheLaterAttributesAndLookupsFollow)
{
    RefPtr<IAttributes> set = largeSet();
    EXPECT_EQ(set->findAttribute(nameAt(20).c_str()), 20);
    set->setString(nameAt(2).c_str(), nullptr);
    set->setStringW(nameAt(5).c_str(), nullptr);
    EXPECT_EQ(set->findAttribute(nameAt(21).c_str()), 19);
    EXPECT_EQ(set->getInt(nameAt(20).c_str()), 20);
    EXPECT_FALSE(set->existsAttribute(nameAt(2).c_str()));
    expectEveryNameFindsItsFirst(*set);

    // Down to a set too small for the index, the last found far past its end.
    EXPECT_EQ(set->findAttribute(nameAt(23).c_str()), 21);
    for (int i = 6; i < 23; ++i)
        set->setString(nameAt(i).c_str(), nullptr);
    EXPECT_EQ(set->getAttributeCount(), 5u);
    EXPECT_EQ(set->findAttribute(nameAt(23).c_str()), 4);
    EXPECT_EQ(set->findAttribute(nameAt(22).c_str()), -1);
    expectEveryNameFindsItsFirst(*set);

    // A name removed and added again is found at its new place.
    set->addInt(nameAt(22).c_str(), 7);
    EXPECT_EQ(set->getInt(nameAt(22).c_str()), 7);
}

TEST(AttributeLookup, ASetFilledAgainAfterClearAnswersOnlyItsNewAttributes)
{
    RefPtr<IAttributes> set = largeSet();
    EXPECT_EQ(set->findAttribute(nameAt(22).c_str()), 22);
    set->clear();
    EXPECT_FALSE(set->existsAttribute(nameAt(22).c_str()));
    // Other names at the old places, and a name at another place than before.
    for (int i = 0; i < 30; ++i)
        set->addString(("Other" + std::to_string(i)).c_str(), std::to_string(i).c_str());
    set->addInt(nameAt(22).c_str(), -22);
    EXPECT_EQ(set->findAttribute(nameAt(22).c_str()), 30);
    EXPECT_EQ(set->getInt(nameAt(22).c_str()), -22);
    EXPECT_EQ(text(set->getString("Other23")), "23");
    EXPECT_FALSE(set->existsAttribute(nameAt(23).c_str()));
    expectEveryNameFindsItsFirst(*set);

    // Cleared again and filled with a set too small for the index.
    set->clear();
    set->addInt("Small", 1);
    EXPECT_EQ(set->findAttribute("Small"), 0);
    EXPECT_FALSE(set->existsAttribute(nameAt(0).c_str()));
}

// A reader fills one set per element from its store of names: a filling
// with the names of the last one in their order, in another order, with a
// name repeated (twice running), with more names than the index was made
// for, after names came while it was looked up or after a removal, or with
// one copied in where a stored one lay, each answers for the names it holds.
TEST(AttributeLookup, ASetFilledAgainFromSharedNamesAnswersForTheNamesItNowHolds)
{
    constexpr int storedCount = 80;
    auto names = RefPtr<CAttributeNames>::adopt(new CAttributeNames());
    std::vector<CAttributeNames::SName> stored;
    for (int i = 0; i < storedCount; ++i)
        stored.push_back(names->add(nameAt(i).c_str(), static_cast<u32>(nameAt(i).size())));
    const CAttributeNames::SName other = names->add("Other", 5);
    auto set = RefPtr<CAttributes>::adopt(new CAttributes());
    const auto add = [&](int i, int value) { set->addInt(*names, i < 0 ? other : stored[static_cast<std::size_t>(i)], value); };
    const auto countUp = [](int count)
    {
        std::vector<int> order;
        for (int i = 0; i < count; ++i)
            order.push_back(i);
        return order;
    };
    const auto expectHolds = [&](const std::vector<int>& order, int base)
    {
        for (int i = 0; i < storedCount; ++i)
        {
            const auto first = std::find(order.begin(), order.end(), i);
            EXPECT_EQ(set->existsAttribute(nameAt(i).c_str()), first != order.end()) << i;
            if (first != order.end())
            {
                EXPECT_EQ(set->findAttribute(nameAt(i).c_str()), first - order.begin()) << i;
                EXPECT_EQ(set->getInt(nameAt(i).c_str()), base + i) << i;
            }
        }
        EXPECT_EQ(set->existsAttribute("Other"), std::find(order.begin(), order.end(), -1) != order.end());
        expectEveryNameFindsItsFirst(*set);
    };
    const std::vector<int> inOrder = countUp(largeSetSize);
    const std::vector<int> backwards(inOrder.rbegin(), inOrder.rend());
    std::vector<int> withOther = inOrder;
    withOther[5] = -1;
    std::vector<int> repeated = inOrder;
    repeated[7] = 3;
    const std::vector<int> many = countUp(storedCount);

    for (const auto& [order, base] : std::vector<std::pair<std::vector<int>, int>>{
             {inOrder, 0}, {inOrder, 100}, {backwards, 200}, {inOrder, 300}, {withOther, 400}, {inOrder, 500},
             {repeated, 600}, {repeated, 650}, {inOrder, 700}, {many, 750}, {many, 850}, {inOrder, 950}})
    {
        SCOPED_TRACE(base);
        set->clear();
        for (const int i : order)
            add(i, base + i);
        expectHolds(order, base);
    }

    // Looked up part-way through a filling, then filled again the same way.
    for (const int base : {1000, 1100})
    {
        SCOPED_TRACE(base);
        set->clear();
        for (const int i : countUp(40))
        {
            add(i, base + i);
            if (i == 20)
            {
                EXPECT_EQ(set->getInt(nameAt(5).c_str()), base + 5);
            }
        }
        expectHolds(countUp(40), base);
    }

    // A removal, then the same names again.
    set->setString(nameAt(3).c_str(), nullptr);
    EXPECT_FALSE(set->existsAttribute(nameAt(3).c_str()));
    EXPECT_EQ(set->findAttribute(nameAt(4).c_str()), 3);
    set->clear();
    for (const int i : countUp(40))
        add(i, 1200 + i);
    expectHolds(countUp(40), 1200);

    // A name copied into the set's own room where a stored one lay before,
    // then another one copied where that one lay.
    for (const char* copied : {"Copied", "Another"})
    {
        set->clear();
        for (int i = 0; i < largeSetSize; ++i)
        {
            if (i == 4)
                set->addInt(copied, -4);
            else
                add(i, 1300 + i);
        }
        EXPECT_FALSE(set->existsAttribute(nameAt(4).c_str()));
        EXPECT_EQ(set->getInt(copied), -4) << copied;
        EXPECT_EQ(set->getInt(nameAt(5).c_str()), 1305);
        expectEveryNameFindsItsFirst(*set);
    }
    EXPECT_FALSE(set->existsAttribute("Copied"));
}

TEST(AttributeLookup, SharedNamesOutliveTheirStoreHoldersAndReadLikeOwnNames)
{
    auto names = RefPtr<CAttributeNames>::adopt(new CAttributeNames());
    const CAttributeNames::SName width = names->add("Width", 5);
    const CAttributeNames::SName title = names->add("Title", 5);
    const CAttributeNames::SName mode = names->add("Mode", 4);
    auto first = RefPtr<CAttributes>::adopt(new CAttributes());
    auto second = RefPtr<CAttributes>::adopt(new CAttributes());
    first->addInt(*names, width, 640);
    first->addStringW(*names, title, 3, [](char16_t* units) { std::u16string(u"caf").copy(units, 3); });
    first->addEnum(*names, mode, 2, [](char16_t* units) { std::u16string(u"on").copy(units, 2); });
    first->addString("Own", "narrow");
    second->addRect(*names, width, recti(1, 2, 3, 4));
    second->addStringW(*names, title, 0, [](char16_t*) { ADD_FAILURE() << "no units to fill"; });
    // The reader is gone: only the sets hold the store now.
    names.reset();

    EXPECT_EQ(first->getInt("Width"), 640);
    EXPECT_STREQ(first->getAttributeName(0), "Width");
    EXPECT_EQ(text(first->getStringW("Title")), u"caf");
    EXPECT_EQ(first->getAttributeType("Mode"), EAT_ENUM);
    EXPECT_EQ(text(first->getStringW("Mode")), u"on");
    EXPECT_EQ(first->getEnumIndex("Mode", std::data({"off", "on", static_cast<const char*>(nullptr)})), 1);
    EXPECT_EQ(text(first->getString("Own")), "narrow");
    // As attribute objects (a conversion only they know) they keep the name.
    EXPECT_EQ(text(first->getString("Width")), "640");
    first->setFloat("Width", 2.5f);
    EXPECT_EQ(first->getInt("Width"), 2);
    EXPECT_STREQ(first->getAttributeName(0), "Width");
    // A text taken in place can change and grow like any other.
    first->setStringW("Title", u"caf\u00e9 au lait");
    EXPECT_EQ(text(first->getStringW("Title")), u"caf\u00e9 au lait");

    EXPECT_EQ(second->getRect("Width"), recti(1, 2, 3, 4));
    EXPECT_EQ(second->getAttributeType("Title"), EAT_STRING);
    EXPECT_EQ(text(second->getStringW("Title")), u"");
    first.reset();
    EXPECT_STREQ(second->getAttributeName(1), "Title");
}

TEST(AttributeLookup, NamesOfASecondStoreAreCopiedAndSurviveIt)
{
    auto kept = RefPtr<CAttributeNames>::adopt(new CAttributeNames());
    auto other = RefPtr<CAttributeNames>::adopt(new CAttributeNames());
    auto set = RefPtr<CAttributes>::adopt(new CAttributes());
    set->addBool(*kept, kept->add("Visible", 7), true);
    set->addColor(*other, other->add("Color", 5), 0xFF112233u);
    set->addPosition(*other, other->add("At", 2), position2di(-3, 4));
    set->addFloat(*other, other->add("Opacity", 7), 0.5f);
    other.reset();
    kept.reset();
    EXPECT_EQ(set->getColor("Color"), 0xFF112233u);
    EXPECT_EQ(set->getPosition("At"), position2di(-3, 4));
    EXPECT_EQ(set->getFloat("Opacity"), 0.5f);
    EXPECT_TRUE(set->getBool("Visible"));
    EXPECT_STREQ(set->getAttributeName(1), "Color");

    // Cleared and filled again, from a store of its own again.
    set->clear();
    auto again = RefPtr<CAttributeNames>::adopt(new CAttributeNames());
    for (int i = 0; i < largeSetSize; ++i)
    {
        const std::string name = nameAt(i);
        set->addInt(*again, again->add(name.c_str(), static_cast<u32>(name.size())), i);
    }
    again.reset();
    EXPECT_EQ(set->getAttributeCount(), static_cast<u32>(largeSetSize));
    EXPECT_EQ(set->getInt(nameAt(17).c_str()), 17);
    expectEveryNameFindsItsFirst(*set);
}

TEST(AttributeLookup, NamesAlikeAtBothEndsAreKeptApartByTheirHash)
{
    // Lookup tables of names (a set's index, a reader's names met so far)
    // go by the hash's low bits. Names a file may hold by the thousand that
    // differ only between a long shared start and end, as narrow names and
    // as the UTF-16 bytes a reader finds them by, must not crowd into a few
    // slots: every lookup would pass over all of them.
    constexpr int count = 4096;
    constexpr u32 slotMask = 2 * count - 1;
    for (const bool wide : {false, true})
    {
        std::unordered_set<u32> hashes;
        std::unordered_map<u32, int> perSlot;
        int crowdedSlot = 0;
        for (int i = 0; i < count; ++i)
        {
            const std::string name = std::string("BorderTopLeft") + static_cast<char>('a' + i % 26) +
                                     static_cast<char>('a' + i / 26 % 26) + static_cast<char>('a' + i / 676) +
                                     "RadiusColor";
            std::string bytes;
            for (char c : name)
            {
                bytes += c;
                if (wide)
                    bytes += '\0';
            }
            const u32 hash = CAttributeNames::hashOf(bytes.data(), static_cast<u32>(bytes.size()));
            hashes.insert(hash);
            crowdedSlot = std::max(crowdedSlot, ++perSlot[hash & slotMask]);
        }
        EXPECT_EQ(hashes.size(), static_cast<std::size_t>(count)) << (wide ? "wide" : "narrow");
        EXPECT_LE(crowdedSlot, 12) << (wide ? "wide" : "narrow");
    }
}

TEST(AttributeLookup, NamesWrittenInTheProgramFindWhatNamesMadeWhileRunningFind)
{
    // Keys made while the program is compiled, of every length the name
    // hash reads differently (none, a few bytes, one word, several, a last
    // word overlapping the one before).
    constexpr AttributeKey keys[] = {"",
                                     "a",
                                     "Id",
                                     "abc",
                                     "Size",
                                     "Float",
                                     "Corners",
                                     "Position",
                                     "FontColor",
                                     "BorderRadius",
                                     "BackgroundMode",
                                     "fnt_FontUnderline",
                                     "PositionXIsInPercent",
                                     "AdditionalHTMLCodeBefore",
                                     "PercentagePositionOnBorderFrom",
                                     "AnAttributeNameOfMoreThanForty-OneBytes!"};
    constexpr int keyCount = static_cast<int>(std::size(keys));
    for (const int extra : {0, largeSetSize})
    {
        // Every name twice, then other names: a small set looked through, a
        // large one through its index.
        RefPtr<IAttributes> set = RefPtr<IAttributes>::adopt(createAttributes());
        for (int i = 0; i < 2 * keyCount; ++i)
            set->addInt(std::string(keys[i % keyCount].text()).c_str(), i);
        for (int i = 0; i < extra; ++i)
            set->addInt(nameAt(i).c_str(), -i);
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < keyCount; ++k)
            {
                const AttributeKey& key = keys[pass == 0 ? k : keyCount - 1 - k];
                const std::string made(key.text());
                EXPECT_EQ(key.hash(), AttributeKey::of(made.c_str()).hash()) << made;
                EXPECT_EQ(set->indexOf(key), set->findAttribute(made.c_str())) << made << " extra " << extra;
                EXPECT_EQ(set->getInt(set->indexOf(key)), pass == 0 ? k : keyCount - 1 - k) << made;
            }
        EXPECT_EQ(set->indexOf("Missing"), -1);
        EXPECT_EQ(set->indexOf("Fon"), -1);
        EXPECT_EQ(set->indexOf("fnt_FontUnderlinE"), -1);
    }
}

} // namespace attributeslookuptest
