/*
 * Checks the engine's containers and small value types against known answers, most heavily the
 * map. The array and list tests use short hand-traced sequences, with seeded random values for
 * sorting. The map tests share two helpers: checkSubtree walks the nodes recursively and treeFault
 * turns its answer into a message, so a broken tree is caught at the change that broke it and not
 * at some later lookup. The longest test drives the map and std::map with the same operations and
 * compares them after each step. Random generators have fixed seeds, so a failure comes back on
 * the next run.
 */
#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/kemGeometry.h"
#include "core/containers/kemList.h"
#include "core/containers/kemMap.h"
#include "core/kemMatrix.h"
#include "core/text/kemString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kemcontainerstest
{
using namespace kem;
using namespace kem::core;

// Entry i holds the capacity after i + 1 pushes. The pushes that outgrow the block are the second,
// fourth and eighth, and each new capacity is twice the old one plus one: 1, 3, 7, 15.
TEST(KemArray, PushBackGrowsGeometrically)
{
    array<int> a;
    std::vector<u32> capacities;
    for (int i = 1; i <= 8; ++i)
    {
        a.push_back(i);
        capacities.push_back(a.allocated_size());
    }
    EXPECT_EQ(capacities[0], 1u);
    EXPECT_EQ(capacities[1], 3u);
    EXPECT_EQ(capacities[3], 7u);
    EXPECT_EQ(capacities[7], 15u);
}

TEST(KemArray, PushingOwnElementWhileGrowing)
{
    array<stringw> a;
    a.push_back(stringw(u"first"));
    a.push_back(a[0]); // grows while the source lives in the old block
    // Copies the element made during the growth, so a source damaged by that step would show up in
    // a[2].
    a.push_back(a[1]);
    EXPECT_EQ(a[2], u"first");
}

TEST(KemArray, MovingTakesTheElementsAndLeavesAnEmptyArray)
{
    array<stringw> a;
    a.push_back(stringw(u"one"));
    a.push_back(stringw(u"two"));
    // The address is kept because equal contents alone would not tell a move from a copy.
    const stringw* elements = a.pointer();
    array<stringw> moved(std::move(a));
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved.pointer(), elements) << "taken, not copied";
    EXPECT_EQ(moved[1], u"two");
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.allocated_size(), 0u);

    array<stringw> assigned;
    assigned.push_back(stringw(u"old"));
    // The target already holds an element here: "old" must be gone and the size must be 2, not 3.
    assigned = std::move(moved);
    ASSERT_EQ(assigned.size(), 2u);
    EXPECT_EQ(assigned[0], u"one");
    EXPECT_TRUE(moved.empty());
    // A moved-from array is an ordinary empty one.
    moved.push_back(stringw(u"again"));
    EXPECT_EQ(moved[0], u"again");
}

TEST(KemArray, InsertEraseAndCopy)
{
    array<stringc> a;
    a.push_back("a");
    a.push_back("c");
    a.insert("b", 1);
    // Index 3 equals the size at this point, so this insert appends. The array is now a, b, c, z.
    a.insert("z", 3);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[1], "b");
    EXPECT_EQ(a[3], "z");
    // The arguments are a start index and a count: a and b go, and c moves down to index 0.
    a.erase(0, 2);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0], "c");
    array<stringc> copy;
    copy = a;
    // Changing the original after the assignment shows that the copy has elements of its own.
    a[0] = "changed";
    EXPECT_EQ(copy[0], "c");
    a.clear();
    EXPECT_EQ(a.size(), 0u);
    EXPECT_TRUE(a.sorted());
}

TEST(KemArray, SortAndBinarySearch)
{
    array<int> empty;
    EXPECT_EQ(empty.binary_search(3), -1);

    // The seed is fixed, so the same values are sorted on each run.
    std::mt19937 rng(7);
    for (int n : {1, 2, 3, 10, 101})
    {
        array<int> a;
        std::vector<int> values;
        // Doubling makes every value even, from 0 to 1998, which leaves the odd numbers as keys
        // that are certain to be absent.
        for (int i = 0; i < n; ++i)
            values.push_back(static_cast<int>(rng() % 1000) * 2);
        for (int v : values)
            a.push_back(v);
        a.sort();
        std::sort(values.begin(), values.end());
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(a[i], values[i]);
        // Values repeat, so any index holding the value is a right answer.
        for (int v : values)
        {
            const s32 found = a.binary_search(v);
            // This must stop the test on a negative answer: the cast below would turn -1 into a
            // huge index.
            ASSERT_GE(found, 0) << v;
            ASSERT_LT(found, n) << v;
            EXPECT_EQ(a[static_cast<u32>(found)], v);
        }
        // One key below all the values, one odd key that lies near the low end, and one just above
        // the largest.
        for (int absent : {-1, 1, values.back() + 1})
            EXPECT_EQ(a.binary_search(absent), -1) << absent;
    }
}

