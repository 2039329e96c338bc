#include "render/wx/SolidOutlineFills.h"

#include "render/wx/ToolkitOutlineCoverage.h"
#include "render/wx/WholePixelCairoContext.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <cairo.h>

#include <algorithm>

namespace kem::render
{
namespace
{
// Outlines Cairo fills together: beyond a few, a larger fill costs as much per
// box as more fills, and each new one is checked against fewer waiting.
constexpr size_t MaxWaiting = 8;

// The rectangle the ring is read from, and the room around it.
constexpr s32 ProbeWidth = 7;
constexpr s32 ProbeHeight = 5;
constexpr s32 ProbeMargin = 2;

// Whether the coverage is a ring of fully covered edges around the probe
// rectangle with four equally covered corners, nothing else; the corners'
// coverage then goes into corner.
bool readRing(cairo_surface_t* coverage, int& corner)
{
    const unsigned char* pixels = cairo_image_surface_get_data(coverage);
    const int stride = cairo_image_surface_get_stride(coverage);
    const int width = cairo_image_surface_get_width(coverage);
    const int height = cairo_image_surface_get_height(coverage);
    const int left = ProbeMargin;
    const int top = ProbeMargin;
    const int right = ProbeMargin + ProbeWidth - 1;
    const int bottom = ProbeMargin + ProbeHeight - 1;
    corner = pixels[top * stride + left];
    if (corner == 0)
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool inside = x >= left && x <= right && y >= top && y <= bottom;
            const bool edgeX = x == left || x == right;
            const bool edgeY = y == top || y == bottom;
            int expected = 0;
            if (inside && edgeX && edgeY)
                expected = corner;
            else if (inside && (edgeX || edgeY))
                expected = 255;
            if (pixels[y * stride + x] != expected)
                return false;
        }
    return true;
}

// The height, in 1/256 pixel, of a box over a whole pixel's width that
// covers the pixel by coverage when filled beside a whole box, as the
// outlines are; 0 when none does.
s32 boxHeightCovering(int coverage)
{
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 3, 1);
    if (cairo_surface_status(probe) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(probe);
        return 0;
    }
    cairo_t* context = cairo_create(probe);
    s32 found = 0;
    for (s32 height = 1; height <= 256 && found == 0; ++height)
    {
        cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(context, 0, 0, 0, 0);
        cairo_paint(context);
        cairo_set_operator(context, CAIRO_OPERATOR_OVER);
        cairo_set_source_rgba(context, 0, 0, 0, 1);
        cairo_rectangle(context, 0, 0, 1, 1);
        cairo_rectangle(context, 2, 0, 1, height / 256.0);
        cairo_fill(context);
        cairo_surface_flush(probe);
        if (cairo_image_surface_get_data(probe)[2] == coverage)
            found = height;
    }
    cairo_destroy(context);
    cairo_surface_destroy(probe);
    return found;
}

// Whether the context rasterizes as the probes were: antialiased, with
// Cairo's own tolerance for the joins' curves.
bool rasterizesAsProbed(cairo_t* context)
{
    const cairo_antialias_t antialias = cairo_get_antialias(context);
    if (antialias != CAIRO_ANTIALIAS_DEFAULT && antialias != CAIRO_ANTIALIAS_GRAY &&
        antialias != CAIRO_ANTIALIAS_SUBPIXEL)
        return false;
    static const double defaultTolerance = []
    {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* fresh = cairo_create(surface);
        const double tolerance = cairo_get_tolerance(fresh);
        cairo_destroy(fresh);
        cairo_surface_destroy(surface);
        return tolerance;
    }();
    return cairo_get_tolerance(context) == defaultTolerance;
}
} // namespace

SolidOutlineFills::SolidOutlineFills() = default;

SolidOutlineFills::~SolidOutlineFills() = default;

const SolidOutlineFills::SShape* SolidOutlineFills::shapeFor(const wxPen& pen, bool offset)
{
    const int cap = pen.GetCap();
    const int join = pen.GetJoin();
    for (const SShape& shape : shapes)
        if (shape.offset == offset && shape.cap == cap && shape.join == join)
            return &shape;
    SShape shape;
    shape.offset = offset;
    shape.cap = cap;
    shape.join = join;
    if (cairo_surface_t* coverage = toolkitOutlineCoverage(pen, ProbeWidth, ProbeHeight, ProbeMargin, offset))
    {
        int corner = 0;
        if (readRing(coverage, corner))
        {
            shape.cornerHeight = boxHeightCovering(corner);
            shape.ring = shape.cornerHeight > 0;
        }
        cairo_surface_destroy(coverage);
    }
    shapes.push_back(shape);
    return &shapes.back();
}

