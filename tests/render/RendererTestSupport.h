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
// dc at scale: width and one advance per unit (0 for the second unit of a
// pair) as the toolkit measures them, the height the toolkit's with each
// line as high as the browser makes it (what a taller fallback font adds to
// a line stays).
struct TextMeasurement
{
    kem::s32 width = 0;
    kem::s32 height = 0;
    std::vector<kem::s32> widths;
    bool operator==(const TextMeasurement&) const = default;
};

inline kem::s32 heightInBrowserLines(wxDC& dc, const wxFont& font, const kem::core::stringw& units,
                                     kem::s32 toolkitHeight)
{
    wxCoord width = 0, line = 0;
    dc.GetTextExtent(wxString("H"), &width, &line, nullptr, nullptr, &font);
    const kem::s32 browserLine = browserLineHeight(dc, font);
    EXPECT_GT(browserLine, 0);
    return toolkitHeight + laidOutLines(std::u16string_view(units.c_str(), units.size())) * (browserLine - line);
}

inline TextMeasurement measureWithToolkitWidthsInBrowserLines(wxMemoryDC& dc, const wxFont& font,
                                                              const kem::core::stringw& units, double scale)
{
    const auto toDocument = [scale](int v) { return static_cast<kem::s32>(std::floor(v / scale + 0.5)); };
    TextMeasurement m;
    dc.SetFont(font);
    const wxString wxText = kem::render::toWx(units);
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(wxText, &width, &height);
    wxArrayInt extents;
    if (!dc.GetPartialTextExtents(wxText, extents) || extents.empty())
        return m;
    m.width = toDocument(wxText.Find('\n') == wxNOT_FOUND ? extents.back() : width);
    m.height = toDocument(heightInBrowserLines(dc, font, units, height));
    kem::s32 previous = 0;
    size_t character = 0;
    for (kem::u32 i = 0; i < units.size(); ++i)
    {
        if (i > 0 && units[i] >= 0xDC00 && units[i] <= 0xDFFF && units[i - 1] >= 0xD800 && units[i - 1] <= 0xDBFF)
        {
            m.widths.push_back(0);
            continue;
        }
        const kem::s32 prefix = character < extents.size() ? toDocument(extents[character++]) : previous;
        m.widths.push_back(prefix - previous);
        previous = prefix;
    }
    return m;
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