TEST(KemList, PushEraseContains)
{
    list<int> l;
    for (int i = 0; i < 5; ++i)
        l.push_back(i);
    auto it = l.begin();
    ++it;
    // The erased element's iterator is replaced by the one erase returns, which stands on the
    // following element, 2.
    it = l.erase(it);
    EXPECT_EQ(*it, 2);
    EXPECT_EQ(l.size(), 4u);
    EXPECT_FALSE(l.contains(1));
    EXPECT_TRUE(l.contains(4));
    // The iterator still stands on 2, so 9 lands between 0 and 2.
    l.insert_before(it, 9);
    std::vector<int> order;
    for (int v : l)
        order.push_back(v);
    EXPECT_EQ(order, (std::vector<int>{0, 9, 2, 3, 4}));
    std::vector<int> backwards;
    // Walking from the last element checks the backward links, which the forward loop does not
    // use.
    for (auto b = l.getLast(); b.isValid(); --b)
        backwards.push_back(*b);
    EXPECT_EQ(backwards, (std::vector<int>{4, 3, 2, 9, 0}));
    l.clear();
    EXPECT_TRUE(l.empty());
}

namespace
{
using FontCounts = map<stringw, s32>;

// Walks the subtree under node: parent links, key order within (low, high),
// and the red-black rules when withColours (no red node has a red child, every
// path down has the same number of black nodes). Answers that number (0 for
// an empty subtree) and counts the nodes; -1 on any broken rule.
s32 checkSubtree(const FontCounts::Node* node, const FontCounts::Node* parent, const stringw* low, const stringw* high,
                 bool withColours, u32& count)
{
    if (!node)
        return 0;
    ++count;
    if (node->getParent() != parent)
        return -1;
    // The bounds are exclusive and a null one means no limit. They are handed down from all
    // ancestors, because comparing with the parent alone is not enough: with 5 at the root and 3
    // on its left, a 7 to the right of 3 suits its parent but breaks the bound of 5.
    if ((low && !(*low < node->getKey())) || (high && !(node->getKey() < *high)))
        return -1;
    if (withColours && node->isRed() && parent && parent->isRed())
        return -1;
    const s32 left = checkSubtree(node->getLeftChild(), node, low, &node->getKey(), withColours, count);
    const s32 right = checkSubtree(node->getRightChild(), node, &node->getKey(), high, withColours, count);
    // A fault below is passed up as -1. Unequal black counts matter only when colours are checked.
    if (left < 0 || right < 0 || (withColours && left != right))
        return -1;
    // Both sides have equal counts when colours are checked, so the left one can stand for the
    // two. A red node adds nothing.
    return left + (node->isRed() ? 0 : 1);
}

// A failure message naming the broken rule, or nothing for a sound tree.
std::string treeFault(const FontCounts& counts, bool withColours)
{
    const FontCounts::Node* root = counts.getRoot();
    if (withColours && root && root->isRed())
        return "red root";
    u32 nodes = 0;
    if (checkSubtree(root, nullptr, nullptr, nullptr, withColours, nodes) < 0)
        return withColours ? "broken link, order or red-black rule" : "broken link or order";
    // The links can be sound while the map's own counter is off, or while nodes have dropped out
    // of the tree, so the walk's count is compared with size().
    if (nodes != counts.size())
        return "size " + std::to_string(counts.size()) + " for " + std::to_string(nodes) + " nodes";
    return {};
}

// Builds keys such as "font12". They order as text, so "font10" comes before "font9".
stringw fontKey(u32 number)
{
    stringw key(u"font");
    key.appendNumber(number);
    return key;
}
} // namespace

TEST(KemMap, InsertionKeepsTheRedBlackRules)
{
    // Ascending and descending runs are the orders that unbalance a plain
    // search tree; every insertion case of the rebalancing meets them.
    std::vector<u32> ascending(500);
    // Starting at 100000 gives every number six digits, so that text order agrees with numeric
    // order and the runs really are ascending and descending.
    for (u32 i = 0; i < ascending.size(); ++i)
        ascending[i] = 100000 + i;
    std::vector<u32> descending(ascending.rbegin(), ascending.rend());
    std::vector<u32> shuffled = ascending;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
    for (const auto* order : {&ascending, &descending, &shuffled})
    {
        FontCounts counts;
        for (u32 key : *order)
        {
            ASSERT_TRUE(counts.insert(fontKey(key), 1));
            ASSERT_EQ(treeFault(counts, true), "") << "after inserting " << key;
        }
        // A duplicate key is refused and the first value stays: 1, not 2.
        EXPECT_FALSE(counts.insert(fontKey(order->front()), 2));
        EXPECT_EQ(counts.find(fontKey(order->front()))->getValue(), 1);
    }
}