bool SolidOutlineFills::add(wxDC& dc, const wxPen& pen, const wxRect& rect)
{
    // A ring narrower than three pixels has no inside: its corners meet.
    cairo_t* context = nullptr;
    if (pen.GetWidth() != 1 || pen.GetStyle() != wxPENSTYLE_SOLID || rect.width < 3 || rect.height < 3 ||
        !(context = wholePixelCairoContext(dc)) || !rasterizesAsProbed(context))
    {
        flush();
        return false;
    }
    const SShape* shape = shapeFor(pen, dc.GetGraphicsContext()->OffsetEnabled());
    if (!shape->ring)
    {
        flush();
        return false;
    }
    const wxColour colour = pen.GetColour();
    const double r = colour.Red() / 255.0;
    const double g = colour.Green() / 255.0;
    const double b = colour.Blue() / 255.0;
    const double a = colour.Alpha() / 255.0;
    if (context != target || r != red || g != green || b != blue || a != alpha || shape->cornerHeight != cornerHeight)
    {
        flush();
        target = context;
        red = r;
        green = g;
        blue = b;
        alpha = a;
        cornerHeight = shape->cornerHeight;
    }
    waiting.push_back(rect);
    return true;
}

void SolidOutlineFills::flush()
{
    if (waiting.empty())
        return;
    if (pixels.write(target, red, green, blue, alpha, cornerHeight, waiting))
        outlinesWritten += static_cast<u32>(waiting.size());
    else
    {
        // Filled by Cairo a few at a time, each batch of outlines apart.
        size_t first = 0;
        for (size_t i = 1; i < waiting.size(); ++i)
        {
            const bool touches = std::any_of(waiting.begin() + static_cast<std::ptrdiff_t>(first),
                                             waiting.begin() + static_cast<std::ptrdiff_t>(i),
                                             [&](const wxRect& other) { return other.Intersects(waiting[i]); });
            if (touches || i - first >= MaxWaiting)
            {
                fill(std::span<const wxRect>(waiting).subspan(first, i - first));
                first = i;
            }
        }
        fill(std::span<const wxRect>(waiting).subspan(first));
    }
    outlinesFilled += static_cast<u32>(waiting.size());
    waiting.clear();
}

void SolidOutlineFills::fill(std::span<const wxRect> outlines)
{
    cairo_save(target);
    cairo_new_path(target);
    // The colour as the toolkit's pen sets it.
    cairo_set_source_rgba(target, red, green, blue, alpha);
    const double corner = cornerHeight / 256.0;
    // The edges, whole pixels, are filled apart from the corners, parts of
    // pixels: Cairo fills whole-pixel boxes straight into the target, where
    // a box covering part of a pixel sends the whole fill through its scan
    // converter. No pixel is in both.
    for (const wxRect& rect : outlines)
    {
        const double x1 = rect.x;
        const double y1 = rect.y;
        const double x2 = rect.x + rect.width - 1;
        const double y2 = rect.y + rect.height - 1;
        const double innerWidth = rect.width - 2;
        const double innerHeight = rect.height - 2;
        cairo_rectangle(target, x1 + 1, y1, innerWidth, 1);
        cairo_rectangle(target, x1 + 1, y2, innerWidth, 1);
        cairo_rectangle(target, x1, y1 + 1, 1, innerHeight);
        cairo_rectangle(target, x2, y1 + 1, 1, innerHeight);
    }
    cairo_fill(target);
    for (const wxRect& rect : outlines)
    {
        const double x1 = rect.x;
        const double y1 = rect.y;
        const double x2 = rect.x + rect.width - 1;
        const double y2 = rect.y + rect.height - 1;
        cairo_rectangle(target, x1, y1, 1, corner);
        cairo_rectangle(target, x2, y1, 1, corner);
        cairo_rectangle(target, x1, y2, 1, corner);
        cairo_rectangle(target, x2, y2, 1, corner);
    }
    cairo_fill(target);
    cairo_restore(target);
}
} // namespace kem::render
