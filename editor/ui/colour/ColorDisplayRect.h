#pragma once

#include "core/kemGeometry.h"
#include "core/kemTypes.h"

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <memory>

class FloatColorSelectionPane;

// One drawn part of the colour pane: a swatch, the saturation-lightness
// square, the hue strip or the current-colour area. Presses and drags in it
// change the pane's colour through its owner.
class ColorDisplayRect : public wxPanel
{
public:
    enum EKind
    {
        ESquare = 0,
        EHueStrip = 1,
        ECurrentColor = 4,
        ESwatch = 5,
    };

    // The position does not matter: the pane lays its parts out with sizers.
    ColorDisplayRect(FloatColorSelectionPane* ownerPane, wxWindowID id, EKind kind, const wxPoint& position,
                     const wxSize& size);

    // Stores the colour and redraws (without erasing); nothing when all four
    // components are equal to the stored ones.
    void setColor(const kem::core::colorf& newColor);
    const kem::core::colorf& getColor() const { return color; }

    // The square's colour at the fraction (fx, fy) of its width and height,
    // each clamped to 0..1: saturation across, lightness down, opaque.
    wxColour colorAt(kem::f32 fx, kem::f32 fy) const;
    // A square's marker moves to where the colour lies; no redraw. Other
    // kinds ignore it.
    void placeMarker(const kem::core::colorf& markedColor);
    // The square's picture follows its hue (rebuilt only when the hue moved);
    // the hue strip's is built once. Other kinds have none.
    void rebuildBitmap();

    // A square's shown hue, or the hue strip's marker from 0 (top) to 1.
    kem::f32 getHue() const { return hue; }
    void setHue(kem::f32 newHue) { hue = newHue; }
    // The square's marker in client pixels; (-1, -1) before it is placed.
    wxPoint getMarker() const { return wxPoint(markerX, markerY); }
    EKind getKind() const { return kind; }
    bool isHovered() const { return hover; }

private:
    void drawMarker(wxDC& dc) const;
    void drawHueMarker(wxDC& dc) const;
    void drawColorArea(wxDC& dc) const;
    void pick(wxPoint position);
    void pickHue(kem::f32 newHue);

    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);

    FloatColorSelectionPane* owner;
    EKind kind;
    kem::core::colorf color{0, 0, 0, 1};
    std::unique_ptr<wxBitmap> bitmap;
    kem::f32 bitmapHue = 0.5f;
    int markerX = -1;
    int markerY = -1;
    bool hover = false;
    bool capturing = false;
    kem::f32 hue = 0;

    wxDECLARE_EVENT_TABLE();
};