// Two random letters give 676 possible keys, so 300 draws may well repeat one. The plain vector of
// keys seen so far decides whether an insert should have succeeded.
TEST(KemMap, InsertFindRemoveInOrder)
{
    map<stringw, s32> m;
    std::vector<std::u16string> keys;
    std::mt19937 rng(3);
    for (int i = 0; i < 300; ++i)
    {
        std::u16string k = u"font";
        k += static_cast<char16_t>(u'A' + rng() % 26);
        k += static_cast<char16_t>(u'A' + rng() % 26);
        const bool inserted = m.insert(stringw(k.c_str()), i);
        const bool isNew = std::find(keys.begin(), keys.end(), k) == keys.end();
        EXPECT_EQ(inserted, isNew);
        if (isNew)
            keys.push_back(k);
    }
    EXPECT_EQ(treeFault(m, true), "");
    EXPECT_EQ(m.size(), keys.size());
    std::sort(keys.begin(), keys.end());
    size_t i = 0;
    // The iterator has to visit keys in ascending order, the order of the sorted vector. The
    // counter after the loop shows that it did not stop early.
    for (auto it = m.getIterator(); !it.atEnd(); ++it, ++i)
        EXPECT_EQ(it->getKey(), stringw(keys[i].c_str()));
    EXPECT_EQ(i, keys.size());

    // Removes the keys at even positions of the sorted order, so that afterwards exactly those at
    // odd positions can be found.
    for (size_t k = 0; k < keys.size(); k += 2)
    {
        EXPECT_TRUE(m.remove(stringw(keys[k].c_str())));
        ASSERT_EQ(treeFault(m, true), "") << "after removing key " << k;
    }
    EXPECT_FALSE(m.remove(stringw(u"missing")));
    for (size_t k = 0; k < keys.size(); ++k)
        EXPECT_EQ(m.find(stringw(keys[k].c_str())) != nullptr, k % 2 == 1);
    m.clear();
    EXPECT_EQ(m.size(), 0u);
}

// Long random runs of every operation, checked step by step against the
// standard library's map. Few keys empty the tree and fill it again many
// times over; many keys make deep trees, where every removal case meets
// every shape of sibling.
TEST(KemMap, BehavesLikeTheStandardMapUnderRandomOperations)
{
    enum Operation
    {
        Insert,
        Find,
        Remove,
        Iterate
    };
    const struct
    {
        u32 seed;
        u32 distinctKeys;
        u32 steps;
        // Out of 16 draws; the rest find.
        u32 inserts;
        u32 removes;
        u32 iterations;
    } runs[] = {
        {1, 3, 3000, 6, 6, 2},     {2, 12, 20000, 6, 6, 1}, {3, 200, 40000, 7, 6, 1},     {4, 2000, 60000, 9, 5, 0},
        {5, 2000, 60000, 5, 9, 0}, {6, 64, 30000, 5, 5, 1}, {7, 100000, 20000, 12, 2, 0},
    };
    for (const auto& run : runs)
    {
        SCOPED_TRACE("seed " + std::to_string(run.seed));
        std::mt19937 rng(run.seed);
        FontCounts counts;
        std::map<stringw, s32> expected;
        // A node keeps its address while its key stays, as the callers that
        // hold a found node across other removals need.
        std::map<stringw, const FontCounts::Node*> nodes;
        for (u32 step = 0; step < run.steps; ++step)
        {
            const stringw key = fontKey(rng() % run.distinctKeys);
            const u32 draw = rng() % 16;
            // The draw from 0 to 15 is cut into ranges. In the first run, 0 to 5 insert, 6 to 11
            // remove, 12 and 13 iterate, and 14 and 15 find.
            const Operation operation = draw < run.inserts                                  ? Insert
                                        : draw < run.inserts + run.removes                  ? Remove
                                        : draw < run.inserts + run.removes + run.iterations ? Iterate
                                                                                            : Find;
            switch (operation)
            {
            case Insert:
            {
                const s32 value = static_cast<s32>(rng());
                // Like the map under test, emplace leaves an existing value alone, so both refuse
                // a duplicate in the same way.
                const bool isNew = expected.emplace(key, value).second;
                ASSERT_EQ(counts.insert(key, value), isNew) << "step " << step;
                // The address is recorded for new keys only. A refused insert must leave the old
                // node in place, which the next find compares.
                if (isNew)
                    nodes[key] = counts.find(key);
                break;
            }
            case Remove:
                ASSERT_EQ(counts.remove(key), expected.erase(key) == 1) << "step " << step;
                // The address is forgotten with the key, since a later insert of the same key may
                // get a different node.
                nodes.erase(key);
                break;
            case Find:
            {
                FontCounts::Node* node = counts.find(key);
                const auto it = expected.find(key);
                ASSERT_EQ(node != nullptr, it != expected.end()) << "step " << step;
                if (!node)
                    break;
                ASSERT_EQ(node, nodes[key]) << "step " << step;
                ASSERT_EQ(node->getKey(), key);
                ASSERT_EQ(node->getValue(), it->second);
                // Writes through the found node and changes the expected value alike, so a later
                // find or iteration shows whether the change reached the map.
                node->setValue(it->second + 1);
                ++it->second;
                break;
            }
            case Iterate:
            {
                using Entries = std::vector<std::pair<stringw, s32>>;
                Entries got;
                for (auto it = counts.begin(); it != counts.end(); ++it)
                    got.emplace_back(it->getKey(), it->getValue());
                ASSERT_EQ(got, Entries(expected.begin(), expected.end())) << "step " << step;
                break;
            }
            }
            ASSERT_EQ(counts.size(), expected.size());
            ASSERT_EQ(counts.empty(), expected.empty());
            // Checking the whole tree costs its size: often for small trees,
            // now and then for large ones.
            if (run.distinctKeys <= 64 || step % 257 == 0)
            {
                ASSERT_EQ(treeFault(counts, true), "") << "step " << step;
            }
        }
        // Covers the steps since the last sampled check in the runs with many keys.
        ASSERT_EQ(treeFault(counts, true), "");
        counts.clear();
        EXPECT_TRUE(counts.empty());
        EXPECT_EQ(counts.begin(), counts.end());
    }
}

