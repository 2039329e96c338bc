#include "render/wx/WebRendererWxWidgets.h"

#include "render/wx/INamedBitmapProvider.h"
#include "render/wx/WebImageWxWidgets.h"
#include "render/wx/WebImageWxWidgetsSVG.h"

#include <wx/dcmemory.h>
#include <wx/wx.h>

namespace kem::render
{
using kem::core::position2di;
using kem::core::recti;
using kem::core::stringw;

namespace
{
struct SBuiltInPicture
{
    const char* name;
    s32 size;
};

const SBuiltInPicture builtInPictures[WebRendererWxWidgets::BuiltInImageCount] = {
    {"flashlogo", 0},      {"javalogo", 0},    {"png_comp_namedanchor", 16},
    {"quicktimelogo", 0},  {"youtubelogo", 0}, {"html5audioplaybutton", 0},
    {"html5videologo", 0}, {"pdflogo", 0},     {"comp_datepicker", 0},
};
} // namespace

void WebRendererWxWidgets::drawBitmapScaledOn(wxDC& surface, const wxBitmap& bitmap, const recti& rect)
{
    const s32 width = rect.getWidth();
    const s32 height = rect.getHeight();
    if (width == bitmap.GetWidth() && height == bitmap.GetHeight())
    {
        surface.DrawBitmap(bitmap, rect.x1, rect.y1, true);
        return;
    }
    // The context scales the bitmap while drawing: nothing is resampled or
    // allocated per draw. The device origin puts the corner exactly where
    // the rectangle starts, whatever the scale.
    const f64 sx = static_cast<f64>(width) / bitmap.GetWidth();
    const f64 sy = static_cast<f64>(height) / bitmap.GetHeight();
    f64 oldScaleX = 1, oldScaleY = 1;
    surface.GetUserScale(&oldScaleX, &oldScaleY);
    const wxPoint oldOrigin = surface.GetDeviceOrigin();
    surface.SetDeviceOrigin(oldOrigin.x + rect.x1, oldOrigin.y + rect.y1);
    surface.SetUserScale(sx, sy);
    surface.DrawBitmap(bitmap, 0, 0, true);
    surface.SetUserScale(oldScaleX, oldScaleY);
    surface.SetDeviceOrigin(oldOrigin.x, oldOrigin.y);
}

void WebRendererWxWidgets::drawImage(s32 x, s32 y, WebImage* image)
{
    auto* picture = dynamic_cast<WebImageWxWidgets*>(image);
    if (!dc || !picture)
        return;
    if (auto* svg = dynamic_cast<WebImageWxWidgetsSVG*>(picture))
        svg->setRequestedSize(svg->getWidth(), svg->getHeight(), frameCounter);
    wxBitmap* bitmap = picture->getBitmap();
    picture->setLastUsedFrame(frameCounter);
    if (!bitmap || !bitmap->IsOk())
        return;
    if (isUnitScale(getEffectiveScale()))
    {
        const position2di p = docToDevicePoint(x, y);
        if (p.X + bitmap->GetWidth() < 0 || targetWidth < p.X || p.Y + bitmap->GetHeight() < 0 || targetHeight < p.Y)
            return;
        dc->DrawBitmap(*bitmap, p.X, p.Y, true);
        return;
    }
    drawImageScaled(recti(x, y, x + bitmap->GetWidth(), y + bitmap->GetHeight()), image, nullptr, false);
}

void WebRendererWxWidgets::drawImageScaled(const recti& rect, WebImage* image, WebImage* target, bool smooth)
{
    auto* picture = dynamic_cast<WebImageWxWidgets*>(image);
    if (!picture || rect.getWidth() <= 0 || rect.getHeight() <= 0)
        return;
    auto* svg = dynamic_cast<WebImageWxWidgetsSVG*>(picture);

    if (!target)
    {
        if (!dc)
            return;
        const recti r = docToDeviceRect(rect);
        if (isOutsideTarget(r) || r.getWidth() <= 0 || r.getHeight() <= 0)
            return;
        if (svg)
            svg->setRequestedSize(r.getWidth(), r.getHeight(), frameCounter);
        wxBitmap* bitmap = picture->getBitmap();
        if (!bitmap || !bitmap->IsOk())
            return;
        drawBitmapScaledOn(*dc, *bitmap, r);
        return;
    }

    wxBitmap* surfaceBitmap = targetBitmap(target);
    if (!surfaceBitmap)
        return;
    if (smooth && !svg)
    {
        const s32 width = rect.getWidth();
        const s32 height = rect.getHeight();
        if (!isImageSizeAllowed(width, height) || !picture->getWxImage().IsOk())
            return;
        const wxImageResizeQuality quality =
            width > picture->getWidth() / 2 ? wxIMAGE_QUALITY_BICUBIC : wxIMAGE_QUALITY_HIGH;
        const wxBitmap scaled(picture->getWxImage().Scale(width, height, quality));
        wxMemoryDC imageDC(*surfaceBitmap);
        imageDC.DrawBitmap(scaled, rect.x1, rect.y1, true);
        return;
    }
    if (svg)
        svg->setRequestedSize(rect.getWidth(), rect.getHeight(), frameCounter);
    wxBitmap* bitmap = picture->getBitmap();
    if (!bitmap || !bitmap->IsOk())
        return;
    wxMemoryDC imageDC(*surfaceBitmap);
    drawBitmapScaledOn(imageDC, *bitmap, rect);
}

WebImage* WebRendererWxWidgets::createImage(const stringw& name, s32 width, s32 height, bool withoutBitmap,
                                            bool keepOutOfCache, bool withAlpha, bool autoRelease)
{
    if (!isImageSizeAllowed(width, height))
        return nullptr;
    wxImage pixels(width, height, true);
    if (!pixels.IsOk())
        return nullptr;
    if (withAlpha)
        pixels.InitAlpha();
    const bool cached = !((withoutBitmap || keepOutOfCache) && !autoRelease);
    auto* image = new WebImageWxWidgets(pixels, cached ? normalizeImageName(name) : name, withoutBitmap, autoRelease);
    // Counts as used now: an image made after several frames must not be
    // aged out at the next attachment before it was ever drawn.
    image->setLastUsedFrame(frameCounter);
    if (cached)
    {
        image->grab();
        addToCache(image, name);
    }
    return image;
}

WebImage* WebRendererWxWidgets::getBuiltInImage(s32 index)
{
    if (index < 0 || index >= BuiltInImageCount)
        return nullptr;
    // Made on first use: the application registers its picture provider
    // after the renderer exists.
    if (!builtInImages[index] && !builtInImagesAsked[index])
    {
        INamedBitmapProvider* provider = namedBitmapProviderSlot.get();
        if (!provider)
            return nullptr;
        builtInImagesAsked[index] = true;
        const wxBitmap bitmap = provider->getNamedBitmap(builtInPictures[index].name, builtInPictures[index].size);
        if (bitmap.IsOk())
            builtInImages[index] = RefPtr<WebImageWxWidgets>::adopt(
                new WebImageWxWidgets(bitmap.ConvertToImage(), stringw(), false, false));
    }
    return builtInImages[index].get();
}

} // namespace kem::render
