#pragma once

#include "core/kemGeometry.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

// The pixels the canvas drew, kept from one paint to the next with the part
// that is out of date, so that a scroll moves them instead of drawing the
// whole page again: GTK 3 repaints a whole window after every scroll, also
// through wxWindow::ScrollWindow. Window pixels throughout.
class CanvasPixelCache
{
public:
    // Brings the pixels to a client area of size showing the page from
    // scroll (in window pixels): at a new size all of them are out of date;
    // after a scroll those still on screen move along and the strips that
    // came into view are out of date.
    void follow(const wxSize& size, const kem::core::position2di& scroll);
    // Marks area (everything with null) out of date.
    void invalidate(const wxRect* area = nullptr);
    // What is out of date, as one rectangle; empty when nothing is.
    const wxRect& getStaleArea() const { return stale; }
    // The stale area has been drawn into the pixels.
    void markDrawn() { stale = wxRect(); }
    // Not OK while the client area is empty.
    wxBitmap& getPixels() { return pixels; }

private:
    wxBitmap pixels;
    // What the pixels are moved into on a scroll, then swapped with them:
    // the toolkit gives no defined copy of a bitmap onto itself.
    wxBitmap spare;
    kem::core::position2di drawnAt;
    wxRect stale;
};
