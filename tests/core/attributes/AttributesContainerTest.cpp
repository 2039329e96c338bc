/*
 * Exercises the attribute set that createAttributes() returns, purely through the IAttributes
 * interface. Each test fills a fresh set with add or set calls and reads it back by name or by
 * position. The two ways of addressing differ on purpose in what the tests expect: a setter by
 * name may append, convert or remove, while a setter by position changes an existing attribute or
 * does nothing. Getters answer fixed values instead of failing, and those values depend on whether
 * the attribute is absent or merely of another type. No state is shared between tests, so their
 * order does not matter.
 */
#include "AttributeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace attributescontainertest
{
using namespace attributetest;

namespace
{
RefPtr<IAttributes> makeSet()
{
    // The set comes back holding one reference, which adopt() takes over, so the set goes away
    // with the last RefPtr.
    return RefPtr<IAttributes>::adopt(createAttributes());
}

// The names are copied, so a list taken before a change stays valid after it. The loop must stop
// at the count: getAttributeName() answers null beyond it, and a std::string must not be built
// from null.
std::vector<std::string> names(const IAttributes& set)
{
    std::vector<std::string> all;
    for (u32 i = 0; i < set.getAttributeCount(); ++i)
        all.push_back(set.getAttributeName(static_cast<s32>(i)));
    return all;
}
} // namespace

// Without a RefPtr around the set, the count read is the one the factory left. The checks are
// EXPECT, not ASSERT, so a failure still reaches drop() and the set is released.
TEST(Attributes, StartsEmptyWithOneReference)
{
    IAttributes* set = createAttributes();
    EXPECT_EQ(set->getAttributeCount(), 0u);
    EXPECT_EQ(set->getReferenceCount(), 1);
    set->drop();
}

TEST(Attributes, AddsMakeTheirOwnTypesInOrder)
{
    RefPtr<IAttributes> set = makeSet();
    const u8 bytes[] = {1, 2};
    set->addInt("int", 1);
    set->addFloat("float", 1);
    set->addString("string", "s");
    // Wide text is no type of its own: this attribute is an EAT_STRING like the one before it,
    // hence the two equal entries in the table below.
    set->addStringW("stringw", u"w");
    set->addBool("bool", true);
    set->addEnum("enum", u"a", SideLiterals);
    set->addColor("color", 1);
    set->addColorf("colorf", colorf{});
    set->addVector3d("vector3d", vector3df{});
    set->addPosition("position", position2di());
    set->addRect("rect", recti());
    set->addMatrix("matrix", matrix());
    set->addQuaternion("quaternion", quaternion());
    set->addBox("box3d", box3df{});
    set->addPlane("plane", plane3df{});
    set->addTriangle("triangle", triangle3df{});
    set->addLine2d("line2d", line2df{});
    set->addLine3d("line3d", line3df{});
    set->addStringArray("stringwarray", array<stringw>());
    set->addBinary("binary", bytes, 2);
    set->addUserPointer("userPointer", nullptr);
    // Entry i belongs to the i-th add call above, so a new add call needs its entry at the same
    // place here.
    const AttributeType expected[] = {
        EAT_INT,    EAT_FLOAT,      EAT_STRING,     EAT_STRING, EAT_BOOL,         EAT_ENUM,       EAT_COLOR,
        EAT_COLORF, EAT_VECTOR3D,   EAT_POSITION2D, EAT_RECT,   EAT_MATRIX,       EAT_QUATERNION, EAT_BBOX,
        EAT_PLANE,  EAT_TRIANGLE3D, EAT_LINE2D,     EAT_LINE3D, EAT_STRINGWARRAY, EAT_BINARY,     EAT_USER_POINTER};
    // This has to stop the test on a mismatch, because the loop takes the table's length as the
    // range of valid positions and builds strings from what it reads there.
    ASSERT_EQ(set->getAttributeCount(), std::size(expected));
    for (u32 i = 0; i < std::size(expected); ++i)
    {
        const s32 index = static_cast<s32>(i);
        const char* name = set->getAttributeName(index);
        EXPECT_EQ(set->getAttributeType(index), expected[i]) << name;
        EXPECT_EQ(set->getAttributeType(name), expected[i]) << name;
        // Name and position lead to the same attribute only because each name above is used once;
        // with duplicates the first position would be answered.
        EXPECT_EQ(set->findAttribute(name), index);
        EXPECT_TRUE(set->existsAttribute(name));
        // Type names match the type ids ("string" twice, for both forms).
        const std::u16string typeName = set->getAttributeTypeName(index);
        EXPECT_EQ(typeName, set->getAttributeTypeName(name));
    }
    // "stringw" is just the name this test gave the attribute; its type name is "string".
    EXPECT_EQ(std::u16string(set->getAttributeTypeName("stringw")), u"string");
    EXPECT_EQ(std::u16string(set->getAttributeTypeName("userPointer")), u"userPointer");
}

// Only some of the numbers are checked, spread over the range, so a shift of the ids shows at the
// next checked one after it.
TEST(Attributes, TypeIdsAreTheStoredNumbers)
{
    // The project file stores these; they must never move.
    EXPECT_EQ(EAT_INT, 0);
    EXPECT_EQ(EAT_ENUM, 4);
    EXPECT_EQ(EAT_POSITION2D, 8);
    EXPECT_EQ(EAT_RECT, 10);
    EXPECT_EQ(EAT_LINE3D, 17);
    EXPECT_EQ(EAT_INTARRAY, 20);
    EXPECT_EQ(EAT_BINARY, 21);
    EXPECT_EQ(EAT_USER_POINTER, 23);
    EXPECT_EQ(EAT_UNKNOWN, 25);
}

TEST(Attributes, DuplicateNamesAppendAndNamesAddressTheFirst)
{
    RefPtr<IAttributes> set = makeSet();
    set->addInt("n", 1);
    set->addInt("n", 2);
    EXPECT_EQ(set->getAttributeCount(), 2u);
    EXPECT_EQ(set->getInt("n"), 1);
    EXPECT_EQ(set->findAttribute("n"), 0);
    // A setter by name writes to the first match only. The second "n" can be reached by position
    // alone and keeps its 2.
    set->setInt("n", 10);
    EXPECT_EQ(set->getInt(0), 10);
    EXPECT_EQ(set->getInt(1), 2);
}

TEST(Attributes, NamesMatchExactlyAndNullMatchesNothing)
{
    RefPtr<IAttributes> set = makeSet();
    set->addInt("Width", 1);
    set->addInt(nullptr, 2);
    // Three near misses: different case, a prefix of the stored name, and the stored name with one
    // more character.
    EXPECT_FALSE(set->existsAttribute("width"));
    EXPECT_FALSE(set->existsAttribute("Widt"));
    EXPECT_FALSE(set->existsAttribute("Width2"));
    // Storing and looking up treat null differently: the null name was stored as "", yet asking
    // for null does not find that attribute.
    EXPECT_FALSE(set->existsAttribute(nullptr));
    EXPECT_EQ(set->findAttribute(nullptr), -1);
    // A null name was stored as the empty name.
    EXPECT_EQ(set->findAttribute(""), 1);
    EXPECT_STREQ(set->getAttributeName(1), "");
}

TEST(Attributes, NullTextByNameRemovesAndKeepsTheOrder)
{
    RefPtr<IAttributes> set = makeSet();
    set->addInt("a", 1);
    set->addString("b", "x");
    set->addInt("c", 3);
    set->addInt("b", 4);
    // Null removes the first "b" only. From a, b, c, b the set becomes a, c, b, and the name now
    // leads to the former second "b" with its 4.
    set->setString("b", nullptr);
    EXPECT_EQ(names(*set), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(set->getInt("b"), 4);
    // Removal does not depend on the type: "a" is an integer and still goes when its text is set
    // to null.
    set->setStringW("a", nullptr);
    EXPECT_EQ(names(*set), (std::vector<std::string>{"c", "b"}));
    // A text setter appends when the name is absent, but not with null: there is nothing to remove
    // and nothing is added.
    set->setString("absent", nullptr);
    set->setStringW("absent", nullptr);
    EXPECT_EQ(set->getAttributeCount(), 2u);
}

TEST(Attributes, NullTextByIndexEmptiesInsteadOfRemoving)
{
    RefPtr<IAttributes> set = makeSet();
    set->addString("s", "x");
    // The literal 0 is an integer and so picks the overload by position. There null means empty
    // text, so the attribute stays and later positions do not shift.
    set->setString(0, nullptr);
    EXPECT_EQ(set->getAttributeCount(), 1u);
    EXPECT_EQ(text(set->getString(0)), "");
}

TEST(Attributes, TextByNameOnAnAbsentNameAppendsAString)
{
    RefPtr<IAttributes> set = makeSet();
    set->setString("narrow", "n");
    // The euro sign lies outside ASCII, so it only comes back intact if the wide text keeps its
    // value on the way in and out.
    set->setStringW("wide", u"\u20AC");
    EXPECT_EQ(set->getAttributeType("narrow"), EAT_STRING);
    EXPECT_EQ(text(set->getStringW("wide")), u"\u20AC");
}

TEST(Attributes, SettersByNameConvertIntoTheExistingType)
{
    RefPtr<IAttributes> set = makeSet();
    set->addString("s", "old");
    set->addInt("i", 7);
    // The value is turned into the type already there: 5 becomes the text "5" and the attribute
    // stays a string.
    set->setInt("s", 5);
    EXPECT_EQ(set->getAttributeType("s"), EAT_STRING);
    EXPECT_EQ(text(set->getString("s")), "5");
    // An integer takes no colour, so this call changes neither the value 7 nor the type. The text
    // set next is parsed as a number and does replace it.
    set->setColor("i", 0xFF00FF00u);
    EXPECT_EQ(set->getAttributeType("i"), EAT_INT);
    EXPECT_EQ(set->getInt("i"), 7);
    set->setStringW("i", u"-12");
    EXPECT_EQ(set->getInt("i"), -12);
    EXPECT_EQ(set->getAttributeCount(), 2u);
}

// Each attribute is named after the type it should get, which lets the loop compare names with
// type names. Text is left out here, as the test of absent names with text covers it.
TEST(Attributes, SettersByNameOnAbsentNamesAppendTheirOwnType)
{
    RefPtr<IAttributes> set = makeSet();
    const u8 bytes[] = {0xAB};
    array<stringw> strings;
    strings.push_back(u"x");
    set->setInt("int", 1);
    set->setFloat("float", 1);
    set->setBool("bool", true);
    set->setColor("color", 0xFF000000u);
    set->setColorf("colorf", colorf{});
    set->setVector3d("vector3d", vector3df{});
    set->setPosition("position", position2di());
    set->setRect("rect", recti());
    set->setMatrix("matrix", matrix());
    set->setQuaternion("quaternion", quaternion());
    set->setBox("box3d", box3df{});
    set->setPlane("plane", plane3df{});
    set->setTriangle("triangle", triangle3df{});
    set->setLine2d("line2d", line2df{});
    set->setLine3d("line3d", line3df{});
    set->setStringArray("stringwarray", strings);
    set->setBinary("binary", bytes, 1);
    set->setUserPointer("userPointer", SomePointer);
    set->setEnum("enum", u"right", SideLiterals);
    const std::vector<std::string> all = names(*set);
    // Counts the 19 setter calls above, each of which must have appended exactly one attribute. A
    // new setter call needs this number raised.
    ASSERT_EQ(all.size(), 19u);
    for (u32 i = 0; i < all.size(); ++i)
    {
        const std::u16string typeName = set->getAttributeTypeName(static_cast<s32>(i));
        EXPECT_EQ(typeName, widened(all[i]));
    }
    EXPECT_EQ(set->getEnumIndex("enum", SideLiterals), 1);
    EXPECT_EQ(set->getUserPointer("userPointer"), SomePointer);
}

TEST(Attributes, InvalidPositionsChangeNothingAndAnswerFixedValues)
{
    RefPtr<IAttributes> set = makeSet();
    set->addInt("n", 3);
    // With one attribute in the set, these are just below the range, just past its end and far
    // past it.
    for (const s32 index : {-1, 1, 1000})
    {
        // Unlike setters by name, setters by position never append here, which the count of 1
        // after the loop confirms.
        set->setInt(index, 9);
        set->setString(index, "9");
        set->setColor(index, 9);
        EXPECT_EQ(set->getInt(index), 0);
        EXPECT_EQ(set->getFloat(index), 0.0f);
        EXPECT_FALSE(set->getBool(index));
        // Name, enumeration text and user pointer answer null, while plain text answers an empty
        // string, so callers must check the former before using them.
        EXPECT_EQ(set->getAttributeName(index), nullptr);
        EXPECT_EQ(set->getAttributeType(index), EAT_UNKNOWN);
        EXPECT_EQ(std::u16string(set->getAttributeTypeName(index)), u"unknown");
        EXPECT_EQ(text(set->getString(index)), "");
        EXPECT_EQ(set->getEnum(index), nullptr);
        EXPECT_EQ(set->getUserPointer(index), nullptr);
    }
    EXPECT_EQ(set->getAttributeCount(), 1u);
    EXPECT_EQ(set->getInt(0), 3);
}

TEST(Attributes, AbsentNamesAnswerTheContainersFixedValues)
{
    RefPtr<IAttributes> set = makeSet();
    set->addInt("present", 1);
    const char* absent = "absent";
    EXPECT_EQ(set->getAttributeType(absent), EAT_UNKNOWN);
    EXPECT_EQ(std::u16string(set->getAttributeTypeName(absent)), u"unknown");
    EXPECT_FALSE(set->existsAttribute(absent));
    EXPECT_EQ(set->findAttribute(absent), -1);
    EXPECT_EQ(set->getInt(absent), 0);
    EXPECT_EQ(set->getFloat(absent), 0.0f);
    EXPECT_FALSE(set->getBool(absent));
    EXPECT_EQ(set->getColor(absent), 0u);
    // The float colour is opaque black with alpha 1, whereas the packed colour above is 0 in all
    // its bits.
    const colorf c = set->getColorf(absent);
    EXPECT_TRUE(c.r == 0 && c.g == 0 && c.b == 0 && c.a == 1);
    EXPECT_EQ(text(set->getString(absent)), "");
    EXPECT_EQ(text(set->getStringW(absent)), u"");
    EXPECT_TRUE(set->getStringArray(absent).empty());
    const vector3df v = set->getVector3d(absent);
    EXPECT_TRUE(v.X == 0 && v.Y == 0 && v.Z == 0);
    EXPECT_EQ(set->getPosition(absent), position2di(0, 0));
    EXPECT_EQ(set->getRect(absent), recti(0, 0, 0, 0));
    EXPECT_TRUE(set->getMatrix(absent).getDefinitelyIdentityMatrix());
    const quaternion q = set->getQuaternion(absent);
    EXPECT_TRUE(q.X == 0 && q.Y == 1 && q.Z == 0 && q.W == 0); // not the identity
    const box3df b = set->getBox(absent);
    EXPECT_TRUE(b.MinEdge.X == 0 && b.MinEdge.Y == 0 && b.MinEdge.Z == 0);
    EXPECT_TRUE(b.MaxEdge.X == 0 && b.MaxEdge.Y == 0 && b.MaxEdge.Z == 0);
    const plane3df p = set->getPlane(absent);
    EXPECT_TRUE(p.Normal.X == 0 && p.Normal.Y == 1 && p.Normal.Z == 0);
    // Minus zero equals zero in a comparison, so signbit() is needed to tell them apart.
    EXPECT_TRUE(p.D == 0 && std::signbit(p.D));
    const triangle3df t = set->getTriangle(absent);
    EXPECT_TRUE(t.pointA.X == 0 && t.pointB.X == 0 && t.pointC.Z == 0);
    const line2df l2 = set->getLine2d(absent);
    EXPECT_TRUE(l2.start == position2df(0, 0) && l2.end == position2df(0, 0));
    const line3df l3 = set->getLine3d(absent);
    EXPECT_TRUE(l3.end.X == 0 && l3.end.Y == 0 && l3.end.Z == 0);
    EXPECT_EQ(set->getEnum(absent), nullptr);
    EXPECT_EQ(set->getEnumIndex(absent, SideLiterals), -1);
    EXPECT_EQ(set->getUserPointer(absent), nullptr);

    // The fill pattern would show any write. Neither an absent name nor position 5, past the
    // single attribute, may touch the buffer.
    u8 buffer[2] = {0x55, 0x55};
    set->getBinary(absent, buffer, 2);
    set->getBinary(5, buffer, 2);
    EXPECT_TRUE(buffer[0] == 0x55 && buffer[1] == 0x55);
    array<stringw> literals;
    literals.push_back(u"kept");
    // The caller's list is not cleared when there is no enumeration to read, whether the name is
    // absent or belongs to an integer.
    set->getEnumLiterals(absent, literals);
    set->getEnumLiterals("present", literals);
    ASSERT_EQ(literals.size(), 1u);
    EXPECT_EQ(text(literals[0]), u"kept");
}

TEST(Attributes, ExistingAttributesOfAnotherTypeAnswerTheirBaseValues)
{
    RefPtr<IAttributes> set = makeSet();
    set->addString("s", "x");
    set->addInt("i", 1);
    // These differ from the answers for an absent name: the colour is 0xFFFFFFFF instead of 0, the
    // box reaches from -1 to 1 instead of being a point at 0, and the quaternion has W at 1
    // instead of Y.
    EXPECT_EQ(set->getColor("s"), 0xFFFFFFFFu);
    const box3df b = set->getBox("i");
    EXPECT_TRUE(b.MinEdge.X == -1 && b.MaxEdge.Z == 1);
    const quaternion q = set->getQuaternion("s");
    EXPECT_TRUE(q.X == 0 && q.Y == 0 && q.Z == 0 && q.W == 1);
}

TEST(Attributes, TextIntoABufferIsWholeOrCutButAlwaysTerminated)
{
    RefPtr<IAttributes> set = makeSet();
    set->addString("s", "hello");
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    set->getString("s", buffer, 8);
    EXPECT_STREQ(buffer, "hello");
    std::memset(buffer, 'x', sizeof(buffer));
    // The size counts the terminator: 4 leaves room for "hel" and the zero in buffer[3]. The 'x'
    // in buffer[4] proves nothing was written past the given size.
    set->getString("s", buffer, 4);
    EXPECT_STREQ(buffer, "hel");
    EXPECT_EQ(buffer[4], 'x');
    std::memset(buffer, 'x', sizeof(buffer));
    set->getString("s", buffer, 1);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 'x');
    set->getString("s", buffer, 0); // no room: nothing written
    EXPECT_EQ(buffer[0], 0);
    // A null buffer must be ignored even with a size above zero; the check is that the call
    // returns at all.
    set->getString("s", nullptr, 8);
    std::memset(buffer, 'x', sizeof(buffer));
    // An absent name still writes the terminator, so the caller reads an empty text and not old
    // contents. getBinary() instead leaves its buffer alone.
    set->getString("absent", buffer, 8);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 'x');
}

