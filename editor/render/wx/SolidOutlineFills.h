#pragma once

#include "core/kemTypes.h"
#include "render/wx/OutlinePixelWriter.h"

#include <wx/gdicmn.h>

#include <span>
#include <vector>

class wxDC;
class wxPen;
struct _cairo;

namespace kem::render
{
// Solid one-pixel rectangle outlines (a table's grid) filled as boxes instead
// of stroked one by one: a stroke with round joins makes and scans a polygon
// for every outline, thousands per table. The toolkit's stroke of such an
// outline covers its ring of edge pixels fully and its four corner pixels
// partly, by the same amount at every corner; filled boxes over the edges and
// boxes over the corners as high as that coverage give the coverage the
// stroke gives, through the same compositing, so the same pixels. The ring
// and the corner coverage are read once from the toolkit's own stroke of a
// small rectangle; a pen or context where they do not look so is stroked as
// before by the caller.
//
// Outlines of one colour wait and are drawn together: written straight into
// the target's pixels where it allows (see OutlinePixelWriter), one after
// the other; else filled by Cairo a few per fill, an outline that would
// touch a pixel of one in its fill starting the next (two rings filled as
// one would colour a shared pixel once).
class SolidOutlineFills
{
public:
    SolidOutlineFills();
    ~SolidOutlineFills();
    SolidOutlineFills(const SolidOutlineFills&) = delete;
    SolidOutlineFills& operator=(const SolidOutlineFills&) = delete;

    // Takes what dc.DrawRectangle(rect) draws with pen and a transparent
    // brush, in device pixels, drawing those waiting first where they must go
    // before it. False, having taken nothing (those waiting drawn), where no
    // fill gives the stroke's pixels: the caller strokes it.
    bool add(wxDC& dc, const wxPen& pen, const wxRect& rect);
    // Draws the outlines waiting, on the context they were given for.
    void flush();

    // How many outlines were filled so far (for tests).
    u32 getOutlinesFilled() const { return outlinesFilled; }
    // How many of those were written straight into the pixels (for tests).
    u32 getOutlinesWritten() const { return outlinesWritten; }

private:
    // What the toolkit's stroke of a one-pixel outline covers, for pens of
    // one cap and join on contexts with or without the half-pixel offset.
    struct SShape
    {
        bool offset = false;
        int cap = 0;
        int join = 0;
        // False when the stroke is no ring of whole edges and equal corners.
        bool ring = false;
        // The height of a corner pixel's box, in 1/256 pixel, whose fill
        // covers the pixel as the stroke covers a corner.
        s32 cornerHeight = 0;
    };
    const SShape* shapeFor(const wxPen& pen, bool offset);
    // Fills outlines, none touching another, with Cairo on the target.
    void fill(std::span<const wxRect> outlines);

    std::vector<SShape> shapes;
    _cairo* target = nullptr;
    double red = 0, green = 0, blue = 0, alpha = 0;
    s32 cornerHeight = 0;
    std::vector<wxRect> waiting;
    OutlinePixelWriter pixels;
    u32 outlinesFilled = 0;
    u32 outlinesWritten = 0;
};
} // namespace kem::render
