/*
 * Paints a scrolling set of labelled pictures and lets the mouse select among them. The owner adds
 * items and gives them positions in content pixels; updateScrollbar derives the bar's range from
 * those, and onPaint subtracts the bar's thumb position to get client coordinates. Painting also
 * records the rectangles that selectAt tests, so hit testing follows what was last drawn. The
 * scroll bar itself holds the offset; there is no second copy to keep in step.
 */
#include "ui/widgets/ImageListControl.h"

#include "render/wx/WxText.h"
#include "ui/widgets/NonFocusingScrollbar.h"

#include <wx/dcbuffer.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

using kem::s32;

// clang-format off
wxBEGIN_EVENT_TABLE(ImageListControl, wxPanel)
    EVT_LEFT_DOWN(ImageListControl::onMouseDown)
    EVT_RIGHT_DOWN(ImageListControl::onMouseDown)
    EVT_PAINT(ImageListControl::onPaint)
    EVT_SIZE(ImageListControl::onSize)
    EVT_MOUSEWHEEL(ImageListControl::onMouseWheel)
    EVT_COMMAND_SCROLL(wxID_ANY, ImageListControl::onScroll)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// Room under the lowest cell, so its label is never cut by the edge.
constexpr s32 bottomMargin = 20;
// Pixels between the lower edge of a picture and its label.
constexpr s32 labelGap = 5;
} // namespace

ImageListControl::ImageListControl(wxWindow* parent, s32 itemWidth, s32 itemHeight, bool horizontal,
                                   bool allowEmptySelection, bool buttonFaceStyle)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_STATIC | wxTAB_TRAVERSAL),
      ItemWidth(itemWidth), ItemHeight(itemHeight), Horizontal(horizontal), AllowEmptySelection(allowEmptySelection),
      ButtonFaceStyle(buttonFaceStyle)
{
    // The buffered paint covers every pixel; erasing first would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    ScrollBar = new NonFocusingScrollbar(this, horizontal ? wxSB_HORIZONTAL : wxSB_VERTICAL);
    auto* sizer = new wxBoxSizer(horizontal ? wxVERTICAL : wxHORIZONTAL);
    // The spacer takes the free room and so pushes the bar to the bottom or right edge. The
    // pictures are painted by the panel itself and take no part in the sizer.
    sizer->AddStretchSpacer(1);
    sizer->Add(ScrollBar, 0, wxEXPAND);
    SetSizer(sizer);
    ScrollBar->Hide();
    // The toolkit made the panel unfocusable once it had a child that takes
    // the focus; the bar hands it on, so the panel is what keeps it.
    SetCanFocus(true);
}

void ImageListControl::SetFocus()
{
    // Past the panel's own rule, which would pass the focus to the bar.
    wxWindow::SetFocus();
}

// Defined here, where wxImageList is a complete type; the unique_ptr in the header sees just a
// forward declaration and could not delete the list there.
ImageListControl::~ImageListControl() = default;

void ImageListControl::addItem(s32 id, const kem::core::stringw& label, s32 imageIndex, const wxBitmap& picture)
{
    SItem item;
    item.label = label;
    item.imageIndex = imageIndex;
    item.id = id;
    // A valid picture passed in wins over the image list. Either way the item keeps its own
    // bitmap, so replacing the image list later does not change items already added. An index
    // outside the list leaves the item without a picture.
    if (picture.IsOk())
        item.bitmap = picture;
    else if (ImageList && imageIndex >= 0 && imageIndex < ImageList->GetImageCount())
        item.bitmap = ImageList->GetBitmap(imageIndex);
    Items.push_back(item);
}

void ImageListControl::setImageList(wxImageList* list)
{
    ImageList.reset(list);
}