TEST(Attributes, WideTextIntoABufferNeverSplitsASurrogatePair)
{
    RefPtr<IAttributes> set = makeSet();
    // The emoji takes two UTF-16 units, so this text is four units long and needs five with its
    // terminator.
    set->addStringW("w", u"a\U0001F600b");
    char16_t buffer[6];
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    set->getStringW("w", buffer, 6);
    EXPECT_EQ(std::u16string(buffer), u"a\U0001F600b");
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    // Two units fit beside the terminator, 'a' and the first half of the pair. A lone half is not
    // valid UTF-16, so the text is cut one unit earlier.
    set->getStringW("w", buffer, 3); // room for 'a' and half the pair
    EXPECT_EQ(std::u16string(buffer), u"a");
    EXPECT_EQ(buffer[3], u'x');
    set->getStringW("absent", buffer, 6);
    EXPECT_EQ(buffer[0], 0);
}

TEST(Attributes, EnumIndexComparesExactlyAgainstTheCallersList)
{
    RefPtr<IAttributes> set = makeSet();
    // The cast picks the overload, since a bare nullptr would fit a list of narrow or of wide
    // literals alike.
    set->addEnum("e", "Right", static_cast<const char* const*>(nullptr));
    const char* const narrow[] = {"left", "right", nullptr};
    const char* const exact[] = {"up", "Right", nullptr};
    EXPECT_EQ(set->getEnumIndex("e", narrow), -1);
    EXPECT_EQ(set->getEnumIndex("e", SideLiterals), -1);
    // The index comes from the list passed in, not from literals stored with the attribute: this
    // one was added without any, and "Right" is entry 1 here. A null list answers -1.
    EXPECT_EQ(set->getEnumIndex("e", exact), 1);
    EXPECT_EQ(set->getEnumIndex(0, exact), 1);
    EXPECT_EQ(set->getEnumIndex("e", static_cast<const char* const*>(nullptr)), -1);
    set->addString("s", "Right");
    // The text is the same, but the attribute is a string, and only enumerations have an index.
    EXPECT_EQ(set->getEnumIndex("s", exact), -1);
}

