#include "render/wx/OutlinePixelWriter.h"

#include "render/wx/WholePixelImage.h"
#include "render/wx/platform/PixelCachePrefetch.h"

#include <cairo.h>

#include <algorithm>

namespace kem::render
{
namespace
{
// Colours kept read: a page draws its outlines in a few.
constexpr size_t MaxFills = 8;

// Every value a channel can hold, one pixel each, all four channels alike.
constexpr int ChannelValues = 256;

// Applies table, channel by channel, to the pixels [from, to) of a row.
void applyTables(u32* row, s32 from, s32 to, const std::array<std::array<u8, 256>, 4>& tables)
{
    for (s32 x = from; x < to; ++x)
    {
        const u32 was = row[x];
        row[x] = static_cast<u32>(tables[0][was & 0xff]) | static_cast<u32>(tables[1][(was >> 8) & 0xff]) << 8 |
                 static_cast<u32>(tables[2][(was >> 16) & 0xff]) << 16 |
                 static_cast<u32>(tables[3][(was >> 24) & 0xff]) << 24;
    }
}

// Outlines whose pixels are fetched while those before them are written: a
// table's outlines touch every line of the view's pixels, each waited for in
// turn where the writes come to it.
constexpr size_t OutlinesAhead = 6;

// Starts fetching the lines of the outline's edges.
void fetchOutlineAhead(const SWholePixelImage& pixels, const wxRect& outline)
{
    if (pixels.width <= 0 || pixels.height <= 0)
        return;
    const s32 x1 = std::clamp(outline.x + pixels.offsetX, 0, pixels.width - 1);
    const s32 y1 = std::clamp(outline.y + pixels.offsetY, 0, pixels.height - 1);
    const s32 x2 = std::clamp(outline.x + pixels.offsetX + outline.width - 1, 0, pixels.width - 1);
    const s32 y2 = std::clamp(outline.y + pixels.offsetY + outline.height - 1, 0, pixels.height - 1);
    prefetchPixelLines(pixels.data, pixels.stride, x1, y1, x2 + 1, y1 + 1);
    prefetchPixelLines(pixels.data, pixels.stride, x1, y2, x2 + 1, y2 + 1);
    prefetchPixelLines(pixels.data, pixels.stride, x1, y1 + 1, x1 + 1, y2);
    prefetchPixelLines(pixels.data, pixels.stride, x2, y1 + 1, x2 + 1, y2);
}

// Writes into pixels, one outline after the other, inside the clip boxes
// (which do not overlap, in the pixels' space).
class OutlineSpans
{
public:
    OutlineSpans(const SWholePixelImage& pixels, std::span<const wxRect> clip) : pixels(pixels), clip(clip) {}

    // Calls write(row, from, to) for the part of each clip box in the
    // pixels [x1, x2) of row y.
    template <typename Write> void row(s32 y, s32 x1, s32 x2, Write&& write) const
    {
        for (const wxRect& box : clip)
        {
            if (y < box.y || y >= box.y + box.height)
                continue;
            const s32 from = std::max(x1, box.x);
            const s32 to = std::min(x2, box.x + box.width);
            if (from < to)
                write(rowAt(y), from, to);
        }
    }

    // Calls write(row, x, x + 1) for every row of [y1, y2) in column x.
    template <typename Write> void column(s32 x, s32 y1, s32 y2, Write&& write) const
    {
        for (const wxRect& box : clip)
        {
            if (x < box.x || x >= box.x + box.width)
                continue;
            const s32 to = std::min(y2, box.y + box.height);
            for (s32 y = std::max(y1, box.y); y < to; ++y)
                write(rowAt(y), x, x + 1);
        }
    }

private:
    u32* rowAt(s32 y) const { return reinterpret_cast<u32*>(pixels.data + static_cast<ptrdiff_t>(y) * pixels.stride); }

