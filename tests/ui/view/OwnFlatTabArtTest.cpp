// The page notebook's flat tabs, drawn by the toolkit into a bitmap and read
// back pixel by pixel: where the outline and fills land, where the close
// button goes, that a long caption stops before the close button, and that a
// tab without a caption is as tall as one with a caption.

#include "ui/view/OwnFlatTabArt.h"
#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <memory>
#include <optional>

namespace ownflattabarttest
{
namespace
{
// A colour no drawing of the art uses: what stays of it is untouched.
const wxColour untouched(255, 0, 255);
constexpr int tabControlHeight = 30;
// Where the notebook would ask for the tab.
const wxRect inRect(10, 0, 280, tabControlHeight);

// The art with the colours it draws in readable.
class ReadableArt : public OwnFlatTabArt
{
public:
    wxColour baseColour() const { return m_baseColour; }
    wxColour activeColour() const { return m_activeColour; }
    wxColour borderColour() const { return m_borderPen.GetColour(); }
    wxSize closeButtonSize(wxWindow* window) const { return m_activeCloseBmp.GetBitmapFor(window).GetLogicalSize(); }
};

struct SDrawnTab
{
    wxImage pixels;
    wxRect tab;
    std::optional<wxRect> button;
    int tabWidth = 0; // what the generic art's size computation gives
};

// Rows and columns of the pixels that were drawn on.
struct SExtent
{
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;
};

SExtent drawnExtent(const wxImage& image)
{
    SExtent extent;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == untouched)
                continue;
            if (extent.top < 0)
                extent.top = y;
            extent.bottom = y;
            extent.left = extent.left < 0 ? x : std::min(extent.left, x);
            extent.right = std::max(extent.right, x);
        }
    return extent;
}

wxColour pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

class OwnFlatTabArtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wxtest::ensureGui());
        Window = new wxFrame(nullptr, wxID_ANY, "tabs");
        Art = std::make_unique<ReadableArt>();
        // Colours of their own, so fills and lines tell apart from the
        // system's button face.
        Art->SetColour(wxColour(40, 90, 160));
        Art->SetActiveColour(wxColour(230, 210, 80));
        Art->SetSizingInfo(wxSize(400, tabControlHeight), 1, Window);
    }
    void TearDown() override
    {
        Art.reset();
        if (Window)
            Window->Destroy();
        wxTheApp->ProcessIdle();
    }

    SDrawnTab draw(const wxString& caption, bool active, int closeButtonState)
    {
        wxBitmap bitmap(320, 40, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(untouched));
        dc.Clear();
        wxAuiNotebookPage page;
        page.window = nullptr;
        page.caption = caption;
        page.active = active;
        page.hover = false;
        const wxRect noButton(-100, -100, 0, 0);
        SDrawnTab drawn;
        wxRect button = noButton;
        int extent = 0;
        drawn.tabWidth = Art->GetTabSize(dc, Window, caption, wxBitmapBundle(), active, closeButtonState, &extent).x;
        Art->DrawTab(dc, Window, page, inRect, closeButtonState, &drawn.tab, &button, &extent);
        dc.SelectObject(wxNullBitmap);
        drawn.pixels = bitmap.ConvertToImage();
        if (button != noButton)
            drawn.button = button;
        return drawn;
    }

    wxFrame* Window = nullptr;
    std::unique_ptr<ReadableArt> Art;
};
} // namespace

// The tab keeps the height of the tab row whatever its caption: an empty
// caption is measured as "Xj", and the tab is drawn from three pixels below
// the top of the row to its fourth-last row.
TEST_F(OwnFlatTabArtTest, ATabWithAnEmptyCaptionIsAsTallAsOneCaptionedXj)
{
    const int tabTop = inRect.y + inRect.height - (tabControlHeight - 3);
    for (bool active : {true, false})
    {
        SCOPED_TRACE(active ? "active" : "inactive");
        const SDrawnTab empty = draw("", active, wxAUI_BUTTON_STATE_HIDDEN);
        const SDrawnTab xj = draw("Xj", active, wxAUI_BUTTON_STATE_HIDDEN);
        EXPECT_EQ(empty.tab, wxRect(inRect.x, tabTop, empty.tabWidth, tabControlHeight));
        EXPECT_EQ(xj.tab, wxRect(inRect.x, tabTop, xj.tabWidth, tabControlHeight));

        const SExtent emptyExtent = drawnExtent(empty.pixels);
        const SExtent xjExtent = drawnExtent(xj.pixels);
        EXPECT_EQ(emptyExtent.top, tabTop);
        EXPECT_EQ(emptyExtent.bottom, tabTop + tabControlHeight - 4);
        EXPECT_EQ(emptyExtent.left, inRect.x);
        EXPECT_EQ(emptyExtent.right, inRect.x + empty.tabWidth);
        EXPECT_EQ(xjExtent.top, emptyExtent.top);
        EXPECT_EQ(xjExtent.bottom, emptyExtent.bottom);
        EXPECT_FALSE(empty.button) << "a hidden close button has no rectangle";
    }
}

