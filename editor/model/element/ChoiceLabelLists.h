#pragma once

#include "core/kemTypes.h"

// Labels of the enumeration attributes, as the property window offers them
// and as enumeration attributes carry them outside the project file.
//
// Each getter answers a null-terminated list of UI texts, label i standing for
// the value i. The list is built on the first call from the texts the UI text
// variables hold then (the language chosen at start-up) and the same list is
// answered afterwards; it lives until the program exits.
const char16_t* const* getPositionTypeChoices();
// What the property window offers: every position type but "Normal" (the
// text flow is entered by other means), and only the free and centred ones
// for kinds that cannot fill their parent.
const char16_t* const* getPositionTypeChoicesWithoutFlow();
const char16_t* const* getFreeAndCenteredPositionTypeChoices();
const char16_t* const* getBorderModeChoices();
// The first four border modes (no "Define for all 4 sides").
const char16_t* const* getSideBorderModeChoices();
const char16_t* const* getGradientDirectionChoices();
const char16_t* const* getGradientStyleChoices();
const char16_t* const* getBackgroundHAlignmentChoices();
const char16_t* const* getImageHAlignmentChoices();
const char16_t* const* getVerticalAlignmentChoices();
const char16_t* const* getImageVAlignmentChoices();
// Top and bottom only: the value 2 (middle) has no label.
const char16_t* const* getTopBottomAlignmentChoices();
const char16_t* const* getBackgroundModeChoices();
const char16_t* const* getFillModeChoices();
const char16_t* const* getBackgroundRepeatChoices();
const char16_t* const* getImageRepeatChoices();
const char16_t* const* getCornerChoices();
const char16_t* const* getBorderOnOffChoices();
const char16_t* const* getFloatChoices();
const char16_t* const* getAspectRatioChoices();
const char16_t* const* getImageOpenModeChoices();
const char16_t* const* getMenuOpenModeChoices();
const char16_t* const* getAnimationModeChoices();
const char16_t* const* getImageAdjustingChoices();
// The connector line's choices, one label per value.
const char16_t* const* getArrowHeadChoices();
const char16_t* const* getDrawModeChoices();
const char16_t* const* getLineStyleChoices();
// An empty list (only the terminator): no element offers these labels.
// Kept for the documented interface, though nothing in the program calls it.
const char16_t* const* getShapeTypeChoices();

// The two-letter code of the system language ("de" for de_DE), "en" when the
// system names none in that form. A static buffer that each call rewrites.
const char* getSystemLanguageCode();
// The code in a locale name of the form language "_" region ("de_DE.UTF-8"
// gives "de"); "en" for null, a name without "_", or one whose first "_" is
// not after exactly two characters. Writes three chars (terminated) to code.
void languageCodeFromLocaleName(const char* localeName, char (&code)[3]);

// The character that the special-character menu entry with this command id
// inserts; "a" for an id that is no such entry.
char16_t specialCharacterForMenuId(kem::s32 commandId);
