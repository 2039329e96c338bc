/*
 * Hands out the Cairo context behind a wxDC, and in the stricter variant only while its matrix is
 * a pure whole-pixel translation.
 */
#include "render/wx/WholePixelCairoContext.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <cairo.h>

#include <cmath>

namespace kem::render
{
cairo_t* cairoContextOf(wxDC& dc)
{
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    // The native context is a cairo_t only under the Cairo renderer, so the cast below depends on
    // this comparison.
    if (!graphics || graphics->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return nullptr;
    return static_cast<cairo_t*>(graphics->GetNativeContext());
}

cairo_t* wholePixelCairoContext(wxDC& dc)
{
    cairo_t* context = cairoContextOf(dc);
    if (!context)
        return nullptr;
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    if (matrix.xx != 1.0 || matrix.yy != 1.0 || matrix.xy != 0.0 || matrix.yx != 0.0 ||
        matrix.x0 != std::floor(matrix.x0) || matrix.y0 != std::floor(matrix.y0))
        return nullptr;
    return context;
}
} // namespace kem::render
