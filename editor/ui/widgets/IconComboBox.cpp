/*
 * Keeps a vector of pictures parallel to the combo's strings and draws both together. Adding,
 * inserting and deleting change the two side by side, so index n means the same item in each.
 * OnAddBitmap lets a picture in by the common size, recomputeIndent derives the space before the
 * text from that size, and the measuring and drawing overrides use the result.
 */
#include "ui/widgets/IconComboBox.h"

#include <wx/dc.h>
#include <wx/settings.h>

wxIMPLEMENT_DYNAMIC_CLASS(IconComboBox, wxOwnerDrawnComboBox);

wxBEGIN_EVENT_TABLE(IconComboBox, wxOwnerDrawnComboBox)
    EVT_SIZE(IconComboBox::onSize)
wxEND_EVENT_TABLE()

IconComboBox::IconComboBox()
{
    resetCachedMetrics();
}

IconComboBox::IconComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                           const wxSize& size, int count, const wxString choices[], long style,
                           const wxValidator& validator, const wxString& name)
{
    resetCachedMetrics();
    Create(parent, id, value, position, size, count, choices, style, validator, name);
}

IconComboBox::~IconComboBox() = default;

// For a control made with the default constructor this is the second step. The font height can be
// measured once the window exists, and each initial choice gets an empty picture so that the
// vector starts as long as the list.
bool IconComboBox::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                          const wxSize& size, int count, const wxString choices[], long style,
                          const wxValidator& validator, const wxString& name)
{
    if (!wxOwnerDrawnComboBox::Create(parent, id, value, position, size, count, choices, style, validator, name))
        return false;
    fontHeight = GetCharHeight();
    for (int i = 0; i < count; ++i)
        bitmaps.push_back(std::make_unique<wxBitmap>());
    return true;
}

void IconComboBox::resetCachedMetrics()
{
    imageAreaWidth = 0;
    fontHeight = 0;
    inResize = false;
}

wxBitmap IconComboBox::GetItemBitmap(unsigned int n) const
{
    return n < bitmaps.size() ? *bitmaps[n] : wxNullBitmap;
}

// An invalid bitmap is accepted and blanks the item's picture; its text stays indented like the
// others.
void IconComboBox::SetItemBitmap(unsigned int n, const wxBitmap& bitmap)
{
    if (n >= bitmaps.size() || !OnAddBitmap(bitmap))
        return;
    *bitmaps[n] = bitmap;
    // The closed control shows the selected item, so a new picture for it has to be repainted.
    if (static_cast<int>(n) == GetSelection())
        Refresh();
}

// Not a mere test: the first valid picture also sets the common size and may make the control
// taller. Callers therefore check the index before calling it and store the picture only on true.
bool IconComboBox::OnAddBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return true;
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    if (usedImageSize.x <= 0)
    {
        usedImageSize = wxSize(width, height);
        // The best size cached before the picture arrived would otherwise be answered again.
        InvalidateBestSize();
        const wxSize best = GetBestSize();
        const wxSize current = GetSize();
        // Growing the control leads to a size event, and onSize then recomputes the indent; when
        // the height suffices, the indent is recomputed directly.
        if (best.y > current.y)
            SetSize(current.x, best.y);
        else
            recomputeIndent();
        return true;
    }
    // A picture of another size would be drawn over the text or leave a gap.
    return width == usedImageSize.x && height == usedImageSize.y;
}

// A picture 16 wide gives an image area of 24 and a custom paint width of 21. OnDrawItem then puts
// the picture at x + 4 and the text at x + 25.
void IconComboBox::recomputeIndent()
{
    if (usedImageSize.x > 0)
    {
        imageAreaWidth = usedImageSize.x + 8;
        SetCustomPaintWidth(usedImageSize.x + 5);
    }
    else
    {
        imageAreaWidth = 0;
        SetCustomPaintWidth(0);
    }
}

int IconComboBox::Append(const wxString& text, const wxBitmap& bitmap)
{
    const size_t n = bitmaps.size();
    if (!OnAddBitmap(bitmap))
        return -1;
    // The picture goes in before the text, so the vector already covers the new item while the
    // base class adds it.
    bitmaps.insert(bitmaps.begin() + static_cast<std::ptrdiff_t>(n), std::make_unique<wxBitmap>(bitmap));
    const int index = wxOwnerDrawnComboBox::Append(text);
    // A sorted list may place the text elsewhere than at the end, and the picture must follow.
    // With n = 3 and index = 1, the picture leaves slot 3 and enters slot 1, moving the old 1 and
    // 2 up by one.
    if (HasFlag(wxCB_SORT) && index >= 0 && static_cast<size_t>(index) != n)
    {
        auto moved = std::move(bitmaps[n]);
        bitmaps.erase(bitmaps.begin() + static_cast<std::ptrdiff_t>(n));
        bitmaps.insert(bitmaps.begin() + index, std::move(moved));
    }
    return index;
}