void ImageListControl::setItemPosition(s32 index, s32 x, s32 y)
{
    if (index < 0 || index >= getItemCount())
        return;
    SItem& item = Items[static_cast<size_t>(index)];
    // An unchanged position costs neither a repaint nor the walk over the items that
    // updateScrollbar makes.
    if (item.x == x && item.y == y)
        return;
    item.x = x;
    item.y = y;
    updateScrollbar();
    Refresh(true);
}

s32 ImageListControl::getSelection() const
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].selected)
            return static_cast<s32>(i);
    return -1;
}

void ImageListControl::setSelection(s32 index)
{
    // Every flag is rewritten, which keeps at most one item selected; -1 equals no index and so
    // clears them all.
    for (size_t i = 0; i < Items.size(); ++i)
        Items[i].selected = static_cast<s32>(i) == index;
    Refresh(false);
}

const ImageListControl::SItem* ImageListControl::getItem(s32 index) const
{
    if (index < 0 || index >= getItemCount())
        return nullptr;
    return &Items[static_cast<size_t>(index)];
}

s32 ImageListControl::getScrollOffset() const
{
    return ScrollBar->GetThumbPosition();
}

// The point needs no scroll correction, because the rectangles were stored in client coordinates.
// Where items overlap, the one added first wins.
void ImageListControl::selectAt(const wxPoint& point)
{
    const s32 current = getSelection();
    s32 hit = -1;
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].frameRect.Contains(point) || Items[i].pictureRect.Contains(point))
        {
            hit = static_cast<s32>(i);
            break;
        }
    // Pressing the selected item again changes nothing and saves the repaint.
    if (hit == current || (hit == -1 && !AllowEmptySelection))
        return;
    setSelection(hit);
}

// Worked example, vertical: cells 100 high at y 0 and 100 give 200, plus the bottom margin 220. A
// client height of 150 leaves an overflow of 70, so the bar gets range 220 and page 150 and its
// thumb runs from 0 to 70.
void ImageListControl::updateScrollbar()
{
    s32 contentRight = 0;
    s32 contentBottom = 0;
    for (const SItem& item : Items)
    {
        contentRight = std::max(contentRight, item.x + ItemWidth);
        contentBottom = std::max(contentBottom, item.y + ItemHeight);
    }
    contentBottom += bottomMargin;
    const wxSize client = GetClientSize();
    const s32 extent = Horizontal ? contentRight : contentBottom;
    const s32 page = Horizontal ? client.x : client.y;
    const s32 overflow = std::max(0, extent - page);
    ScrollBar->Show(overflow > 0);
    // Once everything fits, the thumb returns to 0; the hidden bar would otherwise keep an offset
    // that the user has no means to scroll back.
    ScrollBar->SetScrollbar(overflow > 0 ? ScrollBar->GetThumbPosition() : 0, page, extent, page, true);
    // Follows Show, since the sizer gives no room to a hidden bar.
    Layout();
    ScrollBar->Update();
}

void ImageListControl::onMouseDown(wxMouseEvent& event)
{
    selectAt(event.GetPosition());
    // The panel takes the focus as any clicked control would, so that Return
    // goes on to the dialog's default button, not to the one focused before.
    SetFocus();
    event.Skip();
}