TEST(Attributes, EnumsByIndexTakeTheLiteralAtThatIndex)
{
    RefPtr<IAttributes> set = makeSet();
    const char* const narrow[] = {"left", "right", nullptr};
    set->addEnum("a", 1, narrow);
    // An index for which the list gives no text leaves the value empty; the attribute is still
    // added as an enumeration.
    set->addEnum("b", 2, SideLiterals);
    set->addEnum("c", u"free", SideLiterals);
    set->addEnum("d", "x", SideLiterals);
    // A null value is stored as empty text, so getEnum() answers "" and keeps null for attributes
    // that are no enumeration.
    set->addEnum("e", static_cast<const char16_t*>(nullptr), SideLiterals);
    EXPECT_EQ(std::u16string(set->getEnum("a")), u"right");
    EXPECT_EQ(std::u16string(set->getEnum("b")), u"");
    EXPECT_EQ(std::u16string(set->getEnum("c")), u"free");
    EXPECT_EQ(std::u16string(set->getEnum(3)), u"x");
    EXPECT_EQ(std::u16string(set->getEnum("e")), u"");
    array<stringw> literals;
    set->getEnumLiterals("a", literals);
    // The closing null of the caller's list is not counted, and the narrow literals come back as
    // wide text.
    ASSERT_EQ(literals.size(), 2u);
    EXPECT_EQ(text(literals[1]), u"right");
}

