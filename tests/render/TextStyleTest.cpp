/*
 * Checks how a TextStyle is written out and read back. A table drives toCss through its three
 * switches, and further tests cover the shadow, numbers under a decimal-comma locale and the font
 * family helpers. The attribute tests write a style into a set from attributes(), list its keys
 * and types with layout() and read values back. The last tests give fromCss and fromDescription
 * their own text forms and look at which fields change, fall back or stay.
 */
#include "render/TextStyle.h"

#include "core/attributes/IAttributes.h"
#include "core/text/kemCssText.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace textstyletest
{
using kem::RefPtr;
using kem::s32;
using kem::core::stringc;
using kem::core::stringw;
using kem::io::IAttributes;
using kem::render::cssFontFamilyList;
using kem::render::getFirstFontFamily;
using kem::render::makePrefixedAttributeName;
using kem::render::TextStyle;

namespace
{
// Each unit from 0x80 up becomes one '?', so a surrogate pair gives two and the length of the text
// is kept.
std::string narrow(const stringw& text)
{
    std::string result;
    for (kem::u32 i = 0; i < text.size(); ++i)
        result += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    return result;
}

RefPtr<IAttributes> attributes()
{
    return RefPtr<IAttributes>::adopt(kem::io::createAttributes());
}

// "name:type" for every attribute, in order.
std::vector<std::string> layout(const IAttributes& in)
{
    std::vector<std::string> names;
    for (kem::u32 i = 0; i < in.getAttributeCount(); ++i)
        names.push_back(std::string(in.getAttributeName(static_cast<s32>(i))) + ":" +
                        std::to_string(in.getAttributeType(static_cast<s32>(i))));
    return names;
}

// What toCss gives for an untouched TextStyle without alignment. It ends in a blank, so a case
// appends its extra declaration directly.
const std::string DefaultCss = "font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; ";

struct CssCase
{
    const char* name;
    TextStyle style;
    bool withLineHeight, withTextAlign, fontListAsCss;
    std::string css;
};

// Starts from a default style, so a case states only what differs. Only lambdas without captures
// convert to the plain function pointer.
TextStyle with(void (*change)(TextStyle&))
{
    TextStyle style;
    change(style);
    return style;
}

class TextStyleCss : public ::testing::TestWithParam<CssCase>
{
};
} // namespace

TEST_P(TextStyleCss, WritesTheDeclarations)
{
    const CssCase& c = GetParam();
    const kem::core::stringw css = c.style.toCss(c.withLineHeight, c.withTextAlign, c.fontListAsCss);
    EXPECT_EQ(narrow(css), c.css);
    // Exactly one unit beyond the text: a buffer that grew while declarations were appended must
    // not keep its spare room.
    EXPECT_EQ(css.allocated_size(), css.size() + 1) << "no room kept";
}

// Where flags collide, one declaration is written: right (0x80) goes before centre (0x100) and
// centre before justify (0x200); underline (0x4) goes before line-through (0x8) and that before
// blink (0x20). In the family cases quotes, semicolons, braces, angle brackets and the backslash
// are taken out and the rest is kept, blanks included, which is why two blanks follow Evil. When
// nothing is left, the default family list is written.
INSTANTIATE_TEST_SUITE_P(
    Table, TextStyleCss,
    ::testing::Values(
        CssCase{"DefaultWithAlignment", TextStyle(), true, true, true, DefaultCss + "text-align:left; "},
        CssCase{"DefaultWithoutAlignment", TextStyle(), true, false, true, DefaultCss},
        CssCase{"RightWinsOverCentre", with([](TextStyle& s) { s.flags = 0x80 | 0x100; }), false, true, true,
                DefaultCss + "text-align:right; "},
        CssCase{"CentreThenJustify", with([](TextStyle& s) { s.flags = 0x100 | 0x200; }), false, true, true,
                DefaultCss + "text-align:center; "},
        CssCase{"Justify", with([](TextStyle& s) { s.flags = 0x200; }), false, true, true,
                DefaultCss + "text-align:justify; "},
        CssCase{"ItalicAndBold", with([](TextStyle& s) { s.flags = 0x3; }), false, false, true,
                DefaultCss + "font-style:italic; font-weight:bold; "},
        CssCase{"UnderlineWinsOverLineThrough", with([](TextStyle& s) { s.flags = 0x4 | 0x8; }), false, false, true,
                DefaultCss + "text-decoration:underline; "},
        CssCase{"LineThroughWinsOverBlink", with([](TextStyle& s) { s.flags = 0x8 | 0x20; }), false, false, true,
                DefaultCss + "text-decoration:line-through; "},
        CssCase{"Blink", with([](TextStyle& s) { s.flags = 0x20; }), false, false, true,
                DefaultCss + "text-decoration:blink; "},
        CssCase{"LineHeightNearOneIsLeftOut", with([](TextStyle& s) { s.lineHeight = 1.0000005f; }), true, false, true,
                DefaultCss},
        CssCase{"LineHeight", with([](TextStyle& s) { s.lineHeight = 1.5f; }), true, false, true,
                DefaultCss + "line-height: 1.5; "},
        CssCase{"LineHeightOnlyWhenAsked", with([](TextStyle& s) { s.lineHeight = 1.5f; }), false, false, true,
                DefaultCss},
        CssCase{"SizeAndColour",
                with(
                    [](TextStyle& s)
                    {
                        s.size = 9;
                        // The alpha byte is left out of the text colour: 0x80ff8000 is written as
                        // #FF8000.
                        s.color = 0x80ff8000;
                    }),
                false, false,
                true, "font-size:9pt; font-family:Arial, Helvetica, sans-serif; color:#FF8000; "},
        CssCase{"FamilyListAsCss", with([](TextStyle& s) { s.fontFamily = u"Arial,Times New Roman"; }), false, false,
                true, "font-size:12pt; font-family:Arial, 'Times New Roman'; color:#000000; "},
        CssCase{"FamilyListAsStored", with([](TextStyle& s) { s.fontFamily = u"Arial,Times New Roman"; }), false, false,
                false, "font-size:12pt; font-family:Arial,Times New Roman; color:#000000; "},
        CssCase{"FamilyCannotLeaveTheDeclaration",
                with([](TextStyle& s) { s.fontFamily = u"Evil\"; } </style><script>{x}"; }), false, false, false,
                "font-size:12pt; font-family:Evil  /stylescriptx; color:#000000; "},
        CssCase{"FamilyCannotLeaveItsQuotes", with([](TextStyle& s) { s.fontFamily = u"Bad Font'; }\\7d, Ok"; }), false,
                false, true, "font-size:12pt; font-family:'Bad Font 7d', Ok; color:#000000; "},
        CssCase{"FamilyOfOnlyUnsafeCharactersFallsBack", with([](TextStyle& s) { s.fontFamily = u";{}"; }), false,
                false, false, DefaultCss}),
    [](const ::testing::TestParamInfo<CssCase>& info) { return std::string(info.param.name); });

TEST(TextStyleCssShadow, WritesOffsetsBlurAndTheColourWithAlpha)
{
    TextStyle style;
    // From the low byte up: on/off, x offset, y offset, blur. The y offset is signed, so -3 is
    // stored as 0xfd and the whole value is 0x04FD0201, written as 2px -3px 4px.
    style.shadowData = 1 | (2 << 8) | ((-3 & 0xff) << 16) | (4 << 24);
    style.shadowColor = 0x80000000;
    const std::string expected =
        DefaultCss + "text-shadow: 2px -3px 4px " + kem::core::colorToCSSString(0x80000000, true, true).c_str() + "; ";
    EXPECT_EQ(narrow(style.toCss(false, false, true)), expected);
    EXPECT_NE(expected.find("rgba("), std::string::npos);
    style.shadowData &= ~0xff; // disabled
    // Offsets, blur and colour are still set here; the low byte alone decides whether a shadow is
    // written.
    EXPECT_EQ(narrow(style.toCss(false, false, true)), DefaultCss);
}

TEST(TextStyleCssLocale, NumbersIgnoreADecimalCommaLocale)
{
    const ScopedLocale locale(ScopedLocale::decimalComma);
    if (!locale.hasDecimalComma())
        GTEST_SKIP() << ScopedLocale::decimalComma << " is not installed (scripts/install-deps generates it)";
    TextStyle style;
    // Formatted through a decimal-comma locale, 1.25 would come out as 1,25, which is not a CSS
    // number. The shadow's alpha runs the same risk: 0x80 is 128 / 255, or 0.501961.
    style.lineHeight = 1.25f;
    style.shadowData = 1 | (2 << 8) | (3 << 16) | (4 << 24);
    style.shadowColor = 0x80ff0000;
    const std::string css = narrow(style.toCss(true, false, true));
    TextStyle read;
    // The fraction is cut, not rounded: 14.9 gives 14. The colour is a decimal RGB number without
    // alpha, so 255 is 0x0000ff and is stored opaque as 0xff0000ff.
    read.fromCss(stringw(u"font-size:14.9pt;color:255;"));
    EXPECT_EQ(css, DefaultCss + "line-height: 1.25; text-shadow: 2px 3px 4px rgba(255, 0, 0, 0.501961); ");
    EXPECT_EQ(read.size, 14);
    EXPECT_EQ(read.color, 0xff0000ffu);
}

TEST(CssFontFamilyList, TrimsSkipsEmptyPiecesAndQuotesNamesWithBlanks)
{
    struct Case
    {
        const char16_t* list;
        const char* css;
    };
    // The list is split at commas, and each name loses surrounding blanks, tabs and line ends, its
    // quotes and characters such as angle brackets and braces. Single quotes are then put round
    // names that contain blanks, so a double-quoted Segoe UI ends up in single quotes.
    const Case cases[] = {
        {u" ,  Arial  ,,Comic Sans MS", "Arial, 'Comic Sans MS'"},
        {u"Arial,Times New Roman", "Arial, 'Times New Roman'"},
        {u"\tVerdana\r\n", "Verdana"},
        {u"'Comic Sans MS', \"Segoe UI\"", "'Comic Sans MS', 'Segoe UI'"},
        {u"a<b>{c};d", "abcd"},
        {u"", ""},
        {u",,", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(narrow(cssFontFamilyList(stringw(c.list))), c.css) << narrow(stringw(c.list));
}

TEST(TextStyleNames, FirstFamilyAndPrefixedKeys)
{
    EXPECT_EQ(getFirstFontFamily(stringw(u"A B, C")), stringw(u"A B"));
    // The cut is made at the first comma and nothing is trimmed, so a leading blank stays and a
    // leading comma means an empty first family.
    EXPECT_EQ(getFirstFontFamily(stringw(u" A")), stringw(u" A"));
    EXPECT_EQ(getFirstFontFamily(stringw(u",A")), stringw());
    EXPECT_EQ(makePrefixedAttributeName(stringw(u"fnt_"), u"FontName"), stringc("fnt_FontName"));
    EXPECT_EQ(makePrefixedAttributeName(stringw(u"pre"), nullptr), stringc("pre"));
    EXPECT_EQ(makePrefixedAttributeName(stringw(), u"FontSize"), stringc("FontSize"));
}

TEST(TextStyleAttributes, FileFormWritesEveryFieldInOrder)
{
    TextStyle style;
    style.fontFamily = u"Liberation Sans";
    style.flags = 0x105;
    style.size = 17;
    style.lineHeight = 1.25f;
    style.color = 0xff112233;
    style.shadowColor = 0x80445566;
    style.shadowData = 0x04FD0201;
    auto out = attributes();
    style.serializeAttributes(stringw(u"fnt_"), out.get());
    using kem::io::EAT_COLOR;
    using kem::io::EAT_FLOAT;
    using kem::io::EAT_INT;
    using kem::io::EAT_STRING;
    const auto typed = [](const char* name, s32 type) { return std::string(name) + ":" + std::to_string(type); };
    EXPECT_EQ(layout(*out),
              (std::vector<std::string>{typed("fnt_FontName", EAT_STRING), typed("fnt_FontFlags", EAT_INT),
                                        typed("fnt_FontSize", EAT_INT), typed("fnt_FontColor", EAT_COLOR),
                                        typed("fnt_LineHeight", EAT_FLOAT), typed("fnt_ShadowData", EAT_INT),
                                        typed("fnt_ShadowColor", EAT_COLOR)}));

    TextStyle back;
    back.deserializeAttributes(stringw(u"fnt_"), out.get());
    EXPECT_EQ(back, style);
}

TEST(TextStyleAttributes, PropertyGridFormWritesTheSixEditableKeys)
{
    TextStyle style;
    style.flags = TextStyle::Bold | TextStyle::Underline | TextStyle::AlignCenter;
    auto out = attributes();
    // The extra bit 1 shows that the option is tested as a bit, not compared as a whole value.
    style.serializeAttributes(stringw(), out.get(), TextStyle::PropertyGridOption | 1);
    const std::vector<std::string> names = layout(*out);
    std::vector<std::string> keys;
    for (const std::string& name : names)
        keys.push_back(name.substr(0, name.find(':')));
    EXPECT_EQ(keys, (std::vector<std::string>{"FontName", "FontBold", "FontItalic", "FontUnderline", "FontSize",
                                              "FontColor"}));
    EXPECT_TRUE(out->getBool("FontBold"));
    EXPECT_FALSE(out->getBool("FontItalic"));
    EXPECT_TRUE(out->getBool("FontUnderline"));

    style.serializeAttributes(stringw(), nullptr, 0); // nothing to write into
}

TEST(TextStyleAttributes, ReadingClearsTheFlagsFirst)
{
    auto in = attributes();
    in->addBool("FontBold", true);
    TextStyle style;
    style.flags = TextStyle::Italic | TextStyle::Underline | TextStyle::AlignRight;
    style.size = 30;
    style.deserializeAttributes(stringw(), in.get());
    // All three old bits are gone, AlignRight among them although no key here stands for
    // alignment.
    EXPECT_EQ(style.flags, TextStyle::Bold);
    EXPECT_EQ(style.size, 30); // absent keys keep their fields

    // "FontFlags" replaces what the bool keys set.
    in->addInt("FontFlags", 0x40);
    style.deserializeAttributes(stringw(), in.get());
    EXPECT_EQ(style.flags, 0x40);

    TextStyle untouched;
    untouched.flags = 3;
    // Without a source the call returns before the flags are cleared.
    untouched.deserializeAttributes(stringw(), nullptr);
    EXPECT_EQ(untouched.flags, 3);
}

TEST(TextStyleOlderForms, FromCssReadsTheStoredFontText)
{
    TextStyle style;
    style.lineHeight = 2.0f;
    // 16711680 is 0xFF0000 in decimal; the alpha is filled in as 0xff. The family runs up to its
    // semicolon, so its trailing blank is kept.
    style.fromCss(stringw(u"font-size:14pt;font-family:Arial, Helvetica ;color:16711680;font-style:italic;"
                          u"font-weight:bold;text-decoration:underline;"));
    EXPECT_EQ(style.size, 14);
    EXPECT_EQ(style.fontFamily, stringw(u"Arial, Helvetica "));
    EXPECT_EQ(style.color, 0xffff0000u);
    EXPECT_EQ(style.flags, 0x7);
    EXPECT_EQ(style.lineHeight, 2.0f); // not touched

    // A second read starts over: size 0 falls back to 12, and the absent family and style
    // declarations empty their fields instead of keeping the earlier ones. The last declaration
    // needs no closing semicolon.
    style.fromCss(stringw(u"font-size:0pt;color:255"));
    EXPECT_EQ(style.size, 12);
    EXPECT_EQ(style.color, 0xff0000ffu);
    EXPECT_EQ(style.flags, 0);
    EXPECT_TRUE(style.fontFamily.empty());

    // For a number too large for the field only a size above 1 is fixed, not its value. The absent
    // colour reads as opaque white.
    style.fromCss(stringw(u"font-size:99999999999999999999pt;font-style: italic;"));
    EXPECT_GT(style.size, 1);
    EXPECT_EQ(style.flags, 0); // only the exact form without blanks counts
    EXPECT_EQ(style.color, 0xffffffffu);
}

TEST(TextStyleOlderForms, FromDescriptionReadsSixFields)
{
    TextStyle style;
    // The fields are size, one whose value plays no part here, family, italic, weight and
    // underline. Blanks round the size are allowed, and Regular sets no bit.
    EXPECT_TRUE(style.fromDescription(stringw(u" 10 ;x;Arial;Italic;Regular;Underlined")));
    EXPECT_EQ(style.size, 10);
    EXPECT_EQ(style.fontFamily, stringw(u"Arial"));
    EXPECT_EQ(style.flags, TextStyle::Italic | TextStyle::Underline);

    TextStyle partial;
    partial.flags = TextStyle::Bold;
    // False does not mean unchanged: with three fields the size has already been taken over, while
    // the flags stay as they were.
    EXPECT_FALSE(partial.fromDescription(stringw(u"20;x;Verdana")));
    EXPECT_EQ(partial.size, 20);
    EXPECT_EQ(partial.flags, TextStyle::Bold);
    EXPECT_FALSE(partial.fromDescription(stringw()));
    EXPECT_FALSE(partial.fromDescription(stringw(u"no separator")));
    EXPECT_EQ(partial.size, 20);

    TextStyle bold;
    // Case matters, so italic sets nothing while Bold does. The empty last field still counts as
    // the sixth, which makes the result true.
    EXPECT_TRUE(bold.fromDescription(stringw(u"8;;Tahoma;italic;Bold;")));
    EXPECT_EQ(bold.flags, TextStyle::Bold);
}

TEST(TextStyleAlignment, SetsExactlyOneAlignmentBit)
{
    TextStyle style;
    // Two alignment bits at once, to show that setAlignment clears both, keeps Bold and then sets
    // the new one.
    style.flags = TextStyle::Bold | TextStyle::AlignLeft | TextStyle::Justify;
    style.setAlignment(TextStyle::AlignCenter);
    EXPECT_EQ(style.flags, TextStyle::Bold | TextStyle::AlignCenter);
}

} // namespace textstyletest
