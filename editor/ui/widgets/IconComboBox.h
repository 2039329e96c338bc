#pragma once

#include <wx/bitmap.h>
#include <wx/odcombo.h>

#include <memory>
#include <vector>

// A combo box whose items show a small picture before their text, all
// pictures of one size (the first valid picture fixes it), the selection
// highlighted behind the text only. Items are added, inserted and deleted
// through the operations below only, so that every item keeps its picture.
class IconComboBox : public wxOwnerDrawnComboBox
{
public:
    IconComboBox();
    IconComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                 const wxSize& size, int count, const wxString choices[], long style,
                 const wxValidator& validator = wxDefaultValidator, const wxString& name = "comboBox");
    ~IconComboBox() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position, const wxSize& size,
                int count, const wxString choices[], long style, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = "comboBox");

    // A copy of item n's picture; the null bitmap for an invalid n.
    wxBitmap GetItemBitmap(unsigned int n) const;
    // Stores the picture for item n; nothing for an invalid n or a picture
    // of another size than the others.
    void SetItemBitmap(unsigned int n, const wxBitmap& bitmap);
    // (0, 0) until a valid picture was added.
    wxSize GetBitmapSize() const { return usedImageSize; }

    // Each answers the new item's index, or -1 when the picture has the
    // wrong size (nothing is added then).
    int Append(const wxString& text, const wxBitmap& bitmap);
    int Append(const wxString& text) { return Append(text, wxNullBitmap); }
    int DoInsertWithImage(const wxString& text, const wxBitmap& bitmap, unsigned int pos);
    int Insert(const wxString& text, unsigned int pos) { return DoInsertWithImage(text, wxNullBitmap, pos); }
    // Nothing for an invalid n.
    void Delete(unsigned int n);

    bool SetFont(const wxFont& font) override;
    // The drop button opens the list only while the control is enabled.
    void OnButtonClick() override;

    // Width of the area before an item's text (picture width + 8, or 0).
    int getImageAreaWidth() const { return imageAreaWidth; }

protected:
    // The common-size rule: an invalid picture is always taken; the first
    // valid one fixes the size; one of another size is refused.
    bool OnAddBitmap(const wxBitmap& bitmap);

    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxSize DoGetBestSize() const override;
    void DoClear() override;

    int fontHeight = 0;

private:
    void resetCachedMetrics();
    void recomputeIndent();
    void onSize(wxSizeEvent& event);

    std::vector<std::unique_ptr<wxBitmap>> bitmaps;
    wxSize usedImageSize{0, 0};
    int imageAreaWidth = 0;
    bool inResize = false;

    wxDECLARE_DYNAMIC_CLASS(IconComboBox);
    wxDECLARE_EVENT_TABLE();
};
