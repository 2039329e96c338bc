// The colour button as the toolkit draws it on the test's display: its
// swatch, the letter in a colour that stands out, the hex text; and its
// clicks made through the X server.

#include "ui/ColorWidgetsTestSupport.h"

#include "ui/colour/ColorPickerButton.h"

#include <wx/panel.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace colorpickerbuttontest
{
using editortest::rgbAt;
using editortest::screenPixels;
using editortest::settle;

namespace
{
class ColorButton : public colortest::ShownFrame
{
protected:
    ColorPickerButton* open(const wxString& letter)
    {
        makeFrame(200, 80);
        owner = new wxPanel(frame);
        button = new ColorPickerButton(owner, wxPoint(10, 10), 6109, letter);
        owner->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { clicks.push_back(event.GetId()); });
        showFilled(owner);
        return button;
    }

    wxPanel* owner = nullptr;
    ColorPickerButton* button = nullptr;
    std::vector<int> clicks;
};

kem::u32 rgb(const wxColour& colour)
{
    return static_cast<kem::u32>(colour.Red()) << 16 | static_cast<kem::u32>(colour.Green()) << 8 | colour.Blue();
}

// Text is drawn smoothed: its pixels come close to its colour.
bool near(kem::u32 a, kem::u32 b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 40)
            return false;
    return true;
}
} // namespace

// A button 22 pixels high draws an 18-pixel swatch at (2, 2), framed in
// black; the letter on it is black on colours whose average is above 150
// and white otherwise; the hex text stands right of it in the button-text
// colour.
TEST_F(ColorButton, DrawsTheSwatchTheLetterAndTheHexText)
{
    open("A");
    button->SetSize(70, 22);
    const struct
    {
        wxColour colour;
        kem::u32 letter;
    } cases[] = {{*wxWHITE, 0x000000},
                 {wxColour(150, 150, 150), 0xFFFFFF},
                 {wxColour(151, 150, 150), 0x000000},
                 {wxColour(255, 128, 0), 0xFFFFFF},
                 {*wxBLACK, 0xFFFFFF}};
    const kem::u32 buttonText = rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    for (const auto& c : cases)
    {
        button->SetColour(c.colour);
        EXPECT_EQ(button->GetColour(), c.colour);
        const wxImage shot = screenPixels(button);
        ASSERT_EQ(shot.GetHeight(), 22);
        const kem::u32 fill = rgb(c.colour);
        // The frame: columns 2 and 19, rows 2 and 19; the fill inside.
        for (const wxPoint edge : {wxPoint(2, 10), wxPoint(19, 10), wxPoint(10, 2), wxPoint(10, 19)})
            EXPECT_EQ(rgbAt(shot, edge.x, edge.y), 0x000000u) << edge.x << "," << edge.y;
        EXPECT_EQ(rgbAt(shot, 3, 3), fill);
        EXPECT_EQ(rgbAt(shot, 18, 18), fill);
        EXPECT_NE(rgbAt(shot, 20, 10), 0x000000u);
        int letterPixels = 0;
        int textPixels = 0;
        for (int y = 3; y < 19; ++y)
            for (int x = 3; x < 19; ++x)
                letterPixels += near(rgbAt(shot, x, y), c.letter);
        for (int y = 0; y < 22; ++y)
            for (int x = 21; x < 70; ++x)
                textPixels += near(rgbAt(shot, x, y), buttonText);
        if (fill != c.letter)
        {
            EXPECT_GT(letterPixels, 4) << formatHexColor(c.colour);
        }
        EXPECT_GT(textPixels, 20) << formatHexColor(c.colour);
        if (c.colour == wxColour(255, 128, 0))
        {
            std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
            shot.SaveFile(std::string(QF_TEST_RESULTS_DIR) + "/ui-colour-button.png", wxBITMAP_TYPE_PNG);
        }
    }
}

// At its own size the button shows all six digits between the swatch, as
// high as the button, and its right edge: wider than its plain 70 pixels
// where buttons stand as high as GTK's.
TEST_F(ColorButton, ShowsAllSixDigitsBesideTheSwatch)
{
    open("");
    const int width = button->GetSize().x;
    EXPECT_GE(width, button->FromDIP(70));
    const kem::u32 buttonText = rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    // A white swatch: no text pixel may fall on it.
    for (const wxColour& colour : {*wxWHITE, wxColour(0xDB, 0xDB, 0xDB), wxColour(0x80, 0x80, 0x80)})
    {
        button->SetColour(colour);
        const wxImage shot = screenPixels(button);
        ASSERT_EQ(shot.GetWidth(), width);
        const int side = shot.GetHeight() - 4;
        int rightmost = -1;
        int onSwatch = 0;
        for (int y = 3; y < shot.GetHeight() - 3; ++y)
            for (int x = 3; x < width; ++x)
            {
                if (!near(rgbAt(shot, x, y), buttonText))
                    continue;
                if (x < side + 1 && y < side + 1 && colour == *wxWHITE)
                    ++onSwatch;
                if (x > side + 2)
                    rightmost = std::max(rightmost, x);
            }
        EXPECT_EQ(onSwatch, 0) << formatHexColor(colour);
        EXPECT_GT(rightmost, side + 2) << formatHexColor(colour);
        EXPECT_LT(rightmost, width - 3) << formatHexColor(colour) << ": the last digit is cut";
    }
}

// Without a letter the swatch is plain.
TEST_F(ColorButton, AnEmptyLetterLeavesTheSwatchPlain)
{
    open("");
    button->SetSize(70, 22);
    button->SetColour(wxColour(255, 128, 0));
    const wxImage shot = screenPixels(button);
    for (int y = 3; y < 19; ++y)
        for (int x = 3; x < 19; ++x)
            ASSERT_EQ(rgbAt(shot, x, y), 0xFF8000u) << x << "," << y;
}

// A press and release over the button reach the owner as a button event
// with the button's id, the colour untouched; a second click at once (which
// the toolkit reports as a double click) is one more. Leaving while the
// button is held clears only the hot look, and a release outside clicks
// nothing.
TEST_F(ColorButton, AClickReachesTheOwnerAsAButtonEvent)
{
    open("A");
    button->SetColour(wxColour(10, 20, 30));
    const wxPoint middle(button->GetClientSize().x / 2, button->GetClientSize().y / 2);
    colortest::movePointer(button, middle);
    EXPECT_TRUE(button->isHot());
    colortest::leftButton(true);
    EXPECT_TRUE(button->isPressed());
    colortest::leftButton(false);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks, std::vector<int>{6109});
    colortest::leftButton(true);
    colortest::leftButton(false);
    EXPECT_EQ(clicks, (std::vector<int>{6109, 6109}));
    EXPECT_EQ(button->GetColour(), wxColour(10, 20, 30));

    colortest::leftButton(true);
    EXPECT_TRUE(button->isPressed());
    colortest::movePointer(button, wxPoint(middle.x, button->GetClientSize().y + 20));
    EXPECT_FALSE(button->isHot());
    EXPECT_TRUE(button->isPressed());
    colortest::leftButton(false);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks.size(), 2u);
}

} // namespace colorpickerbuttontest