namespace
{
struct Counted : IReferenceCounted
{
    // Keeps a reference to the caller's flag, so the flag must outlive the object. The test reads
    // it after the object is gone.
    explicit Counted(bool& destroyed) : Destroyed(destroyed) {}
    ~Counted() override { Destroyed = true; }
    bool& Destroyed;
};
} // namespace

// A new object starts with one reference, so after grab() it takes two drops to destroy it. drop()
// answers true just for the one that did, and c must not be used after that.
TEST(ReferenceCounted, DropDestroysAtZero)
{
    bool destroyed = false;
    auto* c = new Counted(destroyed);
    c->grab();
    EXPECT_FALSE(c->drop());
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(c->drop());
    EXPECT_TRUE(destroyed);
}

TEST(SmallTypes, RectanglesIncludeBorders)
{
    recti r(0, 0, 10, 5);
    EXPECT_TRUE(r.isPointInside({10, 5}));
    EXPECT_TRUE(r.isPointInside({0, 0}));
    EXPECT_FALSE(r.isPointInside({11, 5}));
    // Only the sides that the point lies beyond move: left goes from 0 to -3 and bottom from 5 to
    // 8.
    r.addInternalPoint(-3, 8);
    EXPECT_EQ(r, recti(-3, 0, 10, 8));
    // Top goes to -2 and right to 20, while left and bottom already reach further than the added
    // rectangle.
    r.addInternalRect(recti(1, -2, 20, 3));
    EXPECT_EQ(r, recti(-3, -2, 20, 8));
    // The x values differ by about 0.0000005, which equals() has to accept as rounding.
    EXPECT_TRUE(position2df(1.0f, 2.0f).equals(position2df(1.0000005f, 2.0f)));
    // Int positions at opposite ends of the range compare without overflow.
    EXPECT_FALSE(position2di(2147483647, 0).equals(position2di(-2147483647 - 1, 0)));
    // The distance here is 2147483649, which does not fit a signed 32-bit integer either.
    EXPECT_FALSE(position2di(0, -2).equals(position2di(0, 2147483647)));
    EXPECT_TRUE(position2di(-2147483647 - 1, 5).equals(position2di(-2147483647 - 1, 5)));
}

TEST(SmallTypes, QuaternionFromRotationMatrix)
{
    // The test relies on a new matrix being the identity. The next one becomes a rotation by
    // changing just two entries.
    matrix identity;
    quaternion q(identity);
    EXPECT_FLOAT_EQ(q.W, 1.0f);
    EXPECT_FLOAT_EQ(q.X, 0.0f);
    // 180 degrees about X: trace path falls through to the first fallback.
    matrix m;
    m[5] = -1.0f;
    m[10] = -1.0f;
    // The diagonal is 1, -1, -1, so its sum is -1 and W squared, (1 + sum) / 4, is 0. Dividing by
    // W is impossible, so X has to come from the diagonal: (1 + 1 + 1 + 1) / 4 = 1.
    quaternion r(m);
    EXPECT_FLOAT_EQ(r.X, 1.0f);
    EXPECT_FLOAT_EQ(r.W, 0.0f);
    matrix copy;
    copy = m;
    // The target was an identity matrix before the assignment and must not go on reporting itself
    // as one.
    EXPECT_FALSE(copy.getDefinitelyIdentityMatrix());
    EXPECT_FLOAT_EQ(copy[5], -1.0f);
}

} // namespace kemcontainerstest
