/*
 * Carries a click on a row's button to the PropertyWindow: GetEditorDialog supplies an adapter,
 * whose DoShowDialog looks up the window above the grid and passes it the row. Colour rows take
 * the same path and also paint a swatch from their own text.
 */
#include "ui/properties/PropertyWindowRows.h"

#include "render/wx/WxText.h"
#include "ui/colour/ColourText.h"
#include "ui/properties/PropertyWindow.h"

#include <wx/dc.h>
#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>

namespace
{
// The grid's window sits inside the PropertyWindow (a grid manager).
PropertyWindow* windowOf(wxPropertyGrid* grid)
{
    // Null for a missing grid and also for one whose parent is another kind of window; the button
    // then does nothing.
    return grid ? dynamic_cast<PropertyWindow*>(grid->GetParent()) : nullptr;
}

class RowDialogAdapter : public wxPGEditorDialogAdapter
{
public:
    bool DoShowDialog(wxPropertyGrid* grid, wxPGProperty* row) override
    {
        if (PropertyWindow* window = windowOf(grid))
            window->editRowInDialog(row);
        return false;
    }
};
} // namespace

PropertyDialogRow::PropertyDialogRow(const wxString& label, const wxString& name, const wxString& value)
    : wxLongStringProperty(label, name, value)
{
}

wxPGEditorDialogAdapter* PropertyDialogRow::GetEditorDialog() const
{
    // The grid takes ownership of the adapter and deletes it after use, so each call must return a
    // new one.
    return new RowDialogAdapter;
}

wxPG_IMPLEMENT_PROPERTY_CLASS(KemAdvancedSettingsProperty, PropertyDialogRow, TextCtrlAndButton)

    KemAdvancedSettingsProperty::KemAdvancedSettingsProperty(const wxString& label)
    : PropertyDialogRow(label, label, wxEmptyString)
{
}

wxPG_IMPLEMENT_PROPERTY_CLASS(HTMLColorProperty, wxLongStringProperty, TextCtrlAndButton)

    HTMLColorProperty::HTMLColorProperty(const wxString& label, const wxString& name, const wxString& value,
                                         bool modalColourDialog)
    : wxLongStringProperty(label, name, value), modalColourDialog(modalColourDialog)
{
}

wxSize HTMLColorProperty::OnMeasureImage(int) const
{
    return wxSize(20, 20);
}

void HTMLColorProperty::OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData&)
{
    // Text that does not parse gives a white swatch. The top byte is dropped: 0xFF3366CC paints
    // red 0x33, green 0x66, blue 0xCC.
    const kem::u32 argb = parseColourText(kem::render::fromWx(GetValueAsString())).value_or(0xFFFFFFFFu);
    dc.SetBrush(wxBrush(wxColour((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF)));
    dc.DrawRectangle(rect);
}

wxPGEditorDialogAdapter* HTMLColorProperty::GetEditorDialog() const
{
    return new RowDialogAdapter;
}
