/*
 * Checks the attributes that store their value as a list of floats or integers: colours, vectors,
 * rectangles, matrices and the like. Small helpers build a list and read it back as a standard
 * vector for comparison. The tests cover colour conversion first, then the rules common to lists,
 * such as zeros for missing values, text parsing and record setters, and last the types whose
 * matrix, rotation or plane is calculated instead of copied.
 */
#include "AttributeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace numberlistattributestest
{
using namespace attributetest;

namespace
{
// The element type of the array passed to the constructor decides whether the attribute stores
// floats or integers, and it stays that way.
CNumbersAttribute floatList(std::initializer_list<f32> values)
{
    array<f32> list;
    for (const f32 v : values)
        list.push_back(v);
    return CNumbersAttribute("floats", list);
}

CNumbersAttribute intList(std::initializer_list<s32> values)
{
    array<s32> list;
    for (const s32 v : values)
        list.push_back(v);
    return CNumbersAttribute("ints", list);
}

std::vector<f32> floatsOf(const CNumbersAttribute& a)
{
    // Held in one named variable so that begin and end belong to the same array.
    const array<f32> values = a.getFloatArray();
    return std::vector<f32>(values.begin(), values.end());
}

std::vector<s32> intsOf(const CNumbersAttribute& a)
{
    const array<s32> values = a.getIntArray();
    return std::vector<s32>(values.begin(), values.end());
}

// A fixed pseudo-random sequence, so failures repeat.
struct Lcg
{
    // A fixed start value, so each test that makes its own Lcg sees the same sequence.
    u32 state = 12345;
    u32 next()
    {
        // Unsigned arithmetic wraps at 2^32, which the generator relies on.
        state = state * 1664525u + 1013904223u;
        return state;
    }
};
} // namespace

// The number has alpha in its top byte, while the float record has it last: 0x80FF0000 is red 1
// and alpha 128/255.
TEST(ColorAttribute, KeepsTheArgbValueAndPrintsItAsEightHexDigits)
{
    CColorAttribute a("c", 0x80FF0000u);
    EXPECT_EQ(a.getColor(), 0x80FF0000u);
    EXPECT_EQ(a.getInt(), static_cast<s32>(0x80FF0000u));
    EXPECT_EQ(a.getFloat(), static_cast<f32>(0x80FF0000u));
    EXPECT_EQ(text(a.getString()), "80ff0000");
    EXPECT_EQ(text(a.getStringW()), u"80ff0000");
    const colorf c = a.getColorf();
    EXPECT_TRUE(c.r == 1.0f && c.g == 0.0f && c.b == 0.0f && c.a == 128.0f / 255.0f);
}

// The four channels are converted independently by the same expression, so
// every byte in every channel (with the other channels varied) covers all
// 2^32 values; a pseudo-random sample and the alpha/red extremes back it up.
TEST(ColorAttribute, EveryArgbValueSurvivesTheFourFloats)
{
    // Tests two paths: from the number through the stored floats and back, and from the text into
    // a second attribute.
    auto roundTrips = [](u32 argb)
    {
        CColorAttribute a("c", argb);
        if (a.getColor() != argb)
            return false;
        CColorAttribute back("c", 0);
        back.setString(a.getString().c_str());
        return back.getColor() == argb;
    };
    Lcg random;
    for (u32 channel = 0; channel < 4; ++channel)
    {
        for (u32 b = 0; b < 256; ++b)
        {
            // Clears the tested channel in the random number so that b can take its place. For
            // channel 2 the mask keeps 0xFF00FFFF.
            const u32 others = random.next() & ~(0xFFu << (channel * 8));
            const u32 argb = others | (b << (channel * 8));
            EXPECT_TRUE(roundTrips(argb)) << std::hex << argb;
        }
    }
    const u32 extremes[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    for (const u32 alpha : extremes)
        for (const u32 red : extremes)
            for (const u32 rest : {0x0000u, 0xFFFFu, 0x8001u})
                EXPECT_TRUE(roundTrips((alpha << 24) | (red << 16) | rest));
    int failures = 0;
    // Counts failures and checks once at the end, so a fault gives one message and not thousands.
    for (int i = 0; i < 200000; ++i)
        failures += roundTrips(random.next()) ? 0 : 1;
    EXPECT_EQ(failures, 0);
}

TEST(ColorAttribute, NumbersAreArgbValuesAndFloatsReadBack)
{
    CColorAttribute a("c", 0);
    a.setInt(static_cast<s32>(0xFF102030u));
    EXPECT_EQ(a.getColor(), 0xFF102030u);
    // A float has 24 significant bits, so values of this size are 256 apart and 0xFF102030 rounds
    // to 0xFF102000. The low byte is therefore masked out below.
    a.setFloat(a.getFloat()); // beyond the s32 range, still the same colour's float
    EXPECT_EQ(a.getColor() & 0xFFFFFF00u, 0xFF102000u);
    // This literal rounds up to 2^32, one above the largest u32, and has to be clamped to
    // 0xFFFFFFFF.
    a.setFloat(4294967295.0f);
    EXPECT_EQ(a.getColor(), 0xFFFFFFFFu);
    a.setFloat(std::numeric_limits<f32>::quiet_NaN());
    EXPECT_EQ(a.getColor(), 0u);
    // Negative numbers are cut toward zero and then taken as bits: -1.5 becomes -1, which is
    // 0xFFFFFFFF.
    a.setFloat(-1.5f);
    EXPECT_EQ(a.getColor(), 0xFFFFFFFFu);
}

// Blanks, a minus sign and an "0x" prefix are accepted, and reading stops at the first other
// character. A ninth digit is dropped, and "-1" wraps to 0xFFFFFFFF.
TEST(ColorAttribute, TextReadsUpToEightHexCharacters)
{
    struct Case
    {
        const char* text;
        u32 argb;
    };
    const Case cases[] = {
        {"80ff0000", 0x80FF0000u},
        {"  FF00ff00", 0xFF00FF00u},
        {"1a", 0x1Au},
        {"123456789", 0x12345678u},
        {"0xff", 0xFFu},
        {"-1", 0xFFFFFFFFu},
        {"ff zz", 0xFFu},
        {"", 0u},
        {"zz", 0u},
        {"0x", 0u},
    };
    for (const Case& c : cases)
    {
        // Starts with a colour other than 0, so the cases that expect 0 prove that unreadable text
        // clears the value.
        CColorAttribute a("c", 0x12345678u);
        a.setString(c.text);
        EXPECT_EQ(a.getColor(), c.argb) << c.text;
    }
}

// An integer sets all four floats, alpha included: 0x00FF0000 turns the initial alpha of 1 into 0.
TEST(ColorfAttribute, NumbersAreArgbValuesToo)
{
    CColorfAttribute a("c", colorf{0, 0, 0, 1});
    EXPECT_EQ(a.getInt(), static_cast<s32>(0xFF000000u));
    a.setInt(0x00FF0000);
    const colorf c = a.getColorf();
    EXPECT_TRUE(c.r == 1.0f && c.g == 0 && c.b == 0 && c.a == 0);
    EXPECT_EQ(text(a.getString()), "1.000000, 0.000000, 0.000000, 0.000000");
}

TEST(NumberList, ShortListsGiveZeroAlphaAndZeroFields)
{
    CVector3DAttribute v("v", vector3df{1, 0.5f, 0});
    EXPECT_EQ(v.getColorf().a, 0.0f);
    EXPECT_EQ(v.getColor() >> 24, 0u);
    EXPECT_EQ(v.getColor(), 0x00FF7F00u);

    CNumbersAttribute two = floatList({7, 8});
    const box3df b = two.getBox();
    EXPECT_TRUE(b.MinEdge.X == 7 && b.MinEdge.Y == 8 && b.MinEdge.Z == 0);
    EXPECT_TRUE(b.MaxEdge.X == 0 && b.MaxEdge.Y == 0 && b.MaxEdge.Z == 0);
    const line2df l = two.getLine2d();
    EXPECT_TRUE(l.start == position2df(7, 8) && l.end == position2df(0, 0));
    const plane3df p = two.getPlane();
    // The missing distance is plain zero here, unlike the negative zero of types that are not
    // number lists.
    EXPECT_TRUE(p.Normal.X == 7 && p.Normal.Y == 8 && p.Normal.Z == 0 && p.D == 0 && !std::signbit(p.D));
    const quaternion q = two.getQuaternion();
    EXPECT_TRUE(q.X == 7 && q.Y == 8 && q.Z == 0 && q.W == 0);
    const line3df l3 = two.getLine3d();
    EXPECT_TRUE(l3.end.X == 0 && l3.end.Y == 0 && l3.end.Z == 0);
}

// A missing right edge takes the left one and a missing lower edge takes the upper one, so a short
// list gives an empty rectangle at its corner. With 5, 7, 9 the right edge is 9 and the lower edge
// falls back to 7.
TEST(NumberList, RectRepeatsTheUpperLeftCornerWhenShort)
{
    EXPECT_EQ(intList({5, 7}).getRect(), recti(5, 7, 5, 7));
    EXPECT_EQ(intList({5}).getRect(), recti(5, 0, 5, 0));
    EXPECT_EQ(intList({5, 7, 9}).getRect(), recti(5, 7, 9, 7));
    EXPECT_EQ(floatList({1.9f, -2.9f, 3, 4, 5}).getRect(), recti(1, -2, 3, 4));
    EXPECT_EQ(intList({}).getRect(), recti(0, 0, 0, 0));
}

// Searches the text for numbers and skips whatever stands between them, so separators are free. A
// point without a digit after it, as in "x.y", is no number. Values not found in the text become
// 0.
TEST(NumberList, TextParseTakesNumbersInOrder)
{
    struct Case
    {
        const char* text;
        std::vector<f32> floats; // three-value float list
        std::vector<s32> ints;   // three-value int list
    };
    const Case cases[] = {
        {"1, -2.5e1; x 3", {1, -25, 3}, {1, -25, 3}},
        {"1.000000, 2.500000", {1, 2.5f, 0}, {1, 2, 0}},
        {".5", {0.5f, 0, 0}, {0, 0, 0}}, // a leading '.' belongs to the number
        {"-.5 x.y +4", {-0.5f, 4, 0}, {0, 4, 0}},
        {"1..5", {1, 0.5f, 0}, {1, 0, 0}},
        {"1 2 3 4 5", {1, 2, 3}, {1, 2, 3}}, // numbers beyond the list are ignored
        {"no numbers", {0, 0, 0}, {0, 0, 0}},
        {"", {0, 0, 0}, {0, 0, 0}},
        {"1e40, -7.9", {INFINITY, -7.9f, 0}, {2147483647, -7, 0}},
        // Whole numbers in int lists are read exactly, past a float's 24 bits.
        {"-99999999999 16777217", {-99999999999.0f, 16777216.0f, 0}, {-2147483647 - 1, 16777217, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Starts with nines so that a value left over from before would be visible.
        CNumbersAttribute floats = floatList({9, 9, 9});
        floats.setString(c.text);
        EXPECT_EQ(floatsOf(floats), c.floats);
        CNumbersAttribute ints = intList({9, 9, 9});
        ints.setString(c.text);
        EXPECT_EQ(intsOf(ints), c.ints);
    }
    CNumbersAttribute two = floatList({9, 9});
    two.setString(".5");
    EXPECT_EQ(floatsOf(two), (std::vector<f32>{0.5f, 0}));
    two.setString(nullptr);
    EXPECT_EQ(floatsOf(two), (std::vector<f32>{0, 0}));
}

TEST(NumberList, TextReadsBackToTheSameValues)
{
    Lcg random;
    CNumbersAttribute floats = floatList({0, 0, 0, 0, 0, 0});
    CNumbersAttribute ints = intList({0, 0, 0, 0, 0, 0});
    for (int round = 0; round < 200; ++round)
    {
        array<f32> f;
        array<s32> i;
        for (int k = 0; k < 6; ++k)
        {
            // Multiples of 1/64 need at most six decimals, as 1/64 is 0.015625, and a numerator up
            // to a million fits a float's 24 bits. Both the value and its text are therefore
            // exact, and the comparison can be too.
            f.push_back(static_cast<f32>(static_cast<s32>(random.next() % 2000000) - 1000000) / 64.0f);
            i.push_back(static_cast<s32>(random.next()));
        }
        floats.setFloatArray(f);
        ints.setIntArray(i);
        const std::vector<f32> before = floatsOf(floats);
        const std::vector<s32> intsBefore = intsOf(ints);
        floats.setString(floats.getString().c_str());
        ints.setStringW(ints.getStringW().c_str());
        EXPECT_EQ(floatsOf(floats), before);
        EXPECT_EQ(intsOf(ints), intsBefore);
    }
}

// A record setter clears the whole list first, then writes as many fields as fit. Shorter lists
// drop the rest of the record, and longer ones end in zeros.
TEST(NumberList, RecordSettersZeroThenFillWhatTheListHolds)
{
    CVector3DAttribute v("v", vector3df{9, 9, 9});
    // Red 255 gives 1 and green 0x33 gives 51/255, or 0.2. Alpha is dropped because the list has
    // three values.
    v.setColor(0x80FF3300u);
    const vector3df c = v.getVector3d();
    EXPECT_TRUE(c.X == 1.0f && c.Y == 51.0f / 255.0f && c.Z == 0.0f);
    EXPECT_EQ(text(v.getString()), "1.000000, 0.200000, 0.000000");

    CPosition2DAttribute p("p", position2di(9, 9));
    p.setRect(recti(3, 4, 5, 6));
    EXPECT_EQ(p.getPosition(), position2di(3, 4));
    p.setColor(0x80FF3300u); // int lists take the bytes themselves
    EXPECT_EQ(p.getPosition(), position2di(255, 51));
    // Float colours are scaled to bytes for an integer list, and 127.5 is cut to 127.
    p.setColorf(colorf{0.5f, 1.0f, 0, 0});
    EXPECT_EQ(p.getPosition(), position2di(127, 255));

    CBBoxAttribute b("b", box3df{});
    b.setBox(box3df{{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(text(b.getString()), "1.000000, 2.000000, 3.000000, 4.000000, 5.000000, 6.000000");
    b.setVector3d(vector3df{7, 8, 9});
    EXPECT_EQ(text(b.getString()), "7.000000, 8.000000, 9.000000, 0.000000, 0.000000, 0.000000");

    CTriangleAttribute t("t", triangle3df{});
    t.setTriangle(triangle3df{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    EXPECT_EQ(floatsOf(t), (std::vector<f32>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    t.setLine2d(line2df{{1, 2}, {3, 4}});
    EXPECT_EQ(floatsOf(t), (std::vector<f32>{1, 2, 3, 4, 0, 0, 0, 0, 0}));

    CRectAttribute r("r", recti());
    // As a float, 2147483647 would round to 2147483648.
    r.setRect(recti(2147483647, -2147483647 - 1, 1, 2)); // ints stay exact
    EXPECT_EQ(r.getRect(), recti(2147483647, -2147483647 - 1, 1, 2));
    r.setPosition(position2di(5, 6));
    EXPECT_EQ(r.getRect(), recti(5, 6, 0, 0));
}

// The list keeps its length and element type whatever array it is given. Floats going into an
// integer list are cut toward zero, so 1.5 and -2.5 become 1 and -2.
TEST(NumberList, ArraysZeroThenCopyTheLeadingEntries)
{
    CNumbersAttribute a = floatList({9, 9, 9});
    array<s32> one;
    one.push_back(4);
    a.setIntArray(one);
    EXPECT_EQ(floatsOf(a), (std::vector<f32>{4, 0, 0}));
    array<f32> five;
    for (f32 v : {1.5f, -2.5f, 3.0f, 4.0f, 5.0f})
        five.push_back(v);
    CNumbersAttribute ints = intList({0, 0});
    ints.setFloatArray(five);
    EXPECT_EQ(intsOf(ints), (std::vector<s32>{1, -2}));
    EXPECT_FALSE(ints.isFloat());
    EXPECT_TRUE(a.isFloat());
}

// A single number is written to all the entries, unlike a text, which fills them from the front.
// NaN counts as not 0, and integer entries clamp it out of range values to their limits.
TEST(NumberList, NumbersSetEveryValue)
{
    CNumbersAttribute a = floatList({1, 2, 3});
    a.setInt(4);
    EXPECT_EQ(floatsOf(a), (std::vector<f32>{4, 4, 4}));
    a.setBool(false);
    EXPECT_FALSE(a.getBool());
    a.setFloat(std::numeric_limits<f32>::quiet_NaN());
    EXPECT_TRUE(a.getBool());
    CNumbersAttribute ints = intList({1, 2});
    ints.setFloat(-1e20f);
    EXPECT_EQ(intsOf(ints), (std::vector<s32>{-2147483647 - 1, -2147483647 - 1}));
}

// The length is fixed at construction, so a text with three numbers still leaves an empty list.
// The matrix has nothing to overlay and remains a marked identity.
TEST(NumberList, AnEmptyListAnswersZeroAndTheEmptyText)
{
    CNumbersAttribute a = floatList({});
    EXPECT_EQ(a.getInt(), 0);
    EXPECT_EQ(a.getFloat(), 0.0f);
    EXPECT_FALSE(a.getBool());
    EXPECT_EQ(text(a.getString()), "");
    EXPECT_TRUE(a.getMatrix().getDefinitelyIdentityMatrix());
    a.setString("1 2 3");
    EXPECT_TRUE(a.getFloatArray().empty());
}

// Values replace the matrix entries from index 0 on, and the identity supplies the rest. The
// identity flag must be cleared too, since code that trusts it may skip the multiplication.
TEST(NumberList, MatrixIsTheIdentityOverlaidWithTheValues)
{
    CNumbersAttribute a = floatList({2, 3});
    const matrix m = a.getMatrix();
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    EXPECT_EQ(m[0], 2.0f);
    EXPECT_EQ(m[1], 3.0f);
    EXPECT_EQ(m[5], 1.0f);
    EXPECT_EQ(m[15], 1.0f);

    CMatrixAttribute whole("m", translation(1, 2, 3));
    const matrix back = whole.getMatrix();
    EXPECT_EQ(back[13], 2.0f);
    EXPECT_FALSE(back.getDefinitelyIdentityMatrix());
}

// Differs from a plain list of three, which would overwrite entries 0 to 2: here the values go to
// 12, 13 and 14.
TEST(Vector3DAttribute, MatrixIsATranslation)
{
    CVector3DAttribute v("v", vector3df{1, 2, 3});
    const matrix m = v.getMatrix();
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    for (u32 k = 0; k < 12; ++k)
        EXPECT_EQ(m[k], (k % 5 == 0) ? 1.0f : 0.0f) << k;
    EXPECT_TRUE(m[12] == 1 && m[13] == 2 && m[14] == 3 && m[15] == 1);
}

TEST(QuaternionAttribute, MatrixAndBackGiveTheSameRotation)
{
    // Sine and cosine of half the angle, 45 degrees, are both the square root of 0.5. Rounding
    // makes the matrix entries slightly inexact, hence the tolerances.
    const f32 h = std::sqrt(0.5f); // a quarter turn about Z
    CQuaternionAttribute q("q", quaternion(0, 0, h, h));
    const matrix m = q.getMatrix();
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m[1], -1.0f, 1e-6f);
    EXPECT_NEAR(m[4], 1.0f, 1e-6f);
    EXPECT_NEAR(m[10], 1.0f, 1e-6f);
    EXPECT_EQ(m[15], 1.0f);
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());

    CMatrixAttribute asMatrix("m", m);
    const quaternion back = asMatrix.getQuaternion();
    EXPECT_NEAR(back.X, 0.0f, 1e-6f);
    EXPECT_NEAR(back.Z, h, 1e-6f);
    EXPECT_NEAR(back.W, h, 1e-6f);

    // Values are used as stored, not normalised first.
    CQuaternionAttribute unscaled("q", quaternion(1, 0, 0, 0));
    // With X as 1 and W as 0 this is a half turn about X, so the Y axis flips: 1 - 2 * 1 * 1 = -1.
    EXPECT_EQ(unscaled.getMatrix()[5], -1.0f);
}

// The edges (2, 0, 0) and (0, 3, 0) have the cross product (0, 0, 6), which is scaled to (0, 0,
// 1). The distance is minus the normal times a corner, so a plane at height 2 has D = -2.
TEST(TriangleAttribute, PlaneGoesThroughTheCorners)
{
    CTriangleAttribute t("t", triangle3df{{0, 0, 2}, {2, 0, 2}, {0, 3, 2}});
    const plane3df p = t.getPlane();
    EXPECT_TRUE(p.Normal.X == 0 && p.Normal.Y == 0 && p.Normal.Z == 1);
    EXPECT_EQ(p.D, -2.0f);

    // Corners on one line have a zero cross product. Scaling it to length 1 would divide by zero,
    // so the normal must stay zero and not turn into NaN.
    CTriangleAttribute line("t", triangle3df{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    const plane3df flat = line.getPlane();
    EXPECT_TRUE(flat.Normal.X == 0 && flat.Normal.Y == 0 && flat.Normal.Z == 0);
    EXPECT_EQ(flat.D, 0.0f);

    // A tiny triangle keeps its normal unnormalised.
    CTriangleAttribute tiny("t", triangle3df{{0, 0, 0}, {0.001f, 0, 0}, {0, 0.001f, 0}});
    // The cross product of two edges of 0.001 is 0.000001, and the tolerance is a thousandth of
    // that, so a normal scaled to 1 would fail.
    EXPECT_NEAR(tiny.getPlane().Normal.Z, 0.000001f, 1e-9f);
}

} // namespace numberlistattributestest
