// The picture list on a shown frame: what a press selects (from where the
// items were last painted), how far the wheel scrolls, and when the scroll
// bar shows.

#include "ui/widgets/ImageListControl.h"

#include "ui/PageEditorTestSupport.h"
#include "support/wx/WxTestGui.h"
#include "ui/widgets/NonFocusingScrollbar.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/imaglist.h>

#include <memory>

namespace imagelistcontroltest
{
using kem::s32;

namespace
{
wxBitmap picture(int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 40, 120, 200);
    return wxBitmap(image);
}

// A frame whose client area the control fills, with items of 130 x 150 in
// one column, 185 apart.
class ImageList : public ::testing::Test
{
protected:
    // Leaves the list shown, painted once and with item 0 selected. The positions are set after
    // the items are added, since a position for an index that does not exist is ignored, and the
    // paint comes last because clicks are matched against the areas it records.
    void open(bool allowEmptySelection, int items, wxSize client = wxSize(300, 400))
    {
        ASSERT_TRUE(wxtest::ensureGui());
        frame = new wxFrame(nullptr, wxID_ANY, "list");
        list = new ImageListControl(frame, 130, 150, false, allowEmptySelection, false);
        list->setImageList(new wxImageList(130, 150, true));
        for (int i = 0; i < items; ++i)
            list->addItem(i, i == 1 ? u"a label far wider than its narrow picture" : u"item", 0,
                          i == 1 ? picture(40, 150) : picture(130, 150));
        frame->SetClientSize(client);
        frame->Show();
        // The tops of the cells are 5, 190 and 375 for three items.
        for (int i = 0; i < items; ++i)
            list->setItemPosition(i, 5, 5 + 185 * i);
        list->setSelection(0);
        repaint();
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        // Destroy defers the deletion of a top-level window, so the pending events are run before
        // the next test opens its own.
        wxTheApp->Yield(true);
    }
    // Waits for a paint that set the click areas anew.
    void repaint()
    {
        // Either of the first two items will do as the sign of a paint, because item 0 may be
        // scrolled out of view and then has an empty area. The list must hold at least two items,
        // as getItem answers null beyond the end.
        list->Refresh(false);
        const bool painted = editortest::settleUntil(
            [&]
            {
                list->Update();
                return !list->getItem(0)->frameRect.IsEmpty() || !list->getItem(1)->frameRect.IsEmpty();
            });
        ASSERT_TRUE(painted) << "the list was never painted";
    }
    // One notch is a rotation of 120; a negative one scrolls towards the end of the list.
    void wheel(int rotation)
    {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
        list->Update();
    }

