#include "render/wx/WebImageWxWidgetsSVG.h"

#include "core/platform/SvgSize.h"
#include "core/platform/kemSystemFiles.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <wx/bitmap.h>
#include <wx/rawbmp.h>

namespace kem::render
{
namespace
{
#ifndef wxHAS_PREMULTIPLIED_ALPHA
// Bitmaps here hold straight (not premultiplied) colours, yet some toolkit
// releases premultiply the rasteriser's output regardless of the platform,
// which darkens every translucent edge. One tiny probe tells whether this
// release does; when it does, the colours are divided by alpha again.
bool toolkitPremultipliesSvgPixels()
{
    static const bool premultiplies = []
    {
        static const char probe[] = "<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'>"
                                    "<rect width='1' height='1' fill='#ffffff' fill-opacity='0.5'/></svg>";
        const wxBitmap drawn = wxBitmapBundle::FromSVG(probe, wxSize(1, 1)).GetBitmap(wxSize(1, 1));
        if (!drawn.IsOk())
            return false;
        const wxImage pixels = drawn.ConvertToImage();
        return pixels.HasAlpha() && pixels.GetAlpha(0, 0) < 255 && pixels.GetRed(0, 0) < 200;
    }();
    return premultiplies;
}
#endif

// The rasteriser's pixels in a bitmap of our own. The bundle's bitmap shares
// its pixels with the bundle's cached copy (so correcting it in place would
// correct the cache again at the next request of that size), and it carries a
// scale factor of size / default size, with which the toolkit would draw it
// at the drawing's own size instead of the size asked for.
wxBitmap copyRasterised(wxBitmap drawn)
{
    const int width = drawn.GetWidth();
    const int height = drawn.GetHeight();
    wxBitmap copy(width, height, 32);
    wxAlphaPixelData from(drawn);
    wxAlphaPixelData to(copy);
    if (!copy.IsOk() || !from || !to)
        return wxBitmap();
#ifdef wxHAS_PREMULTIPLIED_ALPHA
    const bool restore = false;
#else
    const bool restore = toolkitPremultipliesSvgPixels();
#endif
    wxAlphaPixelData::Iterator fromRow(from);
    wxAlphaPixelData::Iterator toRow(to);
    for (int y = 0; y < height; ++y)
    {
        wxAlphaPixelData::Iterator source = fromRow;
        wxAlphaPixelData::Iterator target = toRow;
        for (int x = 0; x < width; ++x, ++source, ++target)
        {
            const unsigned alpha = source.Alpha();
            const auto channel = [restore, alpha](unsigned value)
            {
                if (!restore || alpha == 0 || alpha == 255)
                    return static_cast<unsigned char>(value);
                return static_cast<unsigned char>(std::min(255u, (value * 255u + alpha / 2) / alpha));
            };
            target.Red() = channel(source.Red());
            target.Green() = channel(source.Green());
            target.Blue() = channel(source.Blue());
            target.Alpha() = static_cast<unsigned char>(alpha);
        }
        fromRow.OffsetY(from, 1);
        toRow.OffsetY(to, 1);
    }
    return copy;
}
} // namespace

std::unique_ptr<SvgDrawing> SvgDrawing::loadFile(const kem::core::stringw& path)
{
    s32 size = 0;
    const kem::platform::UniqueFile file =
        kem::platform::openRegularFile(path, kem::platform::EFileAccess::Read, false, size);
    if (!file || size < 0 || static_cast<std::size_t>(size) > MaxFileBytes)
        return nullptr;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    const std::size_t read = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A file that changed size under us is not read completely.
    if (read != bytes.size())
        return nullptr;
    return parse(bytes.data(), bytes.size());
}

std::unique_ptr<SvgDrawing> SvgDrawing::parse(const char* data, std::size_t length)
{
    if (!data || length == 0 || length > MaxFileBytes)
        return nullptr;
    f32 width = 0;
    f32 height = 0;
    if (!kem::core::readSvgSize(data, length, width, height))
        return nullptr;
    const wxSize defaultSize(std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height)));
    // The toolkit copies the bytes and adds the terminating zero itself.
    const wxBitmapBundle bundle = wxBitmapBundle::FromSVG(reinterpret_cast<const wxByte*>(data), length, defaultSize);
    if (!bundle.IsOk())
        return nullptr;
    return std::unique_ptr<SvgDrawing>(new SvgDrawing(bundle, width, height));
}

wxBitmap SvgDrawing::rasterize(s32 w, s32 h) const
{
    if (!isImageSizeAllowed(w, h))
        return wxBitmap();
    const wxBitmap drawn = bundle.GetBitmap(wxSize(w, h));
    if (!drawn.IsOk() || drawn.GetWidth() != w || drawn.GetHeight() != h)
        return wxBitmap();
    return copyRasterised(drawn);
}

WebImageWxWidgetsSVG::WebImageWxWidgetsSVG(const wxImage& source, const kem::core::stringw& name, bool withoutBitmap,
                                           bool autoRelease, std::unique_ptr<SvgDrawing> svg)
    : WebImageWxWidgets(source, name, withoutBitmap, autoRelease), svg(std::move(svg))
{
    setDebugName("WebImageWxWidgetsSVG");
}

WebImageWxWidgetsSVG::~WebImageWxWidgetsSVG()
{
    svg.reset();
}

s32 WebImageWxWidgetsSVG::getWidth() const
{
    return svg ? static_cast<s32>(svg->getWidth()) : 0;
}

s32 WebImageWxWidgetsSVG::getHeight() const
{
    return svg ? static_cast<s32>(svg->getHeight()) : 0;
}

wxBitmap* WebImageWxWidgetsSVG::getBitmap()
{
    return getBitmapForSize(requestedWidth, requestedHeight, requestedFrame);
}

wxBitmap* WebImageWxWidgetsSVG::getBitmapForSize(s32 width, s32 height, s32 frame)
{
    if (width <= 0 || height <= 0 || !svg)
        return nullptr;
    if (wxBitmap* known = findSizedBitmap(width, height, frame))
        return known;
    const wxBitmap drawn = svg->rasterize(width, height);
    if (!drawn.IsOk())
        return nullptr;
    return addSizedBitmap(width, height, drawn, frame);
}

void WebImageWxWidgetsSVG::setRequestedSize(s32 width, s32 height, s32 frame)
{
    requestedWidth = width;
    requestedHeight = height;
    requestedFrame = frame;
}

void WebImageWxWidgetsSVG::setSVG(std::unique_ptr<SvgDrawing> newSvg)
{
    if (!newSvg)
        return;
    svg = std::move(newSvg);
    clearSizedBitmaps();
}

wxImage WebImageWxWidgetsSVG::makeScaledImage(s32 width, s32 height) const
{
    if (!svg)
        return wxImage();
    const wxBitmap drawn = svg->rasterize(width, height);
    return drawn.IsOk() ? drawn.ConvertToImage() : wxImage();
}
} // namespace kem::render
