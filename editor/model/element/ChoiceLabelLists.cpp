/*
 * Supplies the null-terminated label lists for enumeration attributes, plus two small lookups: the
 * system's two-letter language code and the character behind a special-character menu command. The
 * tables hold addresses of UI text variables, not texts, and buildOnce reads through them when a
 * getter is first called. The UI texts must therefore be loaded before any getter runs, since a
 * list is not rebuilt afterwards. Several getters share one table and cut it to a prefix, which
 * keeps every label at the index of its value.
 */
#include "model/element/ChoiceLabelLists.h"

#include "core/text/UiTexts.h"
#include "core/containers/kemArray.h"
#include "model/platform/SystemLocaleName.h"

#include <span>

using kem::s32;
using namespace kem::texts;

namespace
{
// The address of a UI text variable: read when a list is built, so that the
// list holds the text of the language loaded at start-up.
using TextVariable = const char16_t* const*;
using LabelList = kem::core::array<const char16_t*>;

// Fills the list on the first call and afterwards ignores labels, so each getter needs a static
// list of its own even where two share a table. The list stores the text pointers without copying
// the texts, and the answer points into its storage, which stays put because nothing is added
// later. An empty span yields just the terminator; hasLabels answers false for that, and
// writeChoice then writes the plain number.
const char16_t* const* buildOnce(LabelList& list, std::span<const TextVariable> labels)
{
    if (list.empty())
    {
        for (TextVariable label : labels)
        {
            // A null text would read as the end of the list anyway, so building stops here. If the
            // third of five texts is null, the list holds two labels, both still at their own
            // values.
            if (!*label)
                break;
            list.push_back(*label);
        }
        // The terminator also marks the list as built: even without labels it is no longer empty,
        // so the next call skips the filling.
        list.push_back(nullptr);
    }
    return list.const_pointer();
}

// The order is the value: free is 0, the centred types are 1 to 3, the fill types 4 to 8 and
// normal 9. Getters that offer fewer choices take a prefix, so a new entry in the middle would
// shift stored values and change what those prefixes contain.
constexpr TextVariable positionTypeLabels[] = {&sPositionTypeFree,      &sPositionTypeCenterH, &sPositionTypeCenterV,
                                               &sPositionTypeCenterAll, &sPositionTypeFillAll, &sPositionTypeFillLeft,
                                               &sPositionTypeFillRight, &sPositionTypeFillTop, &sPositionTypeFillBottom,
                                               &sPositionTypeNormal};
// Prefixes of this table serve two shorter lists: the first four leave out the four-sides mode,
// and the first two are just none and solid, for an on/off choice.
constexpr TextVariable borderModeLabels[] = {&sWebBorderModeNone, &sWebBorderModeSolid, &sWebBorderModeDotted,
                                             &sWebBorderModeDashed, &sWebBorderMode4Sides};
constexpr TextVariable gradientLabels[] = {&sWebBackgroundGradientModeVertical, &sWebBackgroundGradientModeHorizontal,
                                           &sWebBackgroundGradientModeWeb20};
constexpr TextVariable horizontalAlignmentLabels[] = {
    &sWebBackgroundHAlignmentModeLeft, &sWebBackgroundHAlignmentModeCenter, &sWebBackgroundHAlignmentModeRight};
constexpr TextVariable verticalAlignmentLabels[] = {
    &sWebBackgroundVAlignmentModeTop, &sWebBackgroundVAlignmentModeCenter, &sWebBackgroundVAlignmentModeBottom};
// The modern button mode must stay last, because the fill modes are the first four entries.
constexpr TextVariable backgroundModeLabels[] = {&sWebBackgroundModeNone, &sWebBackgroundModeColor,
                                                 &sWebBackgroundModeBitmap, &sWebBackgroundModeGradient,
                                                 &sWebBackgroundModeModernButton};
// Cover must stay last, because the image repeat choices are the first four entries.
constexpr TextVariable backgroundRepeatLabels[] = {
    &sWebBackgroundRepeatModeRepeat, &sWebBackgroundRepeatModeRepeatX, &sWebBackgroundRepeatModeRepeatY,
    &sWebBackgroundRepeatModeRepeatNone, &sWebBackgroundRepeatModeRepeatCover};

struct SSpecialCharacter
{
    s32 CommandId;
    char16_t Character;
};

constexpr SSpecialCharacter specialCharacters[] = {
    {6031, u'\u20AC'}, // euro sign
    {6032, u'\u00A5'}, // yen sign
    {6033, u'\u00A9'}, // copyright sign
    {6034, u'\u2122'}, // trade mark sign
    {6035, u'\u00AE'}, // registered sign
    {6036, u'\u25CF'}, // black circle
    {6037, u'\u25BC'}, // black down-pointing triangle
    {6038, u'\u2261'}, // identical to
    {6039, u'\u00A0'}, // no-break space
};
} // namespace

