/*
 * Checks how attributes of different types convert between numbers, texts, bytes and records. Two
 * tables hold the expected answers for the samples from makeEveryType: one is matched to the
 * samples by position and read through the getters, the other looks up a fresh sample by label,
 * applies one setter and compares the resulting text. Two further tests walk the same samples to
 * pin down the default records and ignored setters of types that are not number lists. The
 * remaining tests build single attributes to cover parsing, clamping, null input and letter case.
 * A new sample type needs a row in both tables.
 */
#include "AttributeTestSupport.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace attributestest
{
using namespace attributetest;

namespace
{
// Expected getter answers for one sample. The fields are filled by position, so their order here
// must match the order inside the rows.
struct GetterRow
{
    const char* label;
    AttributeType type;
    const char16_t* typeName;
    // Colour rows hold the ARGB bits read as a signed number, so 0x80FF0000 is -2130771968 here,
    // while asFloat takes the same bits as unsigned, 2164195328. Number lists answer with their
    // first value, cut toward zero: 1.5 gives 1.
    s32 asInt;
    f32 asFloat;
    // A number list is true as soon as one of its values is not 0: the plane 0, 0, 1, -2 starts
    // with 0 and still reads true. Strings need the word "true", so "42" is false.
    bool asBool;
    std::string asText;
    // In a float list 1.5 becomes 382, or 0x17E, and leaves 0x7E. Integer lists put their entries
    // in directly: the rect 1, 2, 3, 4 fills red, green, blue and alpha and gives 0x04010203. Rows
    // for scalars and texts expect 0xFFFFFFFF.
    u32 asColor;
};

// Must stay above GetterRows, which copies it: objects at namespace scope in one source file are
// initialised in the order of their definitions. The translation 5, 6, 7 sits at indices 12 to 14.
const std::string Identity16WithTranslation = "1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000, "
                                              "0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 5.000000, 6.000000, "
                                              "7.000000, 1.000000";

// Rows follow makeEveryType. Number lists give their colour component by
// component times 255, keeping the low eight bits (so -2 gives 0x02).
const GetterRow GetterRows[] = {
    {"int", EAT_INT, u"int", -7, -7.0f, true, "-7", 0xFFFFFFFFu},
    {"float", EAT_FLOAT, u"float", 2, 2.5f, true, "2.500000", 0xFFFFFFFFu},
    {"string", EAT_STRING, u"string", 42, 42.0f, false, "42", 0xFFFFFFFFu},
    {"bool", EAT_BOOL, u"bool", 0, 0.0f, false, "false", 0xFFFFFFFFu},
    {"enum", EAT_ENUM, u"enum", 1, 1.0f, true, "Right", 0xFFFFFFFFu},
    {"color", EAT_COLOR, u"color", static_cast<s32>(0x80FF0000u), static_cast<f32>(0x80FF0000u), true, "80ff0000",
     0x80FF0000u},
    {"colorf", EAT_COLORF, u"colorf", static_cast<s32>(0xFF7F3F00u), static_cast<f32>(0xFF7F3F00u), true,
     "0.500000, 0.250000, 0.000000, 1.000000", 0xFF7F3F00u},
    {"vector3d", EAT_VECTOR3D, u"vector3d", 1, 1.5f, true, "1.500000, -2.000000, 3.000000", 0x007E02FDu},
    {"position", EAT_POSITION2D, u"position", 3, 3.0f, true, "3, 4", 0x00030400u},
    {"rect", EAT_RECT, u"rect", 1, 1.0f, true, "1, 2, 3, 4", 0x04010203u},
    {"matrix", EAT_MATRIX, u"matrix", 1, 1.0f, true, Identity16WithTranslation, 0x00FF0000u},
    {"quaternion", EAT_QUATERNION, u"quaternion", 0, 0.0f, true, "0.000000, 0.000000, 0.000000, 1.000000", 0xFF000000u},
    {"box3d", EAT_BBOX, u"box3d", -1, -1.0f, true, "-1.000000, -2.000000, -3.000000, 4.000000, 5.000000, 6.000000",
     0xFC010203u},
    {"plane", EAT_PLANE, u"plane", 0, 0.0f, true, "0.000000, 0.000000, 1.000000, -2.000000", 0x020000FFu},
    {"triangle", EAT_TRIANGLE3D, u"triangle", 0, 0.0f, true,
     "0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, 0.000000, 1.000000, 0.000000", 0xFF000000u},
    {"line2d", EAT_LINE2D, u"line2d", 1, 1.0f, true, "1.000000, 2.000000, 3.000000, 4.000000", 0xFCFFFEFDu},
    {"line3d", EAT_LINE3D, u"line3d", 1, 1.0f, true, "1.000000, 2.000000, 3.000000, 4.000000, 5.000000, 6.000000",
     0xFCFFFEFDu},
    {"stringwarray", EAT_STRINGWARRAY, u"stringwarray", 0, 0.0f, false, "", 0xFFFFFFFFu},
    {"floatlist", EAT_FLOATARRAY, u"floatlist", 0, 0.5f, true, "0.500000, -1.250000", 0x007FC200u},
    {"intlist", EAT_INTARRAY, u"intlist", -3, -3.0f, true, "-3, 9", 0x00FD0900u},
    {"binary", EAT_BINARY, u"binary", 0, 0.0f, false, "dead", 0xFFFFFFFFu},
    {"userPointer", EAT_USER_POINTER, u"userPointer", static_cast<s32>(0x9abcdef0u), 0.0f, true, "", 0xFFFFFFFFu},
};

// Texts after setInt(5), setFloat(-2.7), setBool(true), setColor(0x01020304)
// and setString("12").
struct SetterRow
{
    // Used by sampleOf to find the sample, so it has to equal a label from makeEveryType. The
    // order of the rows does not matter for the lookup.
    const char* label;
    // The afterText value serves both setString and setStringW, which must agree.
    std::string afterInt, afterFloat, afterBool, afterColor, afterText;
};

// Builds the expected row for a type that stores count floats. Plain numbers fill all the values,
// while a colour or a text fills from the front and leaves zeros behind it.
SetterRow floatListRow(const char* label, int count)
{
    // The channels of 0x01020304 in list order red, green, blue, alpha: 2/255, 3/255, 4/255 and
    // then 1/255. Alpha is the top byte of the number but the last entry of the list.
    const std::string colour[4] = {"0.007843", "0.011765", "0.015686", "0.003922"};
    std::string afterColor;
    // Stops after count entries, so a three-value list shows no alpha, and a list longer than four
    // continues with zeros.
    for (int i = 0; i < count; ++i)
        afterColor += (i ? ", " : "") + (i < 4 ? colour[i] : std::string("0.000000"));
    // The text "12" holds a single number, so the first value becomes 12 and the others 0. The
    // separator is added only when more values follow, otherwise a one-value row would end in a
    // stray comma.
    return {label,
            repeated("5.000000", count),
            repeated("-2.700000", count),
            repeated("1.000000", count),
            afterColor,
            "12.000000" + (count > 1 ? ", " + repeated("0.000000", count - 1) : std::string())};
}

const SetterRow SetterRows[] = {
    {"int", "5", "-2", "-7", "-7", "12"},
    {"float", "5.000000", "-2.700000", "2.500000", "2.500000", "12.000000"},
    {"string", "5", "-2.700000", "42", "42", "12"},
    {"bool", "true", "true", "true", "false", "false"},
    {"enum", "", "", "Right", "Right", "12"},
    // Colours take numbers as ARGB values, setBool included.
    {"color", "00000005", "fffffffe", "00000001", "01020304", "00000012"},
    {"colorf", "0.000000, 0.000000, 0.019608, 0.000000", "1.000000, 1.000000, 0.996078, 1.000000",
     "0.000000, 0.000000, 0.003922, 0.000000", "0.007843, 0.011765, 0.015686, 0.003922",
     "12.000000, 0.000000, 0.000000, 0.000000"},
    floatListRow("vector3d", 3),
    {"position", "5, 5", "-2, -2", "1, 1", "2, 3", "12, 0"},
    {"rect", "5, 5, 5, 5", "-2, -2, -2, -2", "1, 1, 1, 1", "2, 3, 4, 1", "12, 0, 0, 0"},
    floatListRow("matrix", 16),
    floatListRow("quaternion", 4),
    floatListRow("box3d", 6),
    floatListRow("plane", 4),
    floatListRow("triangle", 9),
    floatListRow("line2d", 4),
    floatListRow("line3d", 6),
    {"stringwarray", "", "", "", "", ""},
    floatListRow("floatlist", 2),
    {"intlist", "5, 5", "-2, -2", "1, 1", "2, 3", "12, 0"},
    {"binary", "5", "-2.700000", "dead", "dead", "12"},
    {"userPointer", "", "", "", "", ""},
};

// Gives the caller an attribute it may change freely, because the samples are made again on each
// call. The returned RefPtr keeps the attribute alive after the list of samples is gone.
RefPtr<IAttribute> sampleOf(const char* label)
{
    // The temporary list lives until the loop ends, so binding its elements by reference is valid.
    for (TypeSample& sample : makeEveryType())
    {
        if (std::strcmp(sample.label, label) == 0)
            return sample.attribute;
    }
    // An unknown label gives an empty pointer, which callers here dereference without a check.
    return {};
}
} // namespace

// Pairs sample i with row i, so a type inserted in makeEveryType needs its row at the same
// position.
TEST(Attribute, EveryTypeAnswersEveryNumberAndTextGetter)
{
    const std::vector<TypeSample> samples = makeEveryType();
    // An ASSERT, since the loop below would index past the end of GetterRows if there were more
    // samples than rows.
    ASSERT_EQ(samples.size(), std::size(GetterRows));
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const GetterRow& row = GetterRows[i];
        const IAttribute& a = *samples[i].attribute;
        SCOPED_TRACE(row.label);
        // The samples carry their label as attribute name, so this line also reveals rows that are
        // out of step with the samples.
        EXPECT_EQ(text(a.getName()), row.label);
        EXPECT_EQ(a.getType(), row.type);
        EXPECT_EQ(std::u16string(a.getTypeName()), row.typeName);
        EXPECT_EQ(a.getInt(), row.asInt);
        // Exact comparison works because the expected values fit a float without rounding; even
        // 0xFF7F3F00 has just 24 significant bits.
        EXPECT_EQ(a.getFloat(), row.asFloat);
        EXPECT_EQ(a.getBool(), row.asBool);
        EXPECT_EQ(text(a.getString()), row.asText);
        EXPECT_EQ(text(a.getStringW()), widened(row.asText));
        EXPECT_EQ(a.getColor(), row.asColor);
    }
}

