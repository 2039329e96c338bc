#pragma once

#include "ui/widgets/IconComboBox.h"

#include "core/text/kemString.h"

class InstalledFaceNames;

// The font-family field: each item is a CSS family list, shown in the list
// in a face chosen from its families among the installed ones, with an
// optional line under one item that ends a group.
class FontIconComboBox : public IconComboBox
{
public:
    FontIconComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                     const wxSize& size, int count, const wxString choices[], long style,
                     const wxValidator& validator = wxDefaultValidator, const wxString& name = "comboBox");

    // A line is drawn under this item; -1 draws none.
    void setSeparatorIndex(int index) { separatorIndex = index; }
    int getSeparatorIndex() const { return separatorIndex; }
    // Upper bound of an item's measured width in pixels; -1 for none.
    void setMaxItemWidth(int width) { maxItemWidth = width; }
    // False: each item is shown in its first family, unchecked.
    void setCheckInstalledFaces(bool check) { checkInstalledFaces = check; }
    // The faces looked among (the system's unless set; not owned).
    void setInstalledFaces(const InstalledFaceNames* faces) { installedFaces = faces; }

    // The face an item's family list is shown in.
    kem::core::stringw faceNameForFamilies(const kem::core::stringw& familyList) const;
    // That face at 10 points, normal style and weight.
    wxFont fontForFamilies(const kem::core::stringw& familyList) const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;

private:
    int separatorIndex = -1;
    int maxItemWidth = -1;
    bool checkInstalledFaces = true;
    const InstalledFaceNames* installedFaces = nullptr;
};
