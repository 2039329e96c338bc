#pragma once

struct _cairo;
struct _cairo_font_options;

namespace kem::render
{
// What pango_cairo_update_context reads from a Cairo context (its matrix,
// its font options and its surface's): while they stay the same, updating a
// Pango context again would change nothing but its serial, which lays out
// anew every layout made in it (and costs two font option sets made and a
// matrix copied each time).
class CairoContextInputs
{
public:
    CairoContextInputs();
    ~CairoContextInputs();
    CairoContextInputs(const CairoContextInputs&) = delete;
    CairoContextInputs& operator=(const CairoContextInputs&) = delete;

    void read(_cairo* context);
    bool operator==(const CairoContextInputs& other) const;

private:
    double matrix[6] = {};
    _cairo_font_options* options;
    _cairo_font_options* surfaceOptions;
};
} // namespace kem::render