// The active tab in the button face colour and open towards the page (its
// bottom edge in the background colour); an inactive one in the art's
// active colour, closed by the border.
TEST_F(OwnFlatTabArtTest, TheActiveTabIsFilledWithTheButtonFaceAndOpensIntoThePage)
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    ASSERT_NE(face, Art->activeColour());
    ASSERT_NE(face, Art->baseColour());
    const int x = inRect.x;
    const int y = inRect.y + inRect.height - (tabControlHeight - 3);
    const int lastRow = y + tabControlHeight - 4;

    const SDrawnTab active = draw("Xj", true, wxAUI_BUTTON_STATE_HIDDEN);
    EXPECT_EQ(pixel(active.pixels, x + 3, y + 3), face);
    EXPECT_EQ(pixel(active.pixels, x + 3, lastRow - 1), face);
    EXPECT_EQ(pixel(active.pixels, x + 3, lastRow), Art->baseColour());
    EXPECT_EQ(pixel(active.pixels, x, y + 10), Art->borderColour());
    EXPECT_EQ(pixel(active.pixels, x + 5, y), Art->borderColour());

    const SDrawnTab inactive = draw("Xj", false, wxAUI_BUTTON_STATE_HIDDEN);
    EXPECT_EQ(pixel(inactive.pixels, x + 3, y + 3), Art->activeColour());
    EXPECT_EQ(pixel(inactive.pixels, x + 3, lastRow - 1), Art->activeColour());
    EXPECT_EQ(pixel(inactive.pixels, x + 3, lastRow), Art->borderColour());
}

// The close button sits at the tab's right end, centred on the tab row's
// middle, one pixel further right and down while pressed.
TEST_F(OwnFlatTabArtTest, TheCloseButtonRectangleFollowsItsState)
{
    const wxSize bitmap = Art->closeButtonSize(Window);
    ASSERT_GT(bitmap.x, 0);
    const int tabTop = inRect.y + inRect.height - (tabControlHeight - 3);
    struct SCase
    {
        int state;
        int shift;
    } cases[] = {{wxAUI_BUTTON_STATE_NORMAL, 0}, {wxAUI_BUTTON_STATE_HOVER, 0}, {wxAUI_BUTTON_STATE_PRESSED, 1}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.state);
        const SDrawnTab drawn = draw("index.html", true, c.state);
        ASSERT_TRUE(drawn.button);
        EXPECT_EQ(*drawn.button,
                  wxRect(inRect.x + drawn.tabWidth - bitmap.x - 1 + c.shift,
                         tabTop - 1 + tabControlHeight / 2 - bitmap.y / 2 + c.shift, bitmap.x, tabControlHeight));
    }
}

// With tabs of a fixed width, a caption longer than the room is shortened
// so that it ends before the close button.
TEST_F(OwnFlatTabArtTest, ALongCaptionEndsBeforeTheCloseButton)
{
    Art->SetFlags(wxAUI_NB_TOP | wxAUI_NB_TAB_FIXED_WIDTH);
    Art->SetSizingInfo(wxSize(400, tabControlHeight), 1, Window);
    const wxString caption = "a-page-whose-name-is-far-longer-than-any-tab-of-this-row.html";
    const SDrawnTab withText = draw(caption, true, wxAUI_BUTTON_STATE_NORMAL);
    const SDrawnTab without = draw("", true, wxAUI_BUTTON_STATE_NORMAL);
    ASSERT_EQ(withText.tabWidth, without.tabWidth);
    const int closeWidth = Art->closeButtonSize(Window).x;
    const int textRoomEnd = inRect.x + withText.tabWidth - closeWidth;

    wxMemoryDC measuring;
    measuring.SetFont(*wxNORMAL_FONT);
    ASSERT_GT(measuring.GetTextExtent(caption).x, withText.tabWidth) << "the caption must not fit";

    // Where the two drawings differ, the caption was drawn.
    int rightmostText = -1;
    for (int y = 0; y < withText.pixels.GetHeight(); ++y)
        for (int x = 0; x < withText.pixels.GetWidth(); ++x)
            if (pixel(withText.pixels, x, y) != pixel(without.pixels, x, y))
                rightmostText = std::max(rightmostText, x);
    EXPECT_GT(rightmostText, inRect.x + withText.tabWidth / 2) << "the caption fills the room it has";
    EXPECT_LT(rightmostText, textRoomEnd);
}

// The background is one flat colour over the whole row, its outline one
// pixel outside in the pen the device context holds.
TEST_F(OwnFlatTabArtTest, TheBackgroundIsFlat)
{
    wxBitmap bitmap(120, 40, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(untouched));
        dc.Clear();
        dc.SetPen(wxPen(wxColour(0, 128, 0)));
        Art->DrawBackground(dc, Window, wxRect(10, 5, 100, 30));
    }
    const wxImage image = bitmap.ConvertToImage();
    for (int y = 5; y < 35; ++y)
        for (int x = 10; x < 110; ++x)
            ASSERT_EQ(pixel(image, x, y), Art->baseColour()) << x << "," << y;
    EXPECT_EQ(pixel(image, 9, 20), wxColour(0, 128, 0));
    EXPECT_EQ(pixel(image, 60, 4), wxColour(0, 128, 0));
    EXPECT_EQ(pixel(image, 60, 3), untouched);
}

// A clone is a flat art of its own, in its first state.
TEST_F(OwnFlatTabArtTest, ACloneIsANewFlatArt)
{
    std::unique_ptr<wxAuiTabArt> clone(Art->Clone());
    ASSERT_TRUE(dynamic_cast<OwnFlatTabArt*>(clone.get()));
    EXPECT_NE(clone.get(), Art.get());
}

} // namespace ownflattabarttest
