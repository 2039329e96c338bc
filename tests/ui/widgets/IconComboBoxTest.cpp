// The icon combo box keeps one picture per item, all of one size, and
// leaves room for them before the text; the font combo bounds its items'
// width.

#include "support/wx/WxTestGui.h"
#include "ui/widgets/FontIconComboBox.h"
#include "ui/widgets/IconComboBox.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace iconcomboboxtest
{
namespace
{
wxBitmap square(int size)
{
    // Only the size of these bitmaps matters to the tests, so the pixels are left undrawn.
    return wxBitmap(size, size, 24);
}

class IconCombo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wxtest::ensureGui());
        frame = new wxFrame(nullptr, wxID_ANY, "icon combo");
        combo = new IconComboBox(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxCB_READONLY);
    }
    // The combo is a child of the frame and goes with it, so a test deletes neither.
    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    IconComboBox* combo = nullptr;
};

TEST_F(IconCombo, TheFirstPictureFixesTheSizeAndOneOfAnotherSizeChangesNothing)
{
    EXPECT_EQ(combo->Append("no picture"), 0);
    // Without a picture no size is fixed yet, so no room is kept before the text.
    EXPECT_EQ(combo->getImageAreaWidth(), 0);
    EXPECT_EQ(combo->Append("sixteen", square(16)), 1);
    EXPECT_EQ(combo->GetBitmapSize(), wxSize(16, 16));
    // Both widths are larger than the picture: 16 + 8 for the image area, 16 + 5 for the custom
    // paint.
    EXPECT_EQ(combo->getImageAreaWidth(), 24);
    EXPECT_EQ(combo->GetCustomPaintWidth(), 21);

    // A refused item answers -1 and is not added even as plain text, so the count stays at 2.
    EXPECT_EQ(combo->Append("twenty", square(20)), -1);
    EXPECT_EQ(combo->DoInsertWithImage("twenty", square(20), 0), -1);
    EXPECT_EQ(combo->GetCount(), 2u);
    combo->SetItemBitmap(0, square(20));
    EXPECT_FALSE(combo->GetItemBitmap(0).IsOk()) << "the item keeps having no picture";
    combo->SetItemBitmap(0, square(16));
    EXPECT_EQ(combo->GetItemBitmap(0).GetWidth(), 16);
    EXPECT_FALSE(combo->GetItemBitmap(7).IsOk());
    combo->Delete(7);
    EXPECT_EQ(combo->GetCount(), 2u);

    // Inserting at the front must shift the pictures along with the texts: "sixteen" moves from 1
    // to 2 and keeps its bitmap.
    EXPECT_EQ(combo->DoInsertWithImage("first", square(16), 0), 0);
    EXPECT_EQ(combo->GetString(0), "first");
    EXPECT_EQ(combo->GetItemBitmap(2).GetWidth(), 16);
    combo->Delete(0);
    EXPECT_EQ(combo->GetString(0), "no picture");

    combo->Clear();
    EXPECT_EQ(combo->GetBitmapSize(), wxSize(0, 0));
    EXPECT_EQ(combo->getImageAreaWidth(), 0);
    EXPECT_EQ(combo->Append("twenty", square(20)), 0) << "after clearing any size is taken";
}

TEST_F(IconCombo, AFontItemIsMeasuredNoWiderThanTheBound)
{
    // Makes the measuring method public, so that the test can ask for a width without opening the
    // popup.
    struct MeasuredFonts : FontIconComboBox
    {
        using FontIconComboBox::FontIconComboBox;
        using FontIconComboBox::OnMeasureItemWidth;
    };
    auto* fonts = new MeasuredFonts(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                    wxCB_DROPDOWN);
    const wxString wide(wxString('W', 200));
    fonts->Append(wide);
    fonts->Append("Arial, Helvetica, sans-serif");
    int width = 0;
    int height = 0;
    fonts->GetTextExtent(wide, &width, &height);
    // The bound of 300 can only show its effect when the text is wider than that in the font in
    // use.
    ASSERT_GT(width, 300);
    const auto measured = [&](size_t item) { return fonts->OnMeasureItemWidth(item); };
    EXPECT_EQ(measured(0), width);
    fonts->setMaxItemWidth(300);
    EXPECT_EQ(measured(0), 300);
    EXPECT_LT(measured(1), 300);
    // An empty list of families still yields a font, with Arial as the fallback.
    EXPECT_EQ(fonts->fontForFamilies(kem::core::stringw()).GetFaceName(), "Arial");
}
} // namespace

} // namespace iconcomboboxtest
