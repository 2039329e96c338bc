// The canvas's arithmetic case by case: handle boxes, auto-scroll and wheel
// steps, scroll-bar needs, cursors, and the device-width bar's readings.

#include "ui/view/DeviceSizePresets.h"
#include "ui/canvas/PageCanvasGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace pagecanvasgeometrytest
{
using kem::s32;
using kem::core::recti;
using namespace canvasgeometry;

namespace
{
const recti page{0, 0, 800, 600};
const kem::core::dimension2di moveSize{16, 16};

std::string boxText(const SHandleBox& box)
{
    if (!box.visible)
        return "hidden";
    return std::to_string(box.rect.x1) + "," + std::to_string(box.rect.y1) + "-" + std::to_string(box.rect.x2) + "," +
           std::to_string(box.rect.y2);
}
} // namespace

TEST(HandlePlacement, EightBoxesAroundTheElementAndTheMoveHandleAboveIt)
{
    // w = 100, h = 60: cx = 100 + 93 / 2 = 146, cy = 200 + 53 / 2 = 226.
    const HandleBoxes boxes = placeHandles({100, 200, 200, 260}, true, moveSize, page);
    const char* expected[handleCount] = {
        "91,191-98,198",   "202,191-209,198", "91,262-98,269",   "202,262-209,269", "146,191-153,198",
        "146,262-153,269", "91,226-98,233",   "202,226-209,233", "100,182-116,198",
    };
    for (s32 i = 0; i < handleCount; ++i)
        EXPECT_EQ(boxText(boxes[static_cast<size_t>(i)]), expected[i]) << "handle " << i;
}

TEST(HandlePlacement, KeptInsideThePageAtEveryEdge)
{
    struct SCase
    {
        const char* name;
        recti element;
        s32 handle;
        const char* expected;
    } cases[] = {
        // Top-left corner of the page: moved to 0 keeping its size.
        {"top-left corner", {0, 0, 50, 50}, 0, "0,0-7,7"},
        {"top edge, left handle", {0, 0, 50, 50}, 6, "0,21-7,28"},
        // Reaching the right and bottom content edges: pushed back onto them.
        {"right edge", {700, 300, 800, 400}, 1, "793,291-800,298"},
        {"bottom edge", {300, 500, 400, 600}, 5, "346,593-353,600"},
        {"bottom-right corner", {700, 500, 800, 600}, 3, "793,593-800,600"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(boxText(placeHandles(c.element, false, moveSize, page)[static_cast<size_t>(c.handle)]), c.expected)
            << c.name;
}

TEST(HandlePlacement, MoveHandleOnlyForFreeCentredAndFlowPlacementAndItHidesATouchedTopHandle)
{
    for (s32 type = 0; type <= 9; ++type)
        EXPECT_EQ(hasMoveHandle(type), type == 0 || type == 1 || type == 2 || type == 9) << "position type " << type;

    // A wide element: the move handle stays clear of the top handle.
    EXPECT_TRUE(placeHandles({100, 200, 300, 260}, true, moveSize, page)[4].visible);
    // A small one: they touch, and the top handle goes.
    const HandleBoxes small = placeHandles({100, 200, 120, 220}, true, moveSize, page);
    EXPECT_FALSE(small[4].visible);
    EXPECT_TRUE(small[moveHandle].visible);
    // Without the move handle nothing is hidden.
    EXPECT_TRUE(placeHandles({100, 200, 120, 220}, false, moveSize, page)[4].visible);
    EXPECT_FALSE(placeHandles({100, 200, 120, 220}, false, moveSize, page)[moveHandle].visible);
}

TEST(HandlePlacement, HandleUnderThePointBordersIncluded)
{
    const HandleBoxes boxes = placeHandles({100, 200, 200, 260}, false, moveSize, page);
    EXPECT_EQ(handleAt(boxes, 91, 191), 0);
    EXPECT_EQ(handleAt(boxes, 98, 198), 0);
    EXPECT_EQ(handleAt(boxes, 209, 269), 3);
    EXPECT_EQ(handleAt(boxes, 99, 199), -1);
    EXPECT_EQ(handleAt(boxes, 150, 230), -1);
}

TEST(AutoScroll, StepsTowardsTheMouseAtMostAHundredPixels)
{
    struct SCase
    {
        s32 scroll, target, visible, expected;
    } cases[] = {
        // 5 pixels left of the visible area at 40: 40 - min(40 - 35 + 10, 100).
        {40, 35, 500, 25},
        // Far to the left: 100 at most, never below 0.
        {300, 0, 500, 200},
        {40, 0, 500, 0},
        {5, 2, 500, 0},
        // Beyond the right edge: the mouse ends 100 pixels inside it.
        {0, 520, 500, 100},
        {0, 450, 500, 50},
        {0, 5000, 500, 100},
        // Inside, clear of both margins: no step.
        {0, 200, 500, 0},
        {100, 300, 500, 100},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(autoScrollStep(c.scroll, c.target, c.visible), c.expected)
            << "scroll " << c.scroll << " target " << c.target;
}

TEST(ScrollBars, DecidedTogetherWithEachOthersThickness)
{
    struct SCase
    {
        const char* name;
        s32 extentWidth, extentHeight;
        bool horizontal, vertical;
    } cases[] = {
        // Room 500 x 400, bars 15 thick.
        {"fits", 500, 400, false, false},
        {"one pixel wider fits", 501, 400, false, false},
        // ... and then the horizontal bar leaves too little height.
        {"two pixels wider", 502, 400, true, true},
        {"two pixels wider and low", 502, 385, true, false},
        {"one pixel higher", 500, 401, true, true},
        {"one pixel higher and narrower", 485, 401, false, true},
        // The vertical bar takes 15 of the width: a page 490 wide then no
        // longer fits beside it.
        {"tall and nearly full width", 490, 1000, true, true},
        {"tall and narrow", 480, 1000, false, true},
        // The horizontal bar takes 15 of the height in the same way.
        {"wide and nearly full height", 1000, 390, true, true},
        {"wide and low", 1000, 380, true, false},
        {"both", 1000, 1000, true, true},
    };
    for (const SCase& c : cases)
    {
        const SScrollBarNeeds needs = decideScrollBars(500, 400, 15, 15, c.extentWidth, c.extentHeight);
        EXPECT_EQ(needs.horizontal, c.horizontal) << c.name;
        EXPECT_EQ(needs.vertical, c.vertical) << c.name;
    }
}

TEST(Wheel, ANotchScrollsSixtyPixelsAndFinerDevicesAddUp)
{
    WheelScroll mouse;
    EXPECT_EQ(mouse.add(120, 120), -60);
    EXPECT_EQ(mouse.add(-120, 120), 60);
    EXPECT_EQ(mouse.add(240, 120), -120);

    // A touchpad sends tenths of a notch: six pixels each, none lost.
    WheelScroll touchpad;
    s32 total = 0;
    for (int i = 0; i < 10; ++i)
        total += touchpad.add(12, 120);
    EXPECT_EQ(total, -60);
    // Parts smaller than a pixel wait for the next event.
    WheelScroll tiny;
    EXPECT_EQ(tiny.add(1, 120), 0);
    EXPECT_EQ(tiny.add(1, 120), -1);
}

TEST(Cursor, ChosenByWhatIsUnderTheMouse)
{
    struct SCase
    {
        const char* name;
        SCursorSituation situation;
        ECanvasCursor expected;
        bool keep;
    } cases[] = {
        {"tool armed wins", {true, true, 3, 2, true}, ECanvasCursor::Hand, false},
        {"dragging", {false, true, 3, 2, true}, ECanvasCursor::Arrow, false},
        {"top-left handle", {false, false, 0, -1, false}, ECanvasCursor::SizeNWSE, false},
        {"top-right handle", {false, false, 1, -1, false}, ECanvasCursor::SizeNESW, false},
        {"bottom edge handle", {false, false, 5, -1, false}, ECanvasCursor::SizeNS, false},
        {"right edge handle", {false, false, 7, -1, false}, ECanvasCursor::SizeWE, false},
        {"move handle", {false, false, 8, -1, false}, ECanvasCursor::Sizing, false},
        {"handle before the table", {false, false, 2, 1, true}, ECanvasCursor::SizeNESW, false},
        {"table, no separator", {false, false, -1, 0, true}, ECanvasCursor::Arrow, false},
        {"row separator", {false, false, -1, 1, false}, ECanvasCursor::SizeNS, false},
        {"column separator", {false, false, -1, 2, false}, ECanvasCursor::SizeWE, false},
        {"other separator kind keeps the cursor", {false, false, -1, 3, false}, ECanvasCursor::Arrow, true},
        {"editable text", {false, false, -1, -1, true}, ECanvasCursor::IBeam, false},
        {"anything else", {false, false, -1, -1, false}, ECanvasCursor::Arrow, false},
    };
    for (const SCase& c : cases)
    {
        bool keep = false;
        EXPECT_EQ(chooseCursor(c.situation, keep), c.expected) << c.name;
        EXPECT_EQ(keep, c.keep) << c.name;
    }
}

TEST(DeviceWidthBar, PresetShownForAWidth)
{
    kem::core::array<SPreDefinedDeviceSizes> presets;
    fillDeviceSizePresets(presets);
    ASSERT_EQ(presets.size(), 24u);
    EXPECT_EQ(presets[0].name, kem::core::stringw(u"Desktop"));
    EXPECT_EQ(presets[23].name, kem::core::stringw(u"Custom"));
    struct SCase
    {
        s32 width;
        const char16_t* preset;
    } cases[] = {
        {-1, u"Desktop"},
        // The first preset of a width, not a later one as wide.
        {414, u"Apple iPhone 11"},
        {360, u"Samsung Galaxy S22"},
        {390, u"Apple iPhone 14"},
        {1024, u"Apple iPad pro"},
        {151, u"Custom"},
        {640, u"Custom"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(presets[static_cast<kem::u32>(presetIndexForWidth(presets, c.width))].name,
                  kem::core::stringw(c.preset))
            << c.width;
}

TEST(DeviceWidthBar, TypedWidthsReadAndAccepted)
{
    struct SCase
    {
        const char16_t* text;
        s32 value;
        bool accepted;
    } cases[] = {
        {u"150", 150, false}, {u"151", 151, true},   {u"414", 414, true},     {u"9999", 9999, true},
        {u"10000", 10000, false}, {u"", 0, false},   {u"abc", 0, false},      {u"320px", 320, true},
        {u"99999999999999", 2147483647, false},
    };
    for (const SCase& c : cases)
    {
        const s32 value = parseWidthText(c.text);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(isAcceptedTypedWidth(value), c.accepted);
    }
}

TEST(DeviceWidthBar, SliderRangeAlwaysValidAndValueInsideIt)
{
    struct SCase
    {
        s32 left, full, shown;
        s32 minimum, maximum, value;
    } cases[] = {
        {170, 900, 414, 170, 900, 414},
        // Shown wider than the canvas: the value stops at the end.
        {170, 900, 1024, 170, 900, 900},
        // Narrower than the slider's own place: the value stops at the start.
        {170, 900, 151, 170, 900, 170},
        // A canvas not yet sized, or narrower than the slider's place.
        {170, 0, 640, 170, 171, 171},
        {170, 170, 640, 170, 171, 171},
    };
    for (const SCase& c : cases)
    {
        const SWidthSliderSetting setting = widthSliderSetting(c.left, c.full, c.shown);
        EXPECT_EQ(setting.minimum, c.minimum);
        EXPECT_EQ(setting.maximum, c.maximum);
        EXPECT_EQ(setting.value, c.value);
    }
}

} // namespace pagecanvasgeometrytest