// Runs six setters per type, each on its own sample, so no result depends on an earlier call.
TEST(Attribute, EveryTypeTakesEveryNumberAndTextSetter)
{
    // Compares the counts alone, which reveals a type without a row; the pairing itself goes by
    // label.
    ASSERT_EQ(makeEveryType().size(), std::size(SetterRows));
    for (const SetterRow& row : SetterRows)
    {
        SCOPED_TRACE(row.label);
        // Takes the setter call as a generic lambda, applies it to a new sample and returns the
        // narrow text, the one form in which all the types can be compared with the table.
        auto afterSet = [&row](auto set)
        {
            RefPtr<IAttribute> a = sampleOf(row.label);
            set(*a);
            return text(a->getString());
        };
        EXPECT_EQ(afterSet([](IAttribute& a) { a.setInt(5); }), row.afterInt);
        EXPECT_EQ(afterSet([](IAttribute& a) { a.setFloat(-2.7f); }), row.afterFloat);
        EXPECT_EQ(afterSet([](IAttribute& a) { a.setBool(true); }), row.afterBool);
        EXPECT_EQ(afterSet([](IAttribute& a) { a.setColor(0x01020304u); }), row.afterColor);
        EXPECT_EQ(afterSet([](IAttribute& a) { a.setString("12"); }), row.afterText);
        EXPECT_EQ(afterSet([](IAttribute& a) { a.setStringW(u"12"); }), row.afterText);
    }
}