const char16_t* const* getPositionTypeChoices()
{
    static LabelList list;
    return buildOnce(list, positionTypeLabels);
}

const char16_t* const* getPositionTypeChoicesWithoutFlow()
{
    static LabelList list;
    // Nine entries are the values 0 to 8; normal, value 9, is cut off.
    return buildOnce(list, std::span(positionTypeLabels).first(9));
}

const char16_t* const* getFreeAndCenteredPositionTypeChoices()
{
    static LabelList list;
    return buildOnce(list, std::span(positionTypeLabels).first(4));
}

const char16_t* const* getBorderModeChoices()
{
    static LabelList list;
    return buildOnce(list, borderModeLabels);
}

const char16_t* const* getSideBorderModeChoices()
{
    static LabelList list;
    return buildOnce(list, std::span(borderModeLabels).first(4));
}

const char16_t* const* getGradientDirectionChoices()
{
    static LabelList list;
    return buildOnce(list, std::span(gradientLabels).first(2));
}

const char16_t* const* getGradientStyleChoices()
{
    static LabelList list;
    return buildOnce(list, gradientLabels);
}

const char16_t* const* getBackgroundHAlignmentChoices()
{
    static LabelList list;
    return buildOnce(list, horizontalAlignmentLabels);
}

const char16_t* const* getImageHAlignmentChoices()
{
    static LabelList list;
    return buildOnce(list, horizontalAlignmentLabels);
}

const char16_t* const* getVerticalAlignmentChoices()
{
    static LabelList list;
    return buildOnce(list, verticalAlignmentLabels);
}

const char16_t* const* getImageVAlignmentChoices()
{
    static LabelList list;
    return buildOnce(list, verticalAlignmentLabels);
}

const char16_t* const* getTopBottomAlignmentChoices()
{
    // Needs its own table: bottom is value 1 here but 2 in verticalAlignmentLabels, so no prefix
    // of that one would fit.
    static constexpr TextVariable labels[] = {&sWebBackgroundVAlignmentModeTop, &sWebBackgroundVAlignmentModeBottom};
    static LabelList list;
    return buildOnce(list, labels);
}

const char16_t* const* getBackgroundModeChoices()
{
    static LabelList list;
    return buildOnce(list, backgroundModeLabels);
}

const char16_t* const* getFillModeChoices()
{
    static LabelList list;
    return buildOnce(list, std::span(backgroundModeLabels).first(4));
}

const char16_t* const* getBackgroundRepeatChoices()
{
    static LabelList list;
    return buildOnce(list, backgroundRepeatLabels);
}

const char16_t* const* getImageRepeatChoices()
{
    static LabelList list;
    return buildOnce(list, std::span(backgroundRepeatLabels).first(4));
}

const char16_t* const* getCornerChoices()
{
    static constexpr TextVariable labels[] = {&sShapeCornerModeAngular, &sShapeCornerModeRound,
                                              &sShapeCornerModeRoundDefine4Corners};
    static LabelList list;
    return buildOnce(list, labels);
}