    const SWholePixelImage& pixels;
    std::span<const wxRect> clip;
};
} // namespace

OutlinePixelWriter::OutlinePixelWriter() = default;

OutlinePixelWriter::~OutlinePixelWriter() = default;

const OutlinePixelWriter::SFill* OutlinePixelWriter::fillFor(int format, double red, double green, double blue,
                                                             double alpha, s32 cornerHeight)
{
    for (auto it = fills.rbegin(); it != fills.rend(); ++it)
        if (it->format == format && it->red == red && it->green == green && it->blue == blue && it->alpha == alpha &&
            it->cornerHeight == cornerHeight)
            return &*it;
    if (fills.size() >= MaxFills)
        fills.erase(fills.begin());
    SFill& fill = fills.emplace_back();
    fill.format = format;
    fill.red = red;
    fill.green = green;
    fill.blue = blue;
    fill.alpha = alpha;
    fill.cornerHeight = cornerHeight;

    // Cairo's own fills of an edge (row 0) and of corners (row 1) over
    // pixels holding every value in every channel, drawn as the outlines'
    // fills draw them.
    cairo_surface_t* probe = cairo_image_surface_create(static_cast<cairo_format_t>(format), ChannelValues, 2);
    if (cairo_surface_status(probe) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(probe);
        return &fill;
    }
    cairo_surface_flush(probe);
    unsigned char* data = cairo_image_surface_get_data(probe);
    const int stride = cairo_image_surface_get_stride(probe);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < ChannelValues; ++x)
            reinterpret_cast<u32*>(data + y * stride)[x] = static_cast<u32>(x) * 0x01010101u;
    cairo_surface_mark_dirty(probe);
    cairo_t* context = cairo_create(probe);
    cairo_set_source_rgba(context, red, green, blue, alpha);
    cairo_rectangle(context, 0, 0, ChannelValues, 1);
    cairo_fill(context);
    const double corner = cornerHeight / 256.0;
    for (int x = 0; x < ChannelValues; ++x)
        cairo_rectangle(context, x, 1, 1, corner);
    cairo_fill(context);
    const bool drawn = cairo_status(context) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(context);
    cairo_surface_flush(probe);
    if (drawn)
    {
        const u32* edgeRow = reinterpret_cast<const u32*>(data);
        const u32* cornerRow = reinterpret_cast<const u32*>(data + stride);
        for (int x = 0; x < ChannelValues; ++x)
            for (int channel = 0; channel < 4; ++channel)
            {
                fill.edge[channel][x] = static_cast<u8>(edgeRow[x] >> (8 * channel));
                fill.corner[channel][x] = static_cast<u8>(cornerRow[x] >> (8 * channel));
            }
        fill.edgeSolid =
            std::all_of(edgeRow, edgeRow + ChannelValues, [edgeRow](u32 pixel) { return pixel == edgeRow[0]; });
        fill.edgePixel = fill.edgeSolid ? edgeRow[0] : 0;
        fill.usable = true;
    }
    cairo_surface_destroy(probe);
    return &fill;
}

bool OutlinePixelWriter::write(cairo_t* target, double red, double green, double blue, double alpha, s32 cornerHeight,
                               std::span<const wxRect> outlines)
{
    if (!target || cairo_get_operator(target) != CAIRO_OPERATOR_OVER)
        return false;
    SWholePixelImage pixels;
    if (!wholePixelImageOf(target, pixels, clipBoxes))
        return false;
    const SFill* fill = fillFor(pixels.format, red, green, blue, alpha, cornerHeight);
    if (!fill->usable)
        return false;

    const OutlineSpans spans(pixels, clipBoxes);
    const auto edge = [fill](u32* row, s32 from, s32 to)
    {
        if (fill->edgeSolid)
            std::fill(row + from, row + to, fill->edgePixel);
        else
            applyTables(row, from, to, fill->edge);
    };
    const auto corner = [fill](u32* row, s32 from, s32 to) { applyTables(row, from, to, fill->corner); };
    for (size_t i = 0; i < outlines.size(); ++i)
    {
        if (i + OutlinesAhead < outlines.size())
            fetchOutlineAhead(pixels, outlines[i + OutlinesAhead]);
        const wxRect& outline = outlines[i];
        const s32 x1 = outline.x + pixels.offsetX;
        const s32 y1 = outline.y + pixels.offsetY;
        const s32 x2 = x1 + outline.width - 1;
        const s32 y2 = y1 + outline.height - 1;
        // Each pixel once, as the stroke of one outline covers it once.
        spans.row(y1, x1 + 1, x2, edge);
        spans.row(y2, x1 + 1, x2, edge);
        spans.column(x1, y1 + 1, y2, edge);
        spans.column(x2, y1 + 1, y2, edge);
        for (const s32 y : {y1, y2})
        {
            spans.row(y, x1, x1 + 1, corner);
            spans.row(y, x2, x2 + 1, corner);
        }
    }
    cairo_surface_mark_dirty(pixels.surface);
    return true;
}
} // namespace kem::render
