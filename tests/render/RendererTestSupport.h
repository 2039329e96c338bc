#pragma once

// Shared by the renderer tests: both real renderers by name, a counter of the
// toolkit's decodes, an offscreen canvas the test owns, and pixel reading.

#include "BrowserLineHeight.h"
#include "render/ScopedRenderTarget.h"
#include "render/TextStyle.h"
#include "render/wx/WebRendererWxWidgets.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "render/wx/WxText.h"
#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's own count (its allocator replaces malloc's).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace rendertest
{
enum class Kind
{
    DeviceContext,
    GraphicsContext,
};

// Takes no file, but counts how often the toolkit offered it one: every file
// handed to the toolkit is offered to each handler before one decodes it.
class CountingImageHandler : public wxImageHandler
{
public:
    CountingImageHandler()
    {
        SetName(wxS("Quillfold test counter"));
        SetExtension(wxS("counted"));
        SetType(static_cast<wxBitmapType>(wxBITMAP_TYPE_MAX + 2));
    }
    int offered = 0;

protected:
    bool DoCanRead(wxInputStream&) override
    {
        ++offered;
        return false;
    }
};

// Puts the counter first in the toolkit's list for one test.
struct ScopedCountingHandler
{
    ScopedCountingHandler() : handler(new CountingImageHandler) { wxImage::InsertHandler(handler); }
    ~ScopedCountingHandler() { wxImage::RemoveHandler(handler->GetName()); }
    CountingImageHandler* handler; // owned by the toolkit's list
};

// A fixture's first base: starts the toolkit before members that need it
// (renderers, canvases) are built. SetUp still asserts that it started.
struct StartGui
{
    StartGui() { wxtest::ensureGui(); }
};

inline std::unique_ptr<kem::render::WebRendererWxWidgets> makeRenderer(Kind kind)
{
    if (kind == Kind::GraphicsContext)
        return std::make_unique<kem::render::WebRendererWxWidgetsGraphicsContext>();
    return std::make_unique<kem::render::WebRendererWxWidgets>();
}

inline std::string kindName(const ::testing::TestParamInfo<Kind>& info)
{
    return info.param == Kind::GraphicsContext ? "GraphicsContext" : "DeviceContext";
}

// A white 24-bit bitmap with a memory context on it; finish() releases the
// context and answers the pixels.
class Canvas
{
public:
    Canvas(int width, int height) : bitmap(width, height, 24)
    {
        dc = std::make_unique<wxMemoryDC>(bitmap);
        dc->SetBackground(*wxWHITE_BRUSH);
        dc->Clear();
    }
    wxMemoryDC* context() { return dc.get(); }
    wxImage finish()
    {
        dc.reset();
        return bitmap.ConvertToImage();
    }

private:
    wxBitmap bitmap;
    std::unique_ptr<wxMemoryDC> dc;
};

// 0xRRGGBB
inline kem::u32 rgb(const wxImage& image, int x, int y)
{
    return (kem::u32(image.GetRed(x, y)) << 16) | (kem::u32(image.GetGreen(x, y)) << 8) | image.GetBlue(x, y);
}

inline bool isWhite(const wxImage& image, int x, int y)
{
    return rgb(image, x, y) == 0xffffff;
}

// True when every channel is within tolerance of the colour.
inline bool isNear(const wxImage& image, int x, int y, kem::u32 color, int tolerance = 8)
{
    const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
    return std::abs(r - int((color >> 16) & 0xff)) <= tolerance &&
           std::abs(g - int((color >> 8) & 0xff)) <= tolerance && std::abs(b - int(color & 0xff)) <= tolerance;
}

// Pixels in the rectangle that are not white.
inline int countInked(const wxImage& image, int x1, int y1, int x2, int y2)
{
    int count = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (!isWhite(image, x, y))
                ++count;
    return count;
}

// Bytes the process holds from the allocator (the toolkit's pixels included).
inline std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// A text's numbers in document pixels, as the renderer should give them on
// dc at scale: as a Pango layout of its own on dc's Cairo context makes them
// with the faces' unhinted advances and glyphs placed at fractions of a pixel
// (as the browser places them): the fractional width and advances, the
// whole-pixel advances as their rounded running sums (0 for the second unit
// of a pair), and each of its lines as high as the browser makes it with the
// faces its text is drawn in.
struct TextMeasurement
{
    kem::s32 width = 0;
    kem::s32 height = 0;
    std::vector<kem::s32> widths;
    float exactWidth = 0;
    std::vector<float> exactWidths;
};

// A Pango layout on dc's Cairo context that places glyphs as the browser
// does; null where dc draws through no Cairo context.
inline PangoLayout* browserLayout(wxDC& dc, const wxFont& font)
{
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    auto* cairo = graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    if (!cairo)
        return nullptr;
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    PangoContext* context = pango_layout_get_context(layout);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_layout_context_changed(layout);
    pango_layout_set_font_description(layout, font.GetNativeFontInfo()->description);
    return layout;
}

inline TextMeasurement measureAsTheBrowserPlacesText(wxMemoryDC& dc, const wxFont& font,
                                                     const kem::core::stringw& units, double scale)
{
    TextMeasurement m;
    PangoLayout* layout = browserLayout(dc, font);
    if (!layout)
        return m;
    const wxString text = kem::render::toWx(units);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
    int pixelWidth = 0, pixelHeight = 0;
    pango_layout_get_pixel_size(layout, &pixelWidth, &pixelHeight);
    const int lines = pango_layout_get_line_count(layout);
    std::vector<int> extents;
    int total = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do
    {
        PangoRectangle logical;
        pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
        total += logical.width;
        extents.push_back(total);
    } while (pango_layout_iter_next_cluster(iter));
    pango_layout_iter_free(iter);
    const kem::s32 browserLine = browserLineHeightWith(dc, font, layout);
    EXPECT_GT(browserLine, 0);
    g_object_unref(layout);

    const bool unit = std::abs(scale - 1.0) <= 0.000001;
    const auto toDocument = [&](double v) { return unit ? v : v / scale; };
    const auto rounded = [](double v) { return static_cast<kem::s32>(std::floor(v + 0.5)); };
    m.height = rounded(toDocument(lines * browserLine));
    double previous = 0;
    kem::s32 previousWhole = 0;
    size_t character = 0;
    for (kem::u32 i = 0; i < units.size(); ++i)
    {
        if (i > 0 && units[i] >= 0xDC00 && units[i] <= 0xDFFF && units[i - 1] >= 0xD800 && units[i - 1] <= 0xDBFF)
        {
            m.widths.push_back(0);
            m.exactWidths.push_back(0);
            continue;
        }
        const double prefix =
            character < extents.size() ? toDocument(static_cast<double>(extents[character++]) / PANGO_SCALE) : previous;
        m.widths.push_back(rounded(prefix) - previousWhole);
        m.exactWidths.push_back(static_cast<float>(prefix - previous));
        previous = prefix;
        previousWhole = rounded(prefix);
    }
    const bool oneLine = units.findFirst(u'\n') < 0;
    m.exactWidth = static_cast<float>(previous);
    m.width = previousWhole;
    if (!oneLine)
    {
        m.width = rounded(toDocument(pixelWidth));
        m.exactWidth = static_cast<float>(m.width);
    }
    return m;
}

// Whether measureText's numbers (fractional width and advances, the height)
// are want's, the fractions within a thousandth of a pixel.
inline bool measuredAsWanted(float width, kem::s32 height, const kem::core::array<float>& advances,
                             const TextMeasurement& want)
{
    const auto near = [](float a, float b) { return std::abs(a - b) <= 0.001f; };
    bool same = near(width, want.exactWidth) && height == want.height && advances.size() == want.exactWidths.size();
    for (kem::u32 i = 0; same && i < advances.size(); ++i)
        same = near(advances[i], want.exactWidths[i]);
    return same;
}

// Whether getTextSize's and getCharWidths's numbers are want's.
inline bool wholeAsWanted(kem::s32 width, kem::s32 height, const kem::core::array<kem::s32>& widths,
                          const TextMeasurement& want)
{
    bool same = width == want.width && height == want.height && widths.size() == want.widths.size();
    for (kem::u32 i = 0; same && i < widths.size(); ++i)
        same = widths[i] == want.widths[i];
    return same;
}

inline kem::render::TextStyle dejaVu(kem::s32 size, kem::u32 color = 0xff000000)
{
    kem::render::TextStyle style;
    style.fontFamily = u"DejaVu Sans";
    style.size = size;
    style.color = color;
    return style;
}

inline kem::core::array<kem::core::position2df> polygon(std::initializer_list<std::pair<float, float>> points)
{
    kem::core::array<kem::core::position2df> list;
    for (const auto& p : points)
        list.push_back(kem::core::position2df(p.first, p.second));
    return list;
}

// Base of the tests that run once per real renderer: the toolkit is started
// and `renderer` is the renderer of the test's parameter.
class RendererTest : public ::testing::TestWithParam<Kind>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wxtest::ensureGui());
        renderer = makeRenderer(GetParam());
    }

    // Draws with `draw` on a white w x h canvas attached at the given zoom
    // and scroll for one paint, and answers the pixels.
    template <typename Draw> wxImage paint(int w, int h, Draw draw, float zoom = 1.0f, int scrollX = 0, int scrollY = 0)
    {
        Canvas canvas(w, h);
        {
            kem::render::ScopedRenderTarget target(renderer.get(), canvas.context(), zoom, 1.0f, w, h, scrollX,
                                                   scrollY);
            EXPECT_TRUE(target.isAttached());
            draw(*renderer);
        }
        return canvas.finish();
    }

    std::unique_ptr<kem::render::WebRendererWxWidgets> renderer;
};
} // namespace rendertest