    wxFrame* frame = nullptr;
    ImageListControl* list = nullptr;
};

// One setting of the list and the selection expected after a click beside the items; -1 stands for
// no selection.
struct SEmptyClickCase
{
    bool allowEmptySelection;
    s32 selectionAfter;
};

class ImageListEmptyClick : public ImageList, public ::testing::WithParamInterface<SEmptyClickCase>
{
};

TEST_P(ImageListEmptyClick, KeepsOrClearsTheSelection)
{
    open(GetParam().allowEmptySelection, 2);
    // The point lies level with item 0, whose picture ends at x = 135, so it hits nothing. As open
    // selected item 0, an answer of 0 means that the selection was kept.
    list->selectAt(wxPoint(250, 100));
    EXPECT_EQ(list->getSelection(), GetParam().selectionAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageListEmptyClick,
                         ::testing::Values(SEmptyClickCase{false, 0}, SEmptyClickCase{true, -1}));

TEST_F(ImageList, ThePartOfALabelBeyondANarrowPictureSelectsItsItem)
{
    open(false, 2);
    const ImageListControl::SItem& item = *list->getItem(1);
    // The narrow picture is centred in its cell: (130 - 40) / 2 = 45 to the right of the cell's
    // left edge at 5. Its top is 5 + 185 = 190.
    EXPECT_EQ(item.pictureRect, wxRect(5 + 45, 190, 40, 150));
    ASSERT_GT(item.frameRect.width, 130) << "the label is wider than the cell";
    // Centred on the cell, not on the picture.
    EXPECT_NEAR(item.frameRect.x + item.frameRect.width / 2.0, 70, 1);
    // GetBottom is the last row still inside the rectangle, so this is the lowest point that must
    // hit.
    list->selectAt(wxPoint(item.frameRect.x + 2, item.frameRect.GetBottom()));
    EXPECT_EQ(list->getSelection(), 1);
    // Right and bottom edges are outside.
    list->setSelection(0);
    list->selectAt(wxPoint(item.frameRect.GetRight() + 1, item.frameRect.GetBottom() + 1));
    EXPECT_EQ(list->getSelection(), 0);
}

TEST_F(ImageList, ScrollsHalfACellPerWheelNotchWithinTheRange)
{
    open(false, 3, wxSize(300, 400));
    // Content: 5 + 2 * 185 + 150 + 20 = 545 against a client 400 high.
    ASSERT_TRUE(list->getScrollBar()->IsShown());
    const s32 range = list->getScrollBar()->GetRange();
    EXPECT_EQ(range, 545);
    // Half of the cell height of 150 is 75.
    wheel(-120);
    EXPECT_EQ(list->getScrollOffset(), 75);
    // Three notches would add up to 225, which is past the last offset that still fills the client
    // area.
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(list->getScrollOffset(), range - list->getScrollBar()->GetPageSize()) << "stops at the end";
    wheel(120);
    // The way back starts from the clamped end, not from the 225 that the notches asked for.
    EXPECT_EQ(list->getScrollOffset(), range - list->getScrollBar()->GetPageSize() - 75);
}

TEST_F(ImageList, AClickSelectsTheItemDrawnThereNowNotOneScrolledAway)
{
    // With a client 300 high the offset can reach 545 - 300 = 245, so three notches give the full
    // 225. Item 0 then lies above the view and the top of item 1 is at 190 - 225 = -35.
    open(false, 3, wxSize(300, 300));
    const wxRect firstWasAt = list->getItem(0)->pictureRect;
    for (int i = 0; i < 3; ++i)
        wheel(-120);
    repaint();
    ASSERT_TRUE(editortest::settleUntil([&] { return list->getItem(0)->pictureRect.IsEmpty(); }))
        << "the first item is still drawn";
    // The point is (65, 15), inside item 0 before scrolling. Now it falls on the picture of item
    // 1, which spans 50 to 90 across and -35 to 115 down.
    list->selectAt(firstWasAt.GetTopLeft() + wxSize(60, 10));
    EXPECT_EQ(list->getSelection(), 1);
}

TEST_F(ImageList, TheScrollBarHidesWhenEverythingFitsAndTheOffsetReturnsToZero)
{
    open(false, 3, wxSize(300, 400));
    wheel(-120);
    ASSERT_EQ(list->getScrollOffset(), 75);
    // 600 is more than the content's 545, so nothing is left to scroll.
    frame->SetClientSize(300, 600);
    ASSERT_TRUE(editortest::settleUntil([&] { return list->GetClientSize().y >= 545; }));
    list->updateScrollbar();
    EXPECT_FALSE(list->getScrollBar()->IsShown());
    EXPECT_EQ(list->getScrollOffset(), 0);
}

TEST(ImageListIndexes, OutOfRangeAnswerNeutrally)
{
    ASSERT_TRUE(wxtest::ensureGui());
    // A top-level window is given up through Destroy, not delete, hence the deleter of its own.
    auto frame = std::unique_ptr<wxFrame, void (*)(wxFrame*)>(new wxFrame(nullptr, wxID_ANY, "list"),
                                                              [](wxFrame* f) { f->Destroy(); });
    auto* list = new ImageListControl(frame.get(), 130, 150, false, false, false);
    list->addItem(7, u"one", 0, picture(130, 150));
    // The first argument of addItem is the item's id, not its index: the one item has id 7 and
    // index 0. Positions for 3 and -1 are therefore out of range and must leave it at 0.
    list->setItemPosition(3, 10, 10);
    list->setItemPosition(-1, 10, 10);
    EXPECT_EQ(list->getItem(0)->x, 0);
    EXPECT_EQ(list->getItem(0)->id, 7);
    EXPECT_EQ(list->getItem(1), nullptr);
    list->setSelection(0);
    // An index out of range clears the selection instead of keeping the old one.
    list->setSelection(5);
    EXPECT_EQ(list->getSelection(), -1);
}
} // namespace

} // namespace imagelistcontroltest