int IconComboBox::DoInsertWithImage(const wxString& text, const wxBitmap& bitmap, unsigned int pos)
{
    // The position is tested first, so that a refused insertion cannot fix the common picture
    // size. A position equal to the count is valid and adds at the end.
    if (!IsValidInsert(pos) || !OnAddBitmap(bitmap))
        return -1;
    bitmaps.insert(bitmaps.begin() + pos, std::make_unique<wxBitmap>(bitmap));
    return wxOwnerDrawnComboBox::Insert(text, pos);
}

// The common picture size survives the deletion, even of the last item; DoClear is what resets it.
void IconComboBox::Delete(unsigned int n)
{
    if (n >= bitmaps.size() || n >= GetCount())
        return;
    wxOwnerDrawnComboBox::Delete(n);
    bitmaps.erase(bitmaps.begin() + n);
}

void IconComboBox::DoClear()
{
    wxOwnerDrawnComboBox::DoClear();
    bitmaps.clear();
    // With the size forgotten, the next valid picture may set a different one.
    usedImageSize = wxSize(0, 0);
    imageAreaWidth = 0;
    SetCustomPaintWidth(0);
}

bool IconComboBox::SetFont(const wxFont& font)
{
    const bool changed = wxOwnerDrawnComboBox::SetFont(font);
    // OnMeasureItem works from this stored height, so it has to be taken again with each new font.
    fontHeight = GetCharHeight();
    return changed;
}

void IconComboBox::OnButtonClick()
{
    if (IsEnabled())
        wxOwnerDrawnComboBox::OnButtonClick();
}

wxSize IconComboBox::DoGetBestSize() const
{
    const wxSize best = wxOwnerDrawnComboBox::DoGetBestSize();
    CacheBestSize(best);
    return best;
}

void IconComboBox::onSize(wxSizeEvent& event)
{
    // Setting the paint width can lay the control out again; the flag keeps a size event raised by
    // that from entering here a second time.
    if (!inResize)
    {
        inResize = true;
        recomputeIndent();
        inResize = false;
    }
    // Skipped so that the base class can also place its button and text for the new size.
    event.Skip();
}

wxCoord IconComboBox::OnMeasureItem(size_t) const
{
    // A picture 16 high asks for 18, one pixel free above and below; a font 20 high wins over it
    // with 20.
    return std::max(fontHeight, usedImageSize.y + 2);
}

wxCoord IconComboBox::OnMeasureItemWidth(size_t item) const
{
    int width = 0;
    int height = 0;
    GetTextExtent(GetString(static_cast<unsigned int>(item)), &width, &height);
    return width + imageAreaWidth;
}

// Paints the highlight behind the text alone and sets the text colour that OnDrawItem then draws
// with. For a picture 16 wide the bar starts at x + 23 and the text at x + 25; the width of text
// plus 4 leaves two pixels on either side.
void IconComboBox::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (GetCustomPaintWidth() != 0 && (flags & wxODCB_PAINTING_SELECTED) && item >= 0)
    {
        int textWidth = 0;
        int textHeight = 0;
        GetTextExtent(GetString(static_cast<unsigned int>(item)), &textWidth, &textHeight);
        const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
        dc.SetPen(wxPen(highlight, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(highlight, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(rect.x + GetCustomPaintWidth() + 2, rect.y + 1, textWidth + 4, rect.height - 2);
        return;
    }
    wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
}

void IconComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (imageAreaWidth == 0 || item < 0)
    {
        wxOwnerDrawnComboBox::OnDrawItem(dc, rect, item, flags);
        return;
    }
    // In an editable combo the closed control's text belongs to its text field, so drawing it here
    // as well would double it.
    const bool drawText = !(flags & wxODCB_PAINTING_CONTROL) || HasFlag(wxCB_READONLY);
    const auto n = static_cast<size_t>(item);
    if (n < bitmaps.size() && bitmaps[n]->IsOk())
    {
        const wxBitmap& bitmap = *bitmaps[n];
        dc.DrawBitmap(bitmap, rect.x + 4 + (usedImageSize.x - bitmap.GetWidth()) / 2,
                      rect.y + (rect.height - bitmap.GetHeight()) / 2, true);
    }
    if (drawText)
        dc.DrawText(GetString(static_cast<unsigned int>(item)), rect.x + imageAreaWidth + 1,
                    rect.y + (rect.height - dc.GetCharHeight()) / 2);
}
