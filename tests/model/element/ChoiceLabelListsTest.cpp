/*
 * Checks the null-terminated UTF-16 label lists that the choice getters hand out, and three small
 * helpers: one cuts a language code out of a locale name, one reads the system's language code,
 * one maps menu command ids to characters. labelsOf walks a list up to its null, and the tests
 * compare the result with the text variables or with literal wording. A getter builds its list on
 * its first call and returns that same array afterwards, so the lists are state shared by the
 * tests of one process. A test that changes a text variable therefore has to put it back, and the
 * one that needs an unbuilt list runs in a child process.
 */
#include "model/element/ChoiceLabelLists.h"

#include "core/text/UiTexts.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace choicelabelliststest
{
using kem::s32;
using namespace kem::texts;

namespace
{
using Getter = const char16_t* const* (*)();

// Copies the pointers, not the characters, so comparing two results compares addresses. The list
// must not be null itself; a list whose first entry is null gives an empty vector.
std::vector<const char16_t*> labelsOf(const char16_t* const* list)
{
    std::vector<const char16_t*> labels;
    while (*list)
        labels.push_back(*list++);
    return labels;
}
} // namespace

TEST(ChoiceLabelLists, LabelsAreTheUiTextsInValueOrder)
{
    // Expected labels are the text variables themselves, so a row pins which variable the getter
    // reads even where two of them have the same wording. Order counts too, because the index is
    // the stored number: index 3 of BackgroundMode is the gradient label, and BackgroundMode 3 is
    // the gradient in the attributes. A row with empty braces expects a list that holds nothing
    // but its terminating null.
    const struct
    {
        const char* name;
        Getter getter;
        std::vector<const char16_t*> labels;
    } lists[] = {
        {"PositionType",
         &getPositionTypeChoices,
         {sPositionTypeFree, sPositionTypeCenterH, sPositionTypeCenterV, sPositionTypeCenterAll, sPositionTypeFillAll,
          sPositionTypeFillLeft, sPositionTypeFillRight, sPositionTypeFillTop, sPositionTypeFillBottom,
          sPositionTypeNormal}},
        {"BorderMode",
         &getBorderModeChoices,
         {sWebBorderModeNone, sWebBorderModeSolid, sWebBorderModeDotted, sWebBorderModeDashed, sWebBorderMode4Sides}},
        {"SideBorderMode",
         &getSideBorderModeChoices,
         {sWebBorderModeNone, sWebBorderModeSolid, sWebBorderModeDotted, sWebBorderModeDashed}},
        {"GradientDirection",
         &getGradientDirectionChoices,
         {sWebBackgroundGradientModeVertical, sWebBackgroundGradientModeHorizontal}},
        {"GradientStyle",
         &getGradientStyleChoices,
         {sWebBackgroundGradientModeVertical, sWebBackgroundGradientModeHorizontal, sWebBackgroundGradientModeWeb20}},
        {"BackgroundHAlignment",
         &getBackgroundHAlignmentChoices,
         {sWebBackgroundHAlignmentModeLeft, sWebBackgroundHAlignmentModeCenter, sWebBackgroundHAlignmentModeRight}},
        {"ImageHAlignment",
         &getImageHAlignmentChoices,
         {sWebBackgroundHAlignmentModeLeft, sWebBackgroundHAlignmentModeCenter, sWebBackgroundHAlignmentModeRight}},
        {"VerticalAlignment",
         &getVerticalAlignmentChoices,
         {sWebBackgroundVAlignmentModeTop, sWebBackgroundVAlignmentModeCenter, sWebBackgroundVAlignmentModeBottom}},
        {"ImageVAlignment",
         &getImageVAlignmentChoices,
         {sWebBackgroundVAlignmentModeTop, sWebBackgroundVAlignmentModeCenter, sWebBackgroundVAlignmentModeBottom}},
        {"TopBottomAlignment",
         &getTopBottomAlignmentChoices,
         {sWebBackgroundVAlignmentModeTop, sWebBackgroundVAlignmentModeBottom}},
        {"BackgroundMode",
         &getBackgroundModeChoices,
         {sWebBackgroundModeNone, sWebBackgroundModeColor, sWebBackgroundModeBitmap, sWebBackgroundModeGradient,
          sWebBackgroundModeModernButton}},
        {"FillMode",
         &getFillModeChoices,
         {sWebBackgroundModeNone, sWebBackgroundModeColor, sWebBackgroundModeBitmap, sWebBackgroundModeGradient}},
        {"BackgroundRepeat",
         &getBackgroundRepeatChoices,
         {sWebBackgroundRepeatModeRepeat, sWebBackgroundRepeatModeRepeatX, sWebBackgroundRepeatModeRepeatY,
          sWebBackgroundRepeatModeRepeatNone, sWebBackgroundRepeatModeRepeatCover}},
        {"ImageRepeat",
         &getImageRepeatChoices,
         {sWebBackgroundRepeatModeRepeat, sWebBackgroundRepeatModeRepeatX, sWebBackgroundRepeatModeRepeatY,
          sWebBackgroundRepeatModeRepeatNone}},
        {"Corners",
         &getCornerChoices,
         {sShapeCornerModeAngular, sShapeCornerModeRound, sShapeCornerModeRoundDefine4Corners}},
        {"Border", &getBorderOnOffChoices, {sWebBorderModeNone, sWebBorderModeSolid}},
        {"Float", &getFloatChoices, {sFloatStyleNone, sFloatStyleLeft, sFloatStyleRight}},
        {"AspectRatio",
         &getAspectRatioChoices,
         {sGalleryAspecRatioOriginal, sGalleryAspecRatio1_1, sGalleryAspecRatio3_2, sGalleryAspecRatio4_3,
          sGalleryAspecRatio16_9}},
        {"ImageOpenMode",
         &getImageOpenModeChoices,
         {sGalleryOpenModeNewWindow, sGalleryOpenModePopupWindow, sGalleryOpenModeAtImage, sGalleryOpenModeInLayerAbove,
          sGalleryOpenModeNone}},
        {"MenuOpenMode", &getMenuOpenModeChoices, {sNavOpenModeHover, sNavOpenModeTouch}},
        {"AnimationMode", &getAnimationModeChoices, {sWebBorderModeNone, sWebSlidshowAnimationFade, sMenuViewMove}},
        {"ImageAdjusting",
         &getImageAdjustingChoices,
         {sWebSlidshowImageAdjustNone, sWebSlidshowImageAdjustWidth, sWebSlidshowImageAdjustHeight,
          sWebBackgroundRepeatModeRepeatCover}},
        {"ArrowHead", &getArrowHeadChoices, {}},
        {"DrawMode", &getDrawModeChoices, {}},
        {"LineStyle", &getLineStyleChoices, {}},
        {"ShapeType", &getShapeTypeChoices, {}},
    };
    for (const auto& list : lists)
        EXPECT_EQ(labelsOf(list.getter()), list.labels) << list.name;
}

TEST(ChoiceLabelLists, EnglishDefaultsInValueOrder)
{
    // These are wide string objects, so this comparison is by characters, unlike the pointer
    // comparison in the table test. It holds as long as the list was built while the variables had
    // their English defaults.
    const std::vector<std::u16string> expected = {u"Free Position",
                                                  u"Center in parent (horizontally)",
                                                  u"Center in parent (vertically)",
                                                  u"Center in parent (horizontally & vertically)",
                                                  u"Fill whole parent",
                                                  u"Fill left",
                                                  u"Fill right",
                                                  u"Fill top",
                                                  u"Fill bottom",
                                                  u"Normal"};
    std::vector<std::u16string> labels;
    for (const char16_t* label : labelsOf(getPositionTypeChoices()))
        labels.emplace_back(label);
    EXPECT_EQ(labels, expected);
}

TEST(ChoiceLabelLists, SecondCallAnswersTheSameListWithoutGrowingIt)
{
    const char16_t* const* first = getTopBottomAlignmentChoices();
    const char16_t* const* second = getTopBottomAlignmentChoices();
    EXPECT_EQ(first, second);
    // A getter that appended its labels again on the second call would give 4 here instead of 2.
    EXPECT_EQ(labelsOf(second).size(), 2u);
    EXPECT_EQ(second[2], nullptr);
    // An empty list is still an array with a terminator, not a null pointer, so callers can loop
    // over it without a check of their own.
    EXPECT_EQ(getShapeTypeChoices()[0], nullptr);
    EXPECT_EQ(getShapeTypeChoices(), getShapeTypeChoices());
}

TEST(ChoiceLabelLists, LanguageChangeAfterTheFirstUseIsNotPickedUp)
{
    // The list has to be fetched before the text changes. If this were the first call in the
    // process and came after the assignment, the list would be built with "Rund" and the test
    // would prove nothing.
    const char16_t* const* list = getCornerChoices();
    const char16_t* english = sShapeCornerModeRound;
    sShapeCornerModeRound = u"Rund";
    EXPECT_EQ(getCornerChoices(), list);
    EXPECT_EQ(getCornerChoices()[1], english);
    // The variable is global and the table test compares it with the pointer kept in the list, so
    // leaving "Rund" in it would fail that test if it ran later in the same process.
    sShapeCornerModeRound = english;
}

// The texts are read on the first call, not when the program starts: the
// language file replaces them in between. Needs a process in which no list
// has been built yet.
TEST(ChoiceLabelListsDeathTest, FirstCallReadsTheTextsOfTheLoadedLanguage)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // In the threadsafe style the child starts the test program afresh and runs just this test, so
    // its lists are unbuilt. A plain fork would inherit lists that earlier tests had already
    // built. The flag is global, hence the saved value that is put back at the end.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code: 0 needs both the first call to have seen "Kein" and
    // the later change back to "None" to have left the list alone. The assignments happen in the
    // child and do not touch the parent's variables.
    EXPECT_EXIT(
        {
            sFloatStyleNone = u"Kein";
            const char16_t* const* list = getFloatChoices();
            const char16_t* german = list[0];
            sFloatStyleNone = u"None";
            const bool cached = getFloatChoices()[0] == german;
            std::exit(std::u16string(german) == u"Kein" && cached ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(SystemLanguageCode, TwoLettersBeforeTheFirstUnderscore)
{
    // The code is taken when the first underscore stands at index 2. "ast_ES" has it at 3, "d_DE"
    // at 1, "_DE" at 0 and "de" has none, so these fall back to "en", as do the empty and the null
    // name.
    const struct
    {
        const char* localeName;
        const char* code;
    } cases[] = {
        {"de_DE", "de"},   {"de_DE.UTF-8", "de"}, {"pt_BR@variant", "pt"}, {"C", "en"},    {"POSIX", "en"},
        {"C.UTF-8", "en"}, {"ast_ES", "en"},      {"_DE", "en"},           {"d_DE", "en"}, {"de", "en"},
        {"", "en"},        {nullptr, "en"},
    };
    for (const auto& c : cases)
    {
        // The buffer starts without a terminator, so the comparison holds when the function writes
        // the closing zero itself. Three characters are just enough for two letters and that zero.
        char code[3] = {'x', 'x', 'x'};
        languageCodeFromLocaleName(c.localeName, code);
        EXPECT_STREQ(code, c.code) << (c.localeName ? c.localeName : "(null)");
    }
}

TEST(SystemLanguageCode, ReadsTheMessagesLocaleOfTheEnvironment)
{
    filetest::ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    EXPECT_STREQ(getSystemLanguageCode(), "de");
    {
        // LC_ALL outranks LC_MESSAGES, so it has to be out of the way before the French setting
        // can count. The three different answers in one process also show that the language code,
        // unlike the label lists, is not kept from the first call.
        filetest::ScopedEnv noAll("LC_ALL", std::nullopt);
        filetest::ScopedEnv messages("LC_MESSAGES", "fr_FR.UTF-8");
        EXPECT_STREQ(getSystemLanguageCode(), "fr");
    }
    filetest::ScopedEnv plain("LC_ALL", "C");
    EXPECT_STREQ(getSystemLanguageCode(), "en");
}

TEST(SpecialCharacters, MenuIdsGiveTheirCharacters)
{
    // The last three rows probe the fallback: 6030 and 6040 lie just outside the range 6031 to
    // 6039, and they and 0 give a plain 'a'.
    const struct
    {
        s32 commandId;
        char16_t character;
    } cases[] = {
        {6031, u'\u20AC'}, {6032, u'\u00A5'}, {6033, u'\u00A9'}, {6034, u'\u2122'},
        {6035, u'\u00AE'}, {6036, u'\u25CF'}, {6037, u'\u25BC'}, {6038, u'\u2261'},
        {6039, u'\u00A0'}, {6030, u'a'},      {6040, u'a'},      {0, u'a'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(specialCharacterForMenuId(c.commandId), c.character) << c.commandId;
}

} // namespace choicelabelliststest