TEST(Attributes, SetEnumActsOnlyOnEnumerations)
{
    RefPtr<IAttributes> set = makeSet();
    set->addEnum("e", u"left", SideLiterals);
    set->addInt("i", 4);
    const char16_t* const other[] = {u"up", u"down", nullptr};
    set->setEnum("e", u"down", other);
    // Read as an integer, an enumeration answers the place of its value in its own literals:
    // "down" is entry 1 of the new list.
    EXPECT_EQ(set->getInt("e"), 1);
    // A null list leaves "up" and "down" in place. "UP" then reads as 0, so this search ignores
    // case, unlike getEnumIndex().
    set->setEnum(0, u"UP", nullptr); // keeps the new literals
    EXPECT_EQ(set->getInt("e"), 0);
    // An integer is neither converted nor replaced by setEnum(), although most other setters by
    // name convert into the existing type.
    set->setEnum("i", u"down", other);
    EXPECT_EQ(set->getInt("i"), 4);
    EXPECT_EQ(set->getEnum("i"), nullptr);
}

// A text the set handed out may be given back as the new value, also when
// the change turns the attribute into one of its own kind.
TEST(Attributes, ATextHandedOutCanBeSetBackAfterItOutgrewItsPlace)
{
    // The second literal is far longer than the first, so storing it needs more room than the
    // value it replaces.
    const char16_t* const literals[] = {u"a", u"a much longer value than the first", nullptr};
    RefPtr<IAttributes> set = makeSet();
    set->addEnum("e", u"a", nullptr);
    set->setEnum("e", literals[1], nullptr);
    // The argument points to text the set itself holds, so the new value has to be taken over
    // before the old text is given up. The literals passed along then make the integer value 1.
    set->setEnum("e", set->getEnum("e"), literals);
    EXPECT_EQ(std::u16string(set->getEnum("e")), literals[1]);
    EXPECT_EQ(set->getInt("e"), 1);

    set->addEnum("f", u"b", nullptr);
    set->setEnum("f", literals[1], nullptr);
    // The same hazard through the text setter. The attribute remains an enumeration, or getEnum()
    // would answer null afterwards.
    set->setStringW("f", set->getEnum("f"));
    EXPECT_EQ(std::u16string(set->getEnum("f")), literals[1]);
}