const char16_t* const* getBorderOnOffChoices()
{
    static LabelList list;
    return buildOnce(list, std::span(borderModeLabels).first(2));
}

const char16_t* const* getFloatChoices()
{
    static constexpr TextVariable labels[] = {&sFloatStyleNone, &sFloatStyleLeft, &sFloatStyleRight};
    static LabelList list;
    return buildOnce(list, labels);
}

const char16_t* const* getAspectRatioChoices()
{
    static constexpr TextVariable labels[] = {&sGalleryAspecRatioOriginal, &sGalleryAspecRatio1_1,
                                              &sGalleryAspecRatio3_2, &sGalleryAspecRatio4_3, &sGalleryAspecRatio16_9};
    static LabelList list;
    return buildOnce(list, labels);
}

const char16_t* const* getImageOpenModeChoices()
{
    static constexpr TextVariable labels[] = {&sGalleryOpenModeNewWindow, &sGalleryOpenModePopupWindow,
                                              &sGalleryOpenModeAtImage, &sGalleryOpenModeInLayerAbove,
                                              &sGalleryOpenModeNone};
    static LabelList list;
    return buildOnce(list, labels);
}

const char16_t* const* getMenuOpenModeChoices()
{
    static constexpr TextVariable labels[] = {&sNavOpenModeHover, &sNavOpenModeTouch};
    static LabelList list;
    return buildOnce(list, labels);
}

const char16_t* const* getAnimationModeChoices()
{
    // Borrows the border mode's text for none and a menu text for move, so rewording either of
    // those changes this list too.
    static constexpr TextVariable labels[] = {&sWebBorderModeNone, &sWebSlidshowAnimationFade, &sMenuViewMove};
    static LabelList list;
    return buildOnce(list, labels);
}

const char16_t* const* getImageAdjustingChoices()
{
    // Value 3 shares its text with the cover entry of the background repeat choices.
    static constexpr TextVariable labels[] = {&sWebSlidshowImageAdjustNone, &sWebSlidshowImageAdjustWidth,
                                              &sWebSlidshowImageAdjustHeight, &sWebBackgroundRepeatModeRepeatCover};
    static LabelList list;
    return buildOnce(list, labels);
}

const char16_t* const* getArrowHeadChoices()
{
    static LabelList list;
    return buildOnce(list, {});
}

const char16_t* const* getDrawModeChoices()
{
    static LabelList list;
    return buildOnce(list, {});
}

const char16_t* const* getLineStyleChoices()
{
    static LabelList list;
    return buildOnce(list, {});
}

const char16_t* const* getShapeTypeChoices()
{
    static LabelList list;
    return buildOnce(list, {});
}

void languageCodeFromLocaleName(const char* localeName, char (&code)[3])
{
    // English is written first, so every early return below leaves a complete, terminated code.
    code[0] = 'e';
    code[1] = 'n';
    code[2] = '\0';
    // Only the "ll_RR" form names a language the language files know; "C",
    // "POSIX" and three-letter languages fall back to English.
    if (!localeName || !localeName[0] || !localeName[1] || localeName[2] != '_')
        return;
    // Rejects an underscore within the first two characters: "a__B" passes the test above but has
    // no two-letter language.
    for (const char* c = localeName; c != localeName + 2; ++c)
        if (*c == '_')
            return;
    // Copied without changing case; the terminator set above stays in place.
    code[0] = localeName[0];
    code[1] = localeName[1];
}

// Asks for the locale name again on each call and answers the same buffer, so a caller that wants
// to keep a code across calls must copy it.
const char* getSystemLanguageCode()
{
    static char code[3];
    languageCodeFromLocaleName(systemLocaleName(), code);
    return code;
}

char16_t specialCharacterForMenuId(s32 commandId)
{
    // Ids are compared one by one, so the table's order does not matter; 6036, for example, gives
    // the black circle.
    for (const SSpecialCharacter& entry : specialCharacters)
        if (entry.CommandId == commandId)
            return entry.Character;
    return u'a';
}