// Types that hold no number list answer record getters with fixed defaults, whatever their value
// is: white, zero vectors, the unit quaternion, the identity matrix, a box from -1 to 1 and a
// plane facing up Y.
TEST(Attribute, TypesOutsideNumberListsAnswerTheBaseRecords)
{
    for (TypeSample& sample : makeEveryType())
    {
        const IAttribute& a = *sample.attribute;
        // Number lists build their records from their own values, so the defaults do not apply to
        // them.
        if (isNumberList(a))
            continue;
        SCOPED_TRACE(sample.label);
        const colorf c = a.getColorf();
        EXPECT_TRUE(c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f);
        const vector3df v = a.getVector3d();
        EXPECT_TRUE(v.X == 0.0f && v.Y == 0.0f && v.Z == 0.0f);
        EXPECT_EQ(a.getPosition(), position2di(0, 0));
        EXPECT_EQ(a.getRect(), recti(0, 0, 0, 0));
        const quaternion q = a.getQuaternion();
        EXPECT_TRUE(q.X == 0.0f && q.Y == 0.0f && q.Z == 0.0f && q.W == 1.0f);
        const matrix m = a.getMatrix();
        EXPECT_TRUE(m.getDefinitelyIdentityMatrix());
        // The matrix keeps its identity flag apart from its numbers, so both are checked. Indices
        // 0, 5, 10 and 15 form the diagonal, the ones divisible by 5.
        for (u32 k = 0; k < 16; ++k)
            EXPECT_EQ(m[k], (k % 5 == 0) ? 1.0f : 0.0f);
        const triangle3df t = a.getTriangle();
        EXPECT_TRUE(t.pointA.X == 0 && t.pointB.Y == 0 && t.pointC.Z == 0);
        const line2df l2 = a.getLine2d();
        EXPECT_TRUE(l2.start == position2df(0, 0) && l2.end == position2df(1, 1));
        const line3df l3 = a.getLine3d();
        EXPECT_TRUE(l3.start.X == 0 && l3.start.Z == 0 && l3.end.X == 1 && l3.end.Y == 1 && l3.end.Z == 1);
        const box3df b = a.getBox();
        EXPECT_TRUE(b.MinEdge.X == -1 && b.MinEdge.Y == -1 && b.MinEdge.Z == -1);
        EXPECT_TRUE(b.MaxEdge.X == 1 && b.MaxEdge.Y == 1 && b.MaxEdge.Z == 1);
        const plane3df p = a.getPlane();
        EXPECT_TRUE(p.Normal.X == 0 && p.Normal.Y == 1 && p.Normal.Z == 0);
        EXPECT_EQ(p.D, 0.0f);
        // The default distance is negative zero. EXPECT_EQ treats -0 and 0 as equal, so the sign
        // needs a check of its own.
        EXPECT_TRUE(std::signbit(p.D));
        // Works in both directions: the enum sample must have a text, and the other types must
        // answer null. The next two lines do the same for pointers and string arrays.
        EXPECT_EQ(a.getEnum() == nullptr, a.getType() != EAT_ENUM);
        EXPECT_EQ(a.getUserPointer() == nullptr, a.getType() != EAT_USER_POINTER);
        EXPECT_EQ(a.getStringArray().empty(), a.getType() != EAT_STRINGWARRAY);
    }
}