TEST(Attributes, BinaryGoesThroughTheAttribute)
{
    RefPtr<IAttributes> set = makeSet();
    const u8 bytes[] = {0xCA, 0xFE};
    set->addBinary("b", bytes, 2);
    // As text, each byte becomes two lowercase hex digits, so CA FE reads "cafe".
    EXPECT_EQ(text(set->getString("b")), "cafe");
    u8 out[3] = {9, 9, 9};
    // Asking for more bytes than are stored fills the rest with zeros: out[2] goes from 9 to 0.
    set->getBinary("b", out, 3);
    EXPECT_TRUE(out[0] == 0xCA && out[1] == 0xFE && out[2] == 0);
    // The new value replaces the old one whole, its length included, so nothing of the former
    // second byte remains in the text.
    set->setBinary(0, bytes, 1);
    EXPECT_EQ(text(set->getString(0)), "ca");
}

TEST(Attributes, ClearEmptiesAndAddsStartAgainAtZero)
{
    RefPtr<IAttributes> set = makeSet();
    set->addInt("a", 1);
    set->addString("b", "x");
    set->clear();
    EXPECT_EQ(set->getAttributeCount(), 0u);
    EXPECT_FALSE(set->existsAttribute("a"));
    set->addInt("c", 3);
    // Positions count from zero again after clear(), so a position remembered from before may now
    // lead to an unrelated attribute.
    EXPECT_EQ(set->findAttribute("c"), 0);
    EXPECT_EQ(set->getInt(0), 3);
}

} // namespace attributescontainertest
