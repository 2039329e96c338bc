/*
 * Holds the table of preview devices and the sums that tie a preview width to a list entry, a
 * typed text and a slider. The functions keep no state between calls. List positions follow the
 * table's order, so the lookup relies on "Desktop" being first and "Custom" last.
 */
#include "ui/view/DeviceSizePresets.h"

#include <limits>

using kem::f32;
using kem::s32;

void fillDeviceSizePresets(kem::core::array<SPreDefinedDeviceSizes>& array)
{
    struct SRow
    {
        const char16_t* name;
        s32 cssWidth, cssHeight;
        f32 ratio;
        s32 deviceWidth, deviceHeight;
    };
    static constexpr SRow rows[] = {
        {u"Desktop", -1, -1, 0.0f, -1, -1},
        {u"Apple iPhone 14", 390, 844, 3.0f, 1170, 2532},
        {u"Apple iPhone 13", 390, 844, 3.0f, 1170, 2532},
        {u"Apple iPhone 12", 390, 844, 3.0f, 1170, 2532},
        {u"Apple iPhone 11", 414, 896, 2.0f, 828, 1792},
        {u"Apple iPhone 7, 8", 375, 667, 2.0f, 750, 1334},
        {u"Apple iPhone 6+, 6s+, 7+, 8+", 414, 736, 3.0f, 1080, 1920},
        {u"Apple iPhone 3", 320, 480, 1.0f, 320, 480},
        {u"Apple iPad pro", 1024, 1366, 2.0f, 2048, 2732},
        {u"Apple iPad 3 & 4", 768, 1024, 2.0f, 1536, 2048},
        {u"Samsung Galaxy S22", 360, 780, 3.0f, 1080, 2340},
        {u"Samsung Galaxy S21 Ultra", 384, 854, 3.75f, 1440, 3200},
        {u"Samsung Galaxy S20", 360, 800, 4.0f, 1440, 3200},
        {u"Samsung Galaxy S10", 360, 740, 4.0f, 1440, 3040},
        {u"Samsung Galaxy S3", 360, 640, 2.0f, 720, 1280},
        {u"Samsung Galaxy S", 320, 533, 1.5f, 480, 800},
        {u"Samsung Galaxy Note 2", 360, 640, 2.0f, 720, 1280},
        {u"Samsung Galaxy Note", 400, 640, 2.0f, 800, 1280},
        {u"Sony XPeria X", 360, 640, 3.0f, 1080, 1920},
        {u"Google Pixel 5", 393, 851, 2.75f, 1080, 1920},
        {u"Google Pixel", 411, 731, 2.6f, 1080, 1920},
        {u"LG G3, G4, G5", 360, 640, 4.0f, 1440, 2560},
        {u"LG Optimus G", 384, 640, 2.0f, 768, 1280},
        {u"Custom", -1, -1, 0.0f, -1, -1},
    };
    array.clear();
    // Matched by position: the ratio comes before the device size in SRow but last in
    // SPreDefinedDeviceSizes.
    for (const SRow& row : rows)
        array.push_back({row.name, row.cssWidth, row.cssHeight, row.deviceWidth, row.deviceHeight, row.ratio});
}

s32 presetIndexForWidth(const kem::core::array<SPreDefinedDeviceSizes>& presets, s32 previewWidth)
{
    if (previewWidth == -1 || presets.empty())
        return 0;
    // Devices sharing a width resolve to the earliest row: 390 gives 1, the iPhone 14, never the
    // 13 or 12 below it. A width such as 500 matches nothing and gives 23.
    for (kem::u32 i = 0; i < presets.size(); ++i)
        if (presets[i].cssWidth == previewWidth)
            return static_cast<s32>(i);
    return static_cast<s32>(presets.size()) - 1;
}

s32 parseWidthText(const kem::core::stringw& text)
{
    s32 value = 0;
    for (kem::u32 i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        // Stops at the first other character, so "800px" gives 800, while "-5" or a leading space
        // gives 0.
        if (c < u'0' || c > u'9')
            break;
        // Checked before multiplying, since signed overflow is undefined. The limit is 214748363,
        // which with a further 9 makes 2147483639 and still fits; any larger value followed by
        // another digit returns the maximum.
        if (value > (std::numeric_limits<s32>::max() - 9) / 10)
            return std::numeric_limits<s32>::max();
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool isAcceptedTypedWidth(s32 width)
{
    // Both ends are accepted. The 0 and the maximum that parseWidthText can return lie outside, so
    // neither passes as a width.
    return width >= minTypedPreviewWidth && width <= maxTypedPreviewWidth;
}

SWidthSliderSetting widthSliderSetting(s32 sliderLeft, s32 fullWidth, s32 shownWidth)
{
    SWidthSliderSetting setting;
    setting.minimum = sliderLeft;
    // A full width at or left of the slider's edge still leaves one step: edge 200 and width 150
    // give 200 to 201.
    setting.maximum = fullWidth > sliderLeft ? fullWidth : sliderLeft + 1;
    setting.value = shownWidth < setting.minimum   ? setting.minimum
                    : shownWidth > setting.maximum ? setting.maximum
                                                   : shownWidth;
    return setting;
}
