/*
 * Copies a Cairo context's matrix and font options into storage that each object allocates once,
 * so that two readings can be compared by value.
 */
#include "render/wx/platform/CairoContextInputs.h"

#include <cairo.h>

namespace kem::render
{
CairoContextInputs::CairoContextInputs()
    : options(cairo_font_options_create()), surfaceOptions(cairo_font_options_create())
{
}

CairoContextInputs::~CairoContextInputs()
{
    cairo_font_options_destroy(options);
    cairo_font_options_destroy(surfaceOptions);
}

void CairoContextInputs::read(cairo_t* context)
{
    cairo_matrix_t m;
    cairo_get_matrix(context, &m);
    const double values[6] = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    for (int i = 0; i < 6; ++i)
        matrix[i] = values[i];
    cairo_get_font_options(context, options);
    // The target surface is only borrowed from the context, so it is not released here.
    cairo_surface_get_font_options(cairo_get_target(context), surfaceOptions);
}

bool CairoContextInputs::operator==(const CairoContextInputs& other) const
{
    // Compared exactly, without tolerance: the slightest change of matrix counts as different.
    for (int i = 0; i < 6; ++i)
        if (matrix[i] != other.matrix[i])
            return false;
    return cairo_font_options_equal(options, other.options) &&
           cairo_font_options_equal(surfaceOptions, other.surfaceOptions);
}
} // namespace kem::render
