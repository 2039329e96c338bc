#pragma once

class wxDC;
class wxRect;

namespace kem::render
{
// Check boxes and radio buttons as the browser draws those of the published
// page: the largest square that fits the box, centred, drawn to its edges
// (the toolkit's theme draws its own smaller size), white with a grey
// border, or in the browser's accent colour when checked. The widths and
// radii grow with scale, the pixels per CSS pixel.
class BrowserToggleControls
{
public:
    static void drawCheckBox(wxDC& dc, const wxRect& box, bool checked, double scale);
    static void drawRadioButton(wxDC& dc, const wxRect& box, bool checked, double scale);

private:
    static void draw(wxDC& dc, const wxRect& box, bool radio, bool checked, double scale);
};
} // namespace kem::render