// Calls the record setters on types that cannot store a record and expects the text to stay as it
// was. The conditions in the loop leave out the types for which a setter does have an effect.
TEST(Attribute, TypesOutsideNumberListsIgnoreRecordSetters)
{
    array<stringw> strings;
    strings.push_back(u"x");
    const u8 bytes[] = {1};
    for (TypeSample& sample : makeEveryType())
    {
        IAttribute& a = *sample.attribute;
        if (isNumberList(a))
            continue;
        SCOPED_TRACE(sample.label);
        const std::string before = text(a.getString());
        a.setColorf(colorf{0.1f, 0.2f, 0.3f, 0.4f});
        a.setVector3d(vector3df{1, 2, 3});
        a.setPosition(position2di(1, 2));
        a.setRect(recti(1, 2, 3, 4));
        a.setQuaternion(quaternion(1, 2, 3, 4));
        a.setMatrix(translation(1, 2, 3));
        a.setTriangle(triangle3df{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        a.setLine2d(line2df{{1, 2}, {3, 4}});
        a.setLine3d(line3df{{1, 2, 3}, {4, 5, 6}});
        a.setBox(box3df{{1, 2, 3}, {4, 5, 6}});
        a.setPlane(plane3df{{1, 2, 3}, 4});
        if (a.getType() != EAT_STRINGWARRAY)
            a.setStringArray(strings);
        // Strings and binaries store the bytes as hexadecimal text, so for them this call would
        // change the result.
        if (a.getType() != EAT_STRING && a.getType() != EAT_BINARY)
            a.setBinary(bytes, 1);
        if (a.getType() != EAT_ENUM)
            a.setEnum(u"left", SideLiterals);
        if (a.getType() != EAT_USER_POINTER)
            a.setUserPointer(SomePointer);
        EXPECT_EQ(text(a.getString()), before);
        // Also shows that setEnum does not give another type an enum text.
        EXPECT_EQ(a.getEnum() == nullptr, a.getType() != EAT_ENUM);
    }
}

// --- ints, floats, bools ---

TEST(IntAttribute, FloatsTruncateTowardZeroAndBoolsAreIgnored)
{
    CIntAttribute a("n", 4);
    a.setFloat(-2.7f);
    EXPECT_EQ(a.getInt(), -2);
    a.setBool(false);
    EXPECT_EQ(a.getInt(), -2);
    a.setFloat(2.7f);
    EXPECT_EQ(a.getInt(), 2);
}

// Converting an out-of-range float or a NaN to an integer with a plain cast is undefined in C++,
// so the limits and the 0 for NaN must be handled before the cast.
TEST(IntAttribute, FloatsOutsideTheRangeClampAndNaNGivesZero)
{
    CIntAttribute a("n", 4);
    a.setFloat(1e20f);
    EXPECT_EQ(a.getInt(), std::numeric_limits<s32>::max());
    a.setFloat(-1e20f);
    EXPECT_EQ(a.getInt(), std::numeric_limits<s32>::min());
    a.setFloat(std::numeric_limits<f32>::quiet_NaN());
    EXPECT_EQ(a.getInt(), 0);
}

// Reading skips leading blanks, takes one optional sign and stops at the first character that is
// not a digit. Text without digits gives 0, and too many digits give the nearest limit instead of
// wrapping.
TEST(IntAttribute, DecimalTextParsesAndClampsToTheIntRange)
{
    struct Case
    {
        const char* text;
        s32 value;
    };
    const Case cases[] = {
        {"123", 123},
        {"  -45xyz", -45},
        {"\t\n+7", 7},
        {"-0", 0},
        {"", 0},
        {"-", 0},
        {"abc", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999999", 2147483647},
        {"-2147483648", std::numeric_limits<s32>::min()},
        {"-2147483649", std::numeric_limits<s32>::min()},
        {"-99999999999999999999999", std::numeric_limits<s32>::min()},
        {"0012", 12},
    };
    for (const Case& c : cases)
    {
        // Starts at 99, a value no case expects, so a setString that left the old number would
        // fail.
        CIntAttribute a("n", 99);
        a.setString(c.text);
        EXPECT_EQ(a.getInt(), c.value) << c.text;
    }
    CIntAttribute a("n", 99);
    a.setString(nullptr);
    EXPECT_EQ(a.getInt(), 0);
}

// Sends values through text and back, including both ends of the range, where negating the number
// first would overflow for the smallest s32.
TEST(IntAttribute, TextHasNoPlusSignAndNoLeadingZeros)
{
    for (const s32 value : {0, 7, -7, std::numeric_limits<s32>::max(), std::numeric_limits<s32>::min()})
    {
        CIntAttribute a("n", value);
        // Starts at 1, which is not among the values tried, so an ignored text cannot pass.
        CIntAttribute back("n", 1);
        back.setStringW(a.getStringW().c_str());
        EXPECT_EQ(back.getInt(), value);
        EXPECT_NE(a.getString()[0], '+');
    }
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would be
    // applied after the literal is read.
    EXPECT_EQ(text(CIntAttribute("n", -2147483647 - 1).getString()), "-2147483648");
}

TEST(FloatAttribute, TextHasSixDecimalsAndNeverAnExponent)
{
    EXPECT_EQ(text(CFloatAttribute("f", 0.1f).getString()), "0.100000");
    // Rounds to zero at six decimals but keeps its minus sign.
    EXPECT_EQ(text(CFloatAttribute("f", -0.0000004f).getString()), "-0.000000");
    // The nearest float to 1e30 is not exactly that number, so the test looks at the form of the
    // text and not at its digits.
    const std::string big = text(CFloatAttribute("f", 1e30f).getString());
    EXPECT_EQ(big.find('e'), std::string::npos);
    EXPECT_EQ(big.substr(big.size() - 7), ".000000");
}

TEST(FloatAttribute, TextReadsThroughParseFloat)
{
    CFloatAttribute a("f", 3.0f);
    a.setString("12.5e-1x");
    EXPECT_EQ(a.getFloat(), 1.25f);
    a.setString(" 1"); // parseFloat skips nothing
    EXPECT_EQ(a.getFloat(), 0.0f);
    a.setString("-0");
    EXPECT_TRUE(std::signbit(a.getFloat()));
    a.setString("none");
    EXPECT_EQ(a.getFloat(), 0.0f);
}

// NaN differs from 0 and so counts as true, yet it has no integer value and gives 0. The value
// -3e9 lies below the s32 range and is clamped.
TEST(FloatAttribute, NaNReadsAsTrueAndTruncatesToZero)
{
    CFloatAttribute a("f", std::numeric_limits<f32>::quiet_NaN());
    EXPECT_TRUE(a.getBool());
    EXPECT_EQ(a.getInt(), 0);
    a.setFloat(-3e9f);
    EXPECT_EQ(a.getInt(), std::numeric_limits<s32>::min());
}

// The match is exact in letter case and length, unlike CStringAttribute, which accepts "TRUE".
TEST(BoolAttribute, OnlyExactlyTrueIsTrue)
{
    struct Case
    {
        const char* text;
        bool value;
    };
    const Case cases[] = {{"true", true},   {"True", false}, {"TRUE", false}, {" true", false},
                          {"true ", false}, {"1", false},    {"", false}};
    for (const Case& c : cases)
    {
        // Starts with the opposite of the expected value, so a text that was ignored would show
        // up.
        CBoolAttribute a("b", !c.value);
        a.setString(c.text);
        EXPECT_EQ(a.getBool(), c.value) << c.text;
    }
    CBoolAttribute a("b", true);
    a.setFloat(std::numeric_limits<f32>::quiet_NaN());
    EXPECT_TRUE(a.getBool());
    a.setInt(0);
    EXPECT_FALSE(a.getBool());
}

// --- texts and bytes ---

TEST(StringAttribute, TrueInAnyLetterCaseReadsTrueInBothForms)
{
    EXPECT_TRUE(CStringAttribute("s", "TRUE").getBool());
    EXPECT_TRUE(CStringAttribute("s", u"TrUe").getBool());
    EXPECT_FALSE(CStringAttribute("s", u"true!").getBool());
    EXPECT_FALSE(CStringAttribute("s", "tru").getBool());
    // A wide unit whose low byte is 't' is not 't'.
    EXPECT_FALSE(CStringAttribute("s", u"\u0174rue").getBool());
}

// Integers and floats follow different parsers, so the same text "  -12.75abc" gives -12 as an
// integer and 0 as a float. Setters write in the form the attribute already has.
TEST(StringAttribute, NumbersReadFromTheTextAndWriteIntoTheFormInUse)
{
    CStringAttribute narrow("s", "  -12.75abc");
    EXPECT_EQ(narrow.getInt(), -12);
    EXPECT_EQ(narrow.getFloat(), 0.0f); // parseFloat skips no blanks
    narrow.setFloat(0.5f);
    EXPECT_EQ(text(narrow.getString()), "0.500000");

    CStringAttribute wide("s", u"-12.75");
    EXPECT_EQ(wide.getInt(), -12);
    EXPECT_EQ(wide.getFloat(), -12.75f);
    wide.setInt(31);
    EXPECT_EQ(text(wide.getStringW()), u"31");
    // The byte 0xE9 is -23 as a signed char, and extending the sign to 16 bits gives 0xFFE9.
    wide.setString("\xE9");
    EXPECT_EQ(wide.getStringW()[0], static_cast<char16_t>(0xFFE9)); // widened as the engine strings widen
}

// After setStringW the wide text is the one that counts, and a narrow text set later is widened
// into it. A null pointer empties the text.
TEST(StringAttribute, WideTextSwitchesTheFormForGood)
{
    CStringAttribute a("s", "narrow");
    a.setStringW(u"\u20AC1");
    EXPECT_EQ(text(a.getStringW()), u"\u20AC1");
    // The cast is needed where char is signed, since 0xAC would otherwise compare as a negative
    // number.
    EXPECT_EQ(static_cast<unsigned char>(a.getString()[0]), 0xACu); // the low byte
    a.setString("back");
    EXPECT_EQ(text(a.getStringW()), u"back");
    a.setStringW(nullptr);
    EXPECT_EQ(text(a.getStringW()), u"");
}

// Two characters per byte with the high nibble first, so 0xA5 becomes "a5". A count of 0, a
// negative count or a null pointer replaces the earlier text with an empty one.
TEST(StringAttribute, BinaryWritesLowerCaseHexHighNibbleFirst)
{
    const u8 bytes[] = {0x00, 0x0F, 0xA5, 0xFF};
    CStringAttribute a("s", "x");
    a.setBinary(bytes, 4);
    EXPECT_EQ(text(a.getString()), "000fa5ff");
    a.setBinary(bytes, 0);
    EXPECT_EQ(text(a.getString()), "");
    a.setBinary(bytes, -3);
    EXPECT_EQ(text(a.getString()), "");
    a.setBinary(nullptr, 4);
    EXPECT_EQ(text(a.getString()), "");
}

// On a wide attribute the bytes are kept beside the wide text: getStringW still answers "wide",
// while getBinary returns what setBinary stored.
TEST(StringAttribute, BinaryOnAWideTextKeepsTheWideText)
{
    const u8 bytes[] = {0x12, 0x34};
    CStringAttribute a("s", u"wide");
    a.setBinary(bytes, 2);
    EXPECT_EQ(text(a.getStringW()), u"wide");
    u8 out[2] = {};
    a.getBinary(out, 2);
    EXPECT_EQ(out[0], 0x12);
    EXPECT_EQ(out[1], 0x34);
}

// The maximum is the size of the caller's buffer: that many bytes are written, from the text first
// and then as zeros, and nothing after them.
TEST(StringAttribute, BinaryReadsWithinTheMaximumAndZeroesTheRest)
{
    struct Case
    {
        const char* text;
        s32 maximum;
        std::vector<u8> expected; // the first `maximum` bytes
    };
    const Case cases[] = {
        {"dead", 4, {0xDE, 0xAD, 0, 0}}, // a longer buffer keeps its tail 0
        {"abc", 3, {0xAB, 0xC0, 0}},     // odd length: the last low nibble is 0
        {"DEad", 2, {0x00, 0xAD}},       // upper-case digits read as 0
        {"zz1g", 2, {0x00, 0x10}},       // other characters read as 0
        {"0102030405", 2, {0x01, 0x02}}, // never past the maximum
        {"", 2, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CStringAttribute a("s", c.text);
        // Four spare bytes follow the permitted range, and all are preset to 0x77, which no case
        // expects. This exposes both a byte left unwritten and a write past the maximum.
        std::vector<u8> buffer(static_cast<size_t>(c.maximum) + 4, 0x77);
        a.getBinary(buffer.data(), c.maximum);
        for (s32 i = 0; i < c.maximum; ++i)
            EXPECT_EQ(buffer[static_cast<size_t>(i)], c.expected[static_cast<size_t>(i)]) << i;
        for (size_t i = static_cast<size_t>(c.maximum); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], 0x77) << "written past the maximum at " << i;
    }
    // A maximum of 0 or below must not touch the buffer, even though the text holds a byte.
    u8 untouched = 0x55;
    CStringAttribute("s", "ff").getBinary(&untouched, 0);
    EXPECT_EQ(untouched, 0x55);
    CStringAttribute("s", "ff").getBinary(&untouched, -1);
    EXPECT_EQ(untouched, 0x55);
}

// Covers all 256 byte values, so the writer and the reader must agree on every hexadecimal digit.
// Two digits per byte make 512 characters.
TEST(BinaryAttribute, RoundTripsEveryByte)
{
    u8 bytes[256];
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<u8>(i);
    CBinaryAttribute a("b", bytes, 256);
    EXPECT_EQ(a.getType(), EAT_BINARY);
    EXPECT_EQ(a.getString().size(), 512u);
    u8 out[256] = {};
    a.getBinary(out, 256);
    EXPECT_EQ(std::memcmp(bytes, out, 256), 0);
}

// --- enumerations ---

TEST(EnumAttribute, IndexIgnoresLetterCaseButNeedsTheWholeText)
{
    CEnumAttribute a("e", u"RIGHT", SideLiterals);
    EXPECT_EQ(a.getInt(), 1);
    EXPECT_EQ(a.getFloat(), 1.0f);
    a.setString("lef");
    EXPECT_EQ(a.getInt(), -1);
    EXPECT_TRUE(a.getBool()); // -1 is not 0
    a.setString("Left");
    EXPECT_EQ(a.getInt(), 0);
    EXPECT_FALSE(a.getBool());
    EXPECT_EQ(std::u16string(a.getEnum()), u"Left");
}

// Setting a number stores the text of that literal. An index below 0 or past the last literal
// stores the empty text, and 1.9 is cut to 1 before the lookup.
TEST(EnumAttribute, IndexSelectsALiteralOrTheEmptyText)
{
    CEnumAttribute a("e", u"left", SideLiterals);
    a.setInt(1);
    EXPECT_EQ(text(a.getStringW()), u"right");
    a.setInt(2);
    EXPECT_EQ(text(a.getStringW()), u"");
    a.setInt(-1);
    EXPECT_EQ(text(a.getStringW()), u"");
    a.setFloat(1.9f);
    EXPECT_EQ(text(a.getStringW()), u"right");
    // Without a literal list no text can match, so the index is -1. The cast gives the null
    // pointer the type of a wide list.
    CEnumAttribute empty("e", u"x", static_cast<const char16_t* const*>(nullptr));
    EXPECT_EQ(empty.getInt(), -1);
}

TEST(EnumAttribute, LiteralListsEndAtTheNullEntryAndNullKeepsThem)
{
    const char16_t* const three[] = {u"a", u"b", u"c", nullptr, u"never read"};
    CEnumAttribute a("e", u"b", three);
    EXPECT_EQ(a.getEnumLiterals().size(), 3u);
    // A null list changes the text and keeps the three literals, so "c" is found at index 2.
    a.setEnum(u"c", nullptr);
    EXPECT_EQ(a.getEnumLiterals().size(), 3u);
    EXPECT_EQ(a.getInt(), 2);
    const char* const narrow[] = {"x", "y", nullptr};
    a.setEnum("y", narrow);
    EXPECT_EQ(a.getEnumLiterals().size(), 2u);
    EXPECT_EQ(a.getInt(), 1);
    // The cast picks the wide overload; two bare null pointers would fit the narrow one as well.
    a.setEnum(static_cast<const char16_t*>(nullptr), nullptr);
    EXPECT_EQ(text(a.getStringW()), u"");
}

TEST(EnumAttribute, SetEnumMayReuseItsOwnLiteralsAndText)
{
    // A caller that hands the attribute's own texts back (to re-order the
    // list, say) must not have them freed before they are copied.
    CEnumAttribute a("e", u"left", SideLiterals);
    // A reference into the attribute, so the pointers taken from it below lead to memory that
    // setEnum is about to replace.
    const core::array<core::stringw>& own = a.getEnumLiterals();
    const char16_t* const reversed[] = {own[1].c_str(), own[0].c_str(), nullptr};
    a.setEnum(own[0].c_str(), reversed);
    ASSERT_EQ(a.getEnumLiterals().size(), 2u);
    EXPECT_EQ(text(a.getEnumLiterals()[0]), u"right");
    EXPECT_EQ(text(a.getEnumLiterals()[1]), u"left");
    EXPECT_EQ(text(a.getStringW()), u"left");
    EXPECT_EQ(a.getInt(), 1);
    const char16_t* const same[] = {u"up", u"down", nullptr};
    // Here the text argument is the attribute's own buffer. It survives although the new list has
    // no such literal.
    a.setEnum(a.getEnum(), same);
    EXPECT_EQ(text(a.getStringW()), u"left");
}

TEST(EnumAttribute, WideTextGoesThroughTheNarrowedCopy)
{
    CEnumAttribute a("e", u"left", SideLiterals);
    // The result starts with "A", the character for 0x41.
    a.setStringW(u"\u0141x"); // U+0141 keeps only its low byte 0x41
    EXPECT_EQ(text(a.getStringW()), u"Ax");
}

// --- string arrays and pointers ---

TEST(StringWArrayAttribute, KeepsACopyOfTheList)
{
    array<stringw> list;
    list.push_back(u"one");
    CStringWArrayAttribute a("l", list);
    list.push_back(u"two");
    EXPECT_EQ(a.getStringArray().size(), 1u);
    a.setStringArray(list);
    ASSERT_EQ(a.getStringArray().size(), 2u);
    EXPECT_EQ(text(a.getStringArray()[1]), u"two");
}

// Text is a way in but not a way out: "0x" text sets the pointer, while getString stays empty. The
// integer keeps the low 32 bits, 0x9abcdef0 in this case.
TEST(UserPointerAttribute, TextReadsAFullPointerAndIntGivesTheLowBits)
{
    CUserPointerAttribute a("p", nullptr);
    EXPECT_FALSE(a.getBool());
    a.setString("0x123456789abcdef0");
    EXPECT_EQ(a.getUserPointer(), SomePointer);
    EXPECT_EQ(a.getInt(), static_cast<s32>(0x9abcdef0u));
    EXPECT_TRUE(a.getBool());
    EXPECT_EQ(text(a.getString()), "");
    a.setStringW(u"0xFF");
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.getUserPointer()), 0xFFu);
}

// A pointer text needs a lower-case "0x" at its very start and at least one hexadecimal digit
// after it. Otherwise the old pointer is kept and not cleared, null text included.
TEST(UserPointerAttribute, TextNotStartingWithHexLeavesThePointer)
{
    for (const char* bad : {"123", "0X12", " 0x12", "0x", "0xg", "", "x0x1"})
    {
        CUserPointerAttribute a("p", SomePointer);
        a.setString(bad);
        EXPECT_EQ(a.getUserPointer(), SomePointer) << bad;
    }
    CUserPointerAttribute a("p", SomePointer);
    a.setString(nullptr);
    EXPECT_EQ(a.getUserPointer(), SomePointer);
    a.setString("0x11111111111111111111111"); // too long for a pointer: all bits set
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.getUserPointer()), std::numeric_limits<std::uintptr_t>::max());
}

