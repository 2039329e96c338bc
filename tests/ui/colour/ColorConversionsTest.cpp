// The colour widgets' arithmetic, case by case: bytes and components, HSL
// both ways, the luminance that picks black or white marks, the hex texts.

#include "ui/colour/ColorConversions.h"

#include <gtest/gtest.h>
#include <wx/colour.h>

namespace colorconversionstest
{
TEST(ColorConversions, EveryByteSurvivesTheTripThroughAComponent)
{
    // The way back truncates, so a component whose product lands just under a whole number would
    // come out one too low; that can hit single values, hence all 256.
    for (kem::u32 byte = 0; byte < 256; ++byte)
        EXPECT_EQ(componentToByte(byteToComponent(byte)), byte);
}

TEST(ColorConversions, ComponentsBecomeTruncatedBytesKeepingTheLowBits)
{
    // The component is scaled by 255, cut to a whole number and reduced to its low eight bits, not
    // clamped: 1.5 gives 382, which is 0x17E, and leaves 0x7E, or 126.
    const struct
    {
        kem::f32 component;
        kem::u32 byte;
    } cases[] = {{0.0f, 0}, {1.0f, 255}, {0.5f, 127}, {0.999f, 254}, {1.5f, 126}, {2.0f, 254}, {1e30f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(componentToByte(c.component), c.byte) << c.component;
    EXPECT_EQ(colorfToArgb({1.0f, 0.5f, 0.0f, 1.0f}), 0xFFFF7F00u);
    // Alpha comes from the fourth component and lands in the top byte.
    EXPECT_EQ(colorfToArgb({0.0f, 1.0f, 0.0f, 128.0f / 255.0f}), 0x8000FF00u);
}

TEST(ColorConversions, RgbToHslCountsGreysAsHue08)
{
    // Hue is a fraction of the full turn, so green is 1/3. Greys have no hue and report 0.8; the
    // alpha byte plays no part. At or below half lightness the saturation is taken over max + min:
    // for BF3F3F, 191 - 63 over 191 + 63 is 128 / 254.
    const struct
    {
        kem::u32 argb;
        SHsl hsl;
    } cases[] = {
        {0xFF000000, {0.8f, 0.0f, 0.0f}},
        {0xFFFFFFFF, {0.8f, 0.0f, 1.0f}},
        {0x00808080, {0.8f, 0.0f, 128.0f / 255.0f}},
        {0xFFFF0000, {0.0f, 1.0f, 0.5f}},
        {0xFF00FF00, {1.0f / 3.0f, 1.0f, 0.5f}},
        {0xFF0000FF, {2.0f / 3.0f, 1.0f, 0.5f}},
        {0xFFFF00FF, {5.0f / 6.0f, 1.0f, 0.5f}},
        // Lighter than half: saturation over 2 - max - min.
        {0xFFFF8080, {0.0f, 1.0f, (1.0f + 128.0f / 255.0f) / 2.0f}},
        {0xFFBF3F3F, {0.0f, 128.0f / 254.0f, 254.0f / 510.0f}},
    };
    for (const auto& c : cases)
    {
        const SHsl hsl = rgbToHsl(c.argb);
        EXPECT_NEAR(hsl.h, c.hsl.h, 1e-5) << std::hex << c.argb;
        EXPECT_NEAR(hsl.s, c.hsl.s, 1e-5) << std::hex << c.argb;
        EXPECT_NEAR(hsl.l, c.hsl.l, 1e-5) << std::hex << c.argb;
    }
}

TEST(ColorConversions, HslToRgbTruncatesEachChannel)
{
    // Hue 1 meets hue 0 at red, and the result is opaque. With saturation and lightness 0.5 the
    // channels are 0.75 and 0.25, so 191.25 and 63.75 become BF and 3F; rounding would give 40 for
    // the latter.
    const struct
    {
        kem::f32 h, s, l;
        kem::u32 argb;
    } cases[] = {
        {0.0f, 1.0f, 0.5f, 0xFFFF0000},        {1.0f / 3.0f, 1.0f, 0.5f, 0xFF00FF00},
        {2.0f / 3.0f, 1.0f, 0.5f, 0xFF0000FF}, {0.0f, 0.5f, 0.5f, 0xFFBF3F3F},
        {0.8f, 0.0f, 0.5f, 0xFF7F7F7F},        {0.3f, 0.0f, 1.0f, 0xFFFFFFFF},
        {0.5f, 1.0f, 0.0f, 0xFF000000},        {1.0f, 1.0f, 0.5f, 0xFFFF0000},
        {0.0f, 0.5f, 1.0f, 0xFFFFFFFF},        {1.0f / 12.0f, 1.0f, 0.5f, 0xFFFF7F00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hslToRgb(c.h, c.s, c.l), c.argb) << c.h << " " << c.s << " " << c.l;
}

TEST(ColorConversions, LuminanceWeighsGreenMost)
{
    EXPECT_FLOAT_EQ(colorLuminance(0xFF808080), 128.0f);
    // 0.3 * 125 + 0.59 * 64 + 0.11 * 64 = 82.3.
    EXPECT_NEAR(colorLuminance(0xFF7D4040), 82.3f, 0.01);
    // Alpha is ignored: fully transparent white still counts as 255.
    EXPECT_FLOAT_EQ(colorLuminance(0x00FFFFFF), 255.0f);
    EXPECT_FLOAT_EQ(colorLuminance(0xFF00FF00), 0.59f * 255.0f);
}

TEST(ColorConversions, HexTextsAreUpperCaseWithTwoDigitsABytes)
{
    // Two digits are a minimum width: a value above 255 keeps its third digit.
    const struct
    {
        kem::u32 value;
        const char* text;
    } bytes[] = {{0, "00"}, {10, "0A"}, {15, "0F"}, {16, "10"}, {255, "FF"}, {0x1AB, "1AB"}};
    for (const auto& c : bytes)
        EXPECT_EQ(formatHexByte(c.value), c.text);
    EXPECT_EQ(formatHexColor(wxColour(255, 128, 0)), "FF8000");
    // The text holds red, green and blue only, so transparency doesn't show.
    EXPECT_EQ(formatHexColor(wxColour(0, 0, 0, 0)), "000000");
    EXPECT_EQ(formatHexColor(wxColour(1, 2, 171)), "0102AB");
}

} // namespace colorconversionstest
