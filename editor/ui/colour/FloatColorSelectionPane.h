#pragma once

#include "core/kemGeometry.h"

#include <wx/panel.h>

class ColorDisplayRect;
class IColorTransientWindowChangeReceiver;
class wxTextCtrl;

// The style word of the pane; every opener passes colorPaneStyle.
inline constexpr int colorStyleWholeNumbers = 0x01;
inline constexpr int colorStyleHexField = 0x02;
inline constexpr int colorStyleSwatches = 0x10;
inline constexpr int colorPaneStyle = colorStyleWholeNumbers | colorStyleHexField | colorStyleSwatches;

// The program's colour chooser: 48 swatches, a saturation-lightness square
// for the current hue, a hue strip, decimal fields for red, green and blue
// (0 to 255), a hexadecimal field "HTML:" (RRGGBB, or AARRGGBB) and the
// current colour. Every change the user makes is reported at once to the
// receiver. Alpha has no control: swatches, square and strip give 1.0, the
// decimal fields keep it, the hex field reads it (six digits give 0).
// The fields always hold whole numbers; colorStyleWholeNumbers is accepted
// for what callers pass.
class FloatColorSelectionPane : public wxPanel
{
public:
    static constexpr wxWindowID squareId = 6999;
    static constexpr wxWindowID hueStripId = 7000;
    static constexpr wxWindowID currentColorId = 7003;
    static constexpr wxWindowID redFieldId = 7004;
    static constexpr wxWindowID greenFieldId = 7005;
    static constexpr wxWindowID blueFieldId = 7006;
    static constexpr wxWindowID hexFieldId = 7007;

    // Builds the pane showing color; reports nothing. receiver may be null
    // and is not owned.
    FloatColorSelectionPane(wxWindow* parent, const kem::core::colorf& color, int style,
                            IColorTransientWindowChangeReceiver* receiver);

    // The colour as the user left it.
    const kem::core::colorf& getColorf() const { return color; }

    // The ways the colour changes, each ending with the report to the
    // receiver. A swatch and a field recompute the hue from red, green and
    // blue; the square and the strip keep the hue they show, so that a hue
    // survives a walk through the greys.
    void setColorFromSwatch(ColorDisplayRect* source, const kem::core::colorf& newColor);
    void setColorFromArea(ColorDisplayRect* source, const kem::core::colorf& newColor);
    void setColorFromField(wxTextCtrl* sourceField, const kem::core::colorf& newColor);
    // Writes the fields from the colour, leaving out exceptField (may be
    // null) so that the text being typed stays as typed.
    void updateFields(const kem::core::colorf& newColor, wxTextCtrl* exceptField);
    // Moves the strip, the square and its marker to the colour's hue,
    // saturation and lightness, and shows the colour.
    void updateHueViews(const kem::core::colorf& newColor);

    ColorDisplayRect* getSquare() const { return square; }
    ColorDisplayRect* getHueStrip() const { return hueStrip; }
    ColorDisplayRect* getCurrentColorArea() const { return currentColor; }
    // Null when the style has no hex field.
    wxTextCtrl* getHexField() const { return hexField; }
    wxTextCtrl* getRedField() const { return redField; }
    wxTextCtrl* getGreenField() const { return greenField; }
    wxTextCtrl* getBlueField() const { return blueField; }

private:
    void report(const kem::core::colorf& previous);
    void onComponentFieldChanged(wxCommandEvent& event);
    void onHexFieldChanged(wxCommandEvent& event);

    ColorDisplayRect* square = nullptr;
    ColorDisplayRect* hueStrip = nullptr;
    ColorDisplayRect* currentColor = nullptr;
    wxTextCtrl* redField = nullptr;
    wxTextCtrl* greenField = nullptr;
    wxTextCtrl* blueField = nullptr;
    wxTextCtrl* hexField = nullptr;
    kem::core::colorf color{0, 0, 0, 1};
    int style;
    IColorTransientWindowChangeReceiver* receiver;

    wxDECLARE_EVENT_TABLE();
};