// A null name is stored as an empty text, so getName can be read without a check.
TEST(Attribute, NullNameBecomesTheEmptyName)
{
    CIntAttribute a(nullptr, 1);
    EXPECT_EQ(text(a.getName()), "");
}

// C library number functions follow the current locale, so with a decimal comma they would print
// "2,500000" and stop reading "1.25" at the point. The texts must keep the point regardless.
TEST(Attribute, NumberTextsIgnoreADecimalCommaLocale)
{
    // Named so that it lives until the test ends; a temporary would be destroyed at the end of
    // this statement.
    const ScopedLocale locale(ScopedLocale::decimalComma);
    // Skips instead of failing, since the locale depends on the machine.
    if (!locale.hasDecimalComma())
        GTEST_SKIP() << ScopedLocale::decimalComma << " is not installed (scripts/install-deps generates it)";
    CFloatAttribute f("f", 2.5f);
    EXPECT_EQ(text(f.getString()), "2.500000");
    f.setString("1.25");
    EXPECT_EQ(f.getFloat(), 1.25f);
    CVector3DAttribute v("v", vector3df{1.5f, 0, 0});
    EXPECT_EQ(text(v.getStringW()), u"1.500000, 0.000000, 0.000000");
    CStringAttribute s("s", "x");
    s.setFloat(0.5f);
    EXPECT_EQ(text(s.getString()), "0.500000");
}

} // namespace attributestest
