/*
 * Checks how the build's width is put into the about text, and the two forms of the dialog: a
 * splash without caption or OK button, and an about box with an OK button. The text cases come
 * from a table and need no window, while the window tests use a fixture that starts the GUI first.
 */
#include "dialogs/AboutDialog.h"

#include "support/wx/WxTestGui.h"
#include "ui/shell/NamedBitmaps.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>

namespace aboutdialogtest
{
namespace
{
using kem::core::stringw;

struct SAboutTextCase
{
    const char16_t* text;
    int pointerBits;
    const char16_t* shown;
};

class AboutText : public ::testing::TestWithParam<SAboutTextCase>
{
};

// The width goes in just before the first line break. A text without a break stays as it is, and
// one that starts with a break gets the width at its very front.
TEST_P(AboutText, NamesTheBuildsWidthAfterTheFirstLine)
{
    const SAboutTextCase& c = GetParam();
    EXPECT_TRUE(aboutTextWithBuildWidth(stringw(c.text), c.pointerBits) == stringw(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AboutText,
    ::testing::Values(SAboutTextCase{u"Quillfold 3.7.1.\nMore", 64, u"Quillfold 3.7.1. (64 bit)\nMore"},
                      SAboutTextCase{u"Quillfold 3.7.1.\nMore", 32, u"Quillfold 3.7.1. (32 bit)\nMore"},
                      SAboutTextCase{u"One line only", 64, u"One line only"},
                      SAboutTextCase{u"\nStarts with a break", 64, u" (64 bit)\nStarts with a break"},
                      SAboutTextCase{u"Ends with a break\n", 64, u"Ends with a break (64 bit)\n"}));

class AboutDialogWindow : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no dialog is built without a
    // GUI.
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }

    // Looks at direct children only and returns the first static text, or null if there is none.
    static wxStaticText* aboutText(wxWindow& dialog)
    {
        for (wxWindow* child : dialog.GetChildren())
        {
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                return text;
        }
        return nullptr;
    }
};

TEST_F(AboutDialogWindow, ThisBuildSays64Bit)
{
    // The second argument chooses the form: false gives the about box, true the splash.
    AboutDialog about(nullptr, false);
    wxStaticText* text = aboutText(about);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetLabel().Find("(64 bit)"), wxNOT_FOUND) << text->GetLabel().utf8_str();
}

TEST_F(AboutDialogWindow, SplashIsAsWideAsTheLogoAndWhite)
{
    const wxBitmap logo = getNamedBitmap("logo", 0);
    // The widths below are measured against this bitmap, so a logo that failed to load has to end
    // the test here.
    ASSERT_TRUE(logo.IsOk());
    AboutDialog splash(nullptr, true);
    // The splash is measured by its outer size, the about box further down by its client size,
    // which leaves out caption and frame.
    EXPECT_EQ(splash.GetSize().x, logo.GetWidth());
    EXPECT_EQ(splash.GetBackgroundColour(), wxColour(255, 255, 255));
    EXPECT_EQ(aboutText(splash)->GetBackgroundColour(), wxColour(255, 255, 255));
    EXPECT_EQ(splash.FindWindow(wxID_OK), nullptr);
    EXPECT_FALSE(splash.HasFlag(wxCAPTION));
    EXPECT_TRUE(splash.HasFlag(wxSTAY_ON_TOP));
}

TEST_F(AboutDialogWindow, AboutBoxIsTwentyWiderThanTheLogoWithAnOkButton)
{
    const wxBitmap logo = getNamedBitmap("logo", 0);
    ASSERT_TRUE(logo.IsOk());
    AboutDialog about(nullptr, false);
    // A logo 400 pixels wide, for example, asks for a client area of 420.
    EXPECT_EQ(about.GetClientSize().x, logo.GetWidth() + 20);
    EXPECT_NE(dynamic_cast<wxButton*>(about.FindWindow(wxID_OK)), nullptr);
    EXPECT_NE(about.GetBackgroundColour(), wxColour(255, 255, 255, 255)) << "keeps the system's dialog colour";
}

TEST_F(AboutDialogWindow, TheWholeTextFitsInItsWindow)
{
    AboutDialog about(nullptr, false);
    wxStaticText* text = aboutText(about);
    ASSERT_NE(text, nullptr);
    // The best size is what the label needs for all its lines, so a smaller actual height would
    // hide the last ones.
    EXPECT_GE(text->GetSize().y, text->GetBestSize().y) << "the about text would be cut off";
}
} // namespace

} // namespace aboutdialogtest
