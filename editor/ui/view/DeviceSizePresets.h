#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

// One device a responsive page can be previewed at. Width -1 marks the two
// entries that are no device ("Desktop" first, "Custom" last).
struct SPreDefinedDeviceSizes
{
    kem::core::stringw name;
    kem::s32 cssWidth = -1;
    kem::s32 cssHeight = -1;
    kem::s32 deviceWidth = -1;
    kem::s32 deviceHeight = -1;
    kem::f32 pixelRatio = 0.0f;
};

// The 24 presets, "Desktop" first and "Custom" last; array is emptied first.
void fillDeviceSizePresets(kem::core::array<SPreDefinedDeviceSizes>& array);

// The list entry that shows previewWidth: 0 ("Desktop") for -1, else the
// first preset of that CSS width, else the last ("Custom").
kem::s32 presetIndexForWidth(const kem::core::array<SPreDefinedDeviceSizes>& presets, kem::s32 previewWidth);

// What the width entry's text says: its leading decimal digits (0 when there
// are none; large numbers stay large rather than wrap).
kem::s32 parseWidthText(const kem::core::stringw& text);
// The widths the entry takes; others are ignored and the text stays.
inline constexpr kem::s32 minTypedPreviewWidth = 151;
inline constexpr kem::s32 maxTypedPreviewWidth = 9999;
bool isAcceptedTypedWidth(kem::s32 width);

// The slider's range and value: from the slider's own left edge to the full
// width, always a valid range (maximum above minimum), the value inside it.
struct SWidthSliderSetting
{
    kem::s32 minimum = 0;
    kem::s32 maximum = 1;
    kem::s32 value = 0;
};
SWidthSliderSetting widthSliderSetting(kem::s32 sliderLeft, kem::s32 fullWidth, kem::s32 shownWidth);
