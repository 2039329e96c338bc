/*
 * Checks the plain background CustomToolBarArt paints, by drawing into small in-memory bitmaps and
 * comparing pixels as HTML colour strings. With the window colour switched on, the fill must be
 * the system's window colour; with it off, the result must match wxAuiGenericToolBarArt pixel for
 * pixel. A clone must carry over both the colour choice and the flags. The fixture brings up the
 * GUI first, because frames, bitmaps and system colours depend on it.
 */
#include "ui/shell/CustomToolBarArt.h"

#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <memory>
#include <string>

namespace customtoolbararttest
{
namespace
{
class ToolBarArt : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
};

std::string pixel(const wxImage& image, int x, int y)
{
    return std::string(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))
                           .GetAsString(wxC2S_HTML_SYNTAX)
                           .utf8_str());
}

std::string html(const wxColour& colour)
{
    return std::string(colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_str());
}

// Paints the art's plain background over a black bitmap and returns it.
wxImage paintBackground(CustomToolBarArt& art, const wxRect& area)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "art");
    wxBitmap bitmap(40, 30, 24);
    {
        // The inner scope ends the DC before the bitmap is converted, so the bitmap is no longer
        // selected into it when its pixels are read.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        art.DrawPlainBackground(dc, frame, area);
    }
    // Top-level windows go through Destroy, which may delete them later, so the frame must not be
    // used after this.
    frame->Destroy();
    return bitmap.ConvertToImage();
}

TEST_F(ToolBarArt, PaintsThePlainBackgroundInTheWindowColour)
{
    CustomToolBarArt art(true);
    const wxRect area(10, 5, 20, 15);
    const wxImage painted = paintBackground(art, area);

    const std::string window = html(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    const std::string black = html(*wxBLACK);
    ASSERT_NE(window, black) << "the check needs a window colour other than black";
    // GetRight and GetBottom are inclusive, so this walks x 10 to 29 and y 5 to 19.
    for (int y = area.y; y <= area.GetBottom(); ++y)
        for (int x = area.x; x <= area.GetRight(); ++x)
            ASSERT_EQ(pixel(painted, x, y), window) << x << "," << y;
    // The outline falls one pixel outside the area, in the fill colour (the
    // toolkit blends its far corner); nothing further out is touched.
    EXPECT_EQ(pixel(painted, area.x - 1, area.y - 1), window);
    EXPECT_EQ(pixel(painted, area.x - 2, area.y), black);
    EXPECT_EQ(pixel(painted, area.GetRight() + 2, area.GetBottom()), black);
}

TEST_F(ToolBarArt, WithoutTheWindowColourPaintsAsTheGenericArt)
{
    CustomToolBarArt art(false);
    wxAuiGenericToolBarArt generic;
    const wxRect area(10, 5, 20, 15);
    const wxImage ours = paintBackground(art, area);

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "art");
    wxBitmap bitmap(40, 30, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        generic.DrawPlainBackground(dc, frame, area);
    }
    frame->Destroy();
    const wxImage theirs = bitmap.ConvertToImage();
    // The whole bitmap is compared, not just the area, so the outline around it must agree too.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(pixel(ours, x, y), pixel(theirs, x, y)) << x << "," << y;
}

TEST_F(ToolBarArt, CloneKeepsTheColourChoice)
{
    for (bool useWindowColour : {true, false})
    {
        CustomToolBarArt art(useWindowColour);
        art.SetFlags(wxAUI_TB_TEXT);
        // Clone hands over a raw pointer that the caller owns.
        std::unique_ptr<wxAuiToolBarArt> copy(art.Clone());
        auto* custom = dynamic_cast<CustomToolBarArt*>(copy.get());
        ASSERT_NE(custom, nullptr);
        EXPECT_EQ(custom->usesWindowColour(), useWindowColour);
        EXPECT_EQ(custom->GetFlags(), static_cast<unsigned>(wxAUI_TB_TEXT));
    }
}
} // namespace

} // namespace customtoolbararttest
