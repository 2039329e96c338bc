#pragma once

#include <wx/propgrid/props.h>

// The property window's rows that open something: each is a text row with a
// button whose own dialog adapter hands the click to the PropertyWindow that
// holds the row (the window runs the dialog and applies its result as an edit
// of its own, so the adapters never report a changed value to the grid).

// A file-name or "Code" row.
class PropertyDialogRow : public wxLongStringProperty
{
public:
    PropertyDialogRow(const wxString& label = wxPG_LABEL, const wxString& name = wxPG_LABEL,
                      const wxString& value = wxEmptyString);
    wxPGEditorDialogAdapter* GetEditorDialog() const override;
};

// The "AdvancedSettings" row: an empty text whose button opens the advanced
// settings dialog over the selected element.
class KemAdvancedSettingsProperty : public PropertyDialogRow
{
    WX_PG_DECLARE_PROPERTY_CLASS(KemAdvancedSettingsProperty)
public:
    explicit KemAdvancedSettingsProperty(const wxString& label = wxEmptyString);
};

// A colour row: the colour as RRGGBB text beside a swatch of it; its button
// opens the window's colour chooser (a popup, or the modal colour dialog
// inside dialogs and panes).
class HTMLColorProperty : public wxLongStringProperty
{
    WX_PG_DECLARE_PROPERTY_CLASS(HTMLColorProperty)
public:
    HTMLColorProperty(const wxString& label = wxPG_LABEL, const wxString& name = wxPG_LABEL,
                      const wxString& value = wxEmptyString, bool modalColourDialog = false);

    wxSize OnMeasureImage(int item = -1) const override;
    void OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData& paintData) override;
    wxPGEditorDialogAdapter* GetEditorDialog() const override;

    bool opensModalDialog() const { return modalColourDialog; }

private:
    bool modalColourDialog;
};

// Whole and decimal number rows: the text typed into them reaches the window
// as typed, where the one reader of numbers in rows takes it or says why it
// cannot (the toolkit's own reading kept letters out without a word and
// wrapped numbers beyond 32 bits). Programmatic values stay numbers.
template <typename Base> class TypedNumberRow : public Base
{
public:
    using Base::Base;
    bool StringToValue(wxVariant& variant, const wxString& text, int = 0) const override
    {
        variant = text;
        return true;
    }
    bool ValidateValue(wxVariant&, wxPGValidationInfo&) const override { return true; }

protected:
    wxValidator* DoGetValidator() const override { return nullptr; }
};
using IntegerRow = TypedNumberRow<wxIntProperty>;
using FloatRow = TypedNumberRow<wxFloatProperty>;