void ImageListControl::onPaint(wxPaintEvent&)
{
    // Draws into a buffer that reaches the screen when dc is destroyed, so the background fill
    // below is not seen as flicker.
    wxAutoBufferedPaintDC dc(this);
    const wxColour background =
        wxSystemSettings::GetColour(ButtonFaceStyle ? wxSYS_COLOUR_BTNFACE : wxSYS_COLOUR_WINDOW);
    const wxColour frame = wxSystemSettings::GetColour(ButtonFaceStyle ? wxSYS_COLOUR_BTNSHADOW : wxSYS_COLOUR_BTNFACE);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour selection = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour selectedText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);

    const wxSize client = GetClientSize();
    const wxBrush backgroundBrush(background);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(backgroundBrush);
    dc.DrawRectangle(0, 0, client.x, client.y);

    const s32 offset = getScrollOffset();
    const s32 offsetX = Horizontal ? offset : 0;
    const s32 offsetY = Horizontal ? 0 : offset;

    dc.SetFont(GetFont());
    // A solid mode fills the area behind the label with the text background, which is how a
    // selected label gets its highlight.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextBackground(background);
    dc.SetTextForeground(text);

    if (ImageList)
        for (SItem& item : Items)
        {
            // Cleared before the visibility test, so that an item scrolled out of view cannot be
            // hit at the place where it was last painted.
            item.frameRect = wxRect();
            // Tests the vertical position alone; in a horizontal control offsetY is 0, and items
            // beyond the left or right edge are still drawn and get their rectangles.
            const bool shown = item.y - offsetY + ItemHeight >= 0 && item.y - offsetY <= client.y;
            if (!shown)
            {
                item.pictureRect = wxRect();
                continue;
            }
            const s32 pictureWidth = item.bitmap.IsOk() ? item.bitmap.GetWidth() : 0;
            const s32 pictureHeight = item.bitmap.IsOk() ? item.bitmap.GetHeight() : 0;
            // Centres the picture in its cell: a cell 120 wide at x 10 with a picture 80 wide,
            // unscrolled, gives 20 + 10 = 30.
            const s32 px = (ItemWidth - pictureWidth) / 2 + item.x - offsetX;
            const s32 py = item.y - offsetY;
            if (item.bitmap.IsOk())
                dc.DrawBitmap(item.bitmap, px, py, true);
            item.frameRect = wxRect(px, py, pictureWidth, pictureHeight);
            item.pictureRect = item.frameRect;

            // With a transparent brush the rectangle is an outline and leaves the picture visible.
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            if (item.selected)
                dc.SetPen(wxPen(selection, 2));
            else
                dc.SetPen(wxPen(frame, 1));
            dc.DrawRectangle(item.frameRect);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(backgroundBrush);

            dc.SetTextBackground(item.selected ? selection : background);
            dc.SetTextForeground(item.selected ? selectedText : text);
            const wxString label = kem::render::toWx(item.label);
            const wxSize measured = dc.GetMultiLineTextExtent(label);
            const s32 tx = (ItemWidth - measured.x) / 2 + item.x - offsetX;
            const s32 ty = py + pictureHeight + labelGap;
            dc.DrawText(label, tx, ty);
            // The click area grows to the box around picture and label, including the gap between
            // them. This comes after the outline, which is meant to frame the picture alone.
            item.frameRect.Union(wxRect(tx, ty, measured.x, measured.y));
        }

    // The null pen and brush give dc its original ones back, so the local backgroundBrush is no
    // longer selected when it is destroyed ahead of dc.
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

void ImageListControl::onSize(wxSizeEvent& event)
{
    updateScrollbar();
    event.Skip();
}

void ImageListControl::onScroll(wxScrollEvent&)
{
    // The offset is read from the bar during painting, so a repaint is all that a scroll needs.
    Refresh(false);
}

void ImageListControl::onMouseWheel(wxMouseEvent& event)
{
    // One wheel event moves by half a cell: with cells 100 high, turning up from 30 wants -20 and
    // is held at 0. While all content fits, last is 0 and the wheel has no effect.
    const s32 step = (Horizontal ? ItemWidth : ItemHeight) / 2;
    const s32 current = ScrollBar->GetThumbPosition();
    const s32 wanted = event.GetWheelRotation() >= 1 ? current - step : current + step;
    // The thumb's last position is range minus page: beyond it the toolkit
    // would clamp anyway, but the offset painted must be the one shown.
    const s32 last = std::max(0, ScrollBar->GetRange() - ScrollBar->GetPageSize());
    ScrollBar->SetThumbPosition(std::clamp(wanted, 0, last));
    // Moving the thumb from code does not pass through onScroll, so the repaint is requested here.
    Refresh(false);
}
