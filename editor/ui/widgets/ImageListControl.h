#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/panel.h>

#include <memory>
#include <vector>

class NonFocusingScrollbar;
class wxImageList;

// A panel of pictures, each with its label centred under it, at positions
// its owner assigns; the user selects one with the mouse, and the content
// scrolls with a bar along one edge. It sends no events: the owner asks for
// the selection when it needs it. Invalid indexes answer neutrally (no
// change, -1).
class ImageListControl : public wxPanel
{
public:
    struct SItem
    {
        kem::core::stringw label;
        // The cell's top-left corner in content pixels, unscrolled.
        kem::s32 x = 0;
        kem::s32 y = 0;
        kem::s32 imageIndex = 0;
        // The owner's number for the item, not interpreted here.
        kem::s32 id = 0;
        // Click area and picture as last painted, in client coordinates;
        // empty until painted.
        wxRect frameRect;
        wxRect pictureRect;
        bool selected = false;
        wxBitmap bitmap;
    };

    // horizontal: the content scrolls across, the bar lies along the bottom;
    // else it scrolls down with the bar on the right. allowEmptySelection: a
    // click on empty space clears the selection. buttonFaceStyle: the
    // button-face colour set rather than the window's.
    ImageListControl(wxWindow* parent, kem::s32 itemWidth, kem::s32 itemHeight, bool horizontal,
                     bool allowEmptySelection, bool buttonFaceStyle);
    ~ImageListControl() override;

    // The panel itself takes the keyboard, never its scroll bar.
    void SetFocus() override;

    // At (0, 0), not selected. Without a picture, the image list's picture at
    // imageIndex (set the image list first). Neither repaints nor scrolls.
    void addItem(kem::s32 id, const kem::core::stringw& label, kem::s32 imageIndex, const wxBitmap& picture);
    // Takes ownership of list (null allowed), deleting the one held so far.
    // Nothing is painted while there is none.
    void setImageList(wxImageList* list);
    wxImageList* getImageList() const { return ImageList.get(); }
    void setItemPosition(kem::s32 index, kem::s32 x, kem::s32 y);
    // The first selected item, or -1.
    kem::s32 getSelection() const;
    // Exactly that item selected; none for an index that names no item.
    void setSelection(kem::s32 index);

    kem::s32 getItemCount() const { return static_cast<kem::s32>(Items.size()); }
    // Null for an invalid index.
    const SItem* getItem(kem::s32 index) const;
    // The scroll offset in content pixels.
    kem::s32 getScrollOffset() const;
    NonFocusingScrollbar* getScrollBar() const { return ScrollBar; }

    // The selection after a press at a client point: the first item whose
    // last painted frame or picture holds it; the selection unchanged on
    // empty space unless empty selection is allowed.
    void selectAt(const wxPoint& point);
    // Fits the scroll bar to the content and the client size.
    void updateScrollbar();

private:
    void onMouseDown(wxMouseEvent& event);
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onScroll(wxScrollEvent& event);
    void onMouseWheel(wxMouseEvent& event);

    kem::s32 ItemWidth;
    kem::s32 ItemHeight;
    std::unique_ptr<wxImageList> ImageList;
    std::vector<SItem> Items;
    bool Horizontal;
    bool AllowEmptySelection;
    bool ButtonFaceStyle;
    NonFocusingScrollbar* ScrollBar = nullptr;

    wxDECLARE_EVENT_TABLE();
};
