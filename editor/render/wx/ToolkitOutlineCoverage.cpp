/*
 * Strokes one rectangle through the toolkit's Cairo renderer onto a new A8 surface, whose bytes
 * then hold the stroke's coverage of each pixel.
 */
#include "render/wx/ToolkitOutlineCoverage.h"

#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <cairo.h>

namespace kem::render
{
cairo_surface_t* toolkitOutlineCoverage(const wxPen& pen, s32 width, s32 height, s32 margin, bool offset)
{
    cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, width + 2 * margin, height + 2 * margin);
    if (cairo_surface_status(coverage) != CAIRO_STATUS_SUCCESS)
    {
        // Cairo returns an error surface rather than null, and it is released like any other.
        cairo_surface_destroy(coverage);
        return nullptr;
    }
    // The toolkit's own rectangle with the same pen, in opaque black: the
    // surface takes the stroke's coverage.
    cairo_t* context = cairo_create(coverage);
    wxGraphicsContext* graphics = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(context);
    if (graphics)
    {
        graphics->EnableOffset(offset);
        // The DC takes ownership of graphics and deletes it at the end of this block, so the
        // toolkit is done with the Cairo context before cairo_destroy.
        wxGCDC stampDC(graphics);
        wxPen black(pen);
        black.SetColour(*wxBLACK);
        stampDC.SetPen(black);
        stampDC.SetBrush(*wxTRANSPARENT_BRUSH);
        stampDC.DrawRectangle(margin, margin, width, height);
    }
    cairo_destroy(context);
    if (!graphics)
    {
        cairo_surface_destroy(coverage);
        return nullptr;
    }
    cairo_surface_flush(coverage);
    return coverage;
}
} // namespace kem::render
