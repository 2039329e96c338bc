/*
 * Draws pictures onto the target or into another image's bitmap, makes new images and hands out
 * the built-in ones. drawImage and drawImageScaled set the pending clip and then go through
 * drawPictureScaled, which turns document coordinates into device ones; drawings are rasterised
 * there, other bitmaps go on to drawBitmapScaledOn. Rectangles stay 64-bit until they are known to
 * reach the target, since zoom can push them past what the toolkit's int coordinates hold. The
 * frame counter is shared by the drawing and creating paths to mark when a picture was last used.
 */
#include "render/wx/WebRendererWxWidgets.h"

#include "render/wx/INamedBitmapProvider.h"
#include "render/wx/WebImageWxWidgets.h"
#include "render/wx/WebImageWxWidgetsSVG.h"

#include <wx/dcmemory.h>
#include <wx/wx.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kem::render
{
using kem::core::recti;
using kem::core::stringw;

namespace
{
struct SBuiltInPicture
{
    const char* name;
    s32 size;
};

// The position in this table is the index getBuiltInImage takes, so reordering entries changes
// which picture a caller gets.
const SBuiltInPicture builtInPictures[WebRendererWxWidgets::BuiltInImageCount] = {
    {"flashlogo", 0},      {"javalogo", 0},    {"png_comp_namedanchor", 16},
    {"quicktimelogo", 0},  {"youtubelogo", 0}, {"html5audioplaybutton", 0},
    {"html5videologo", 0}, {"pdflogo", 0},     {"comp_datepicker", 0},
};
} // namespace

namespace
{
// The part of `bitmap` stretched into `rect` that lands on the area, as a
// bitmap of its own to draw 1:1 at the part's corner; nearest-neighbour.
bool pickVisiblePixels(const wxBitmap& bitmap, const kem::core::rect<s64>& rect, s64 areaWidth, s64 areaHeight,
                       wxBitmap& shown, kem::core::rect<s64>& visible)
{
    // A rectangle from -50000 to 150000 on an area 800 wide leaves 0 to 800.
    visible = kem::core::rect<s64>(std::max<s64>(rect.x1, 0), std::max<s64>(rect.y1, 0), std::min(rect.x2, areaWidth),
                                   std::min(rect.y2, areaHeight));
    if (visible.x2 <= visible.x1 || visible.y2 <= visible.y1 ||
        !isImageSizeAllowed(visible.x2 - visible.x1, visible.y2 - visible.y1))
        return false;
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    // Target pixels per source pixel. The caller has already refused empty rectangles and bitmaps,
    // so neither this nor the division by it meets a zero.
    const f64 scaleX = static_cast<f64>(rect.x2 - rect.x1) / width;
    const f64 scaleY = static_cast<f64>(rect.y2 - rect.y1) / height;
    // The source pixel under the centre of target pixel t.
    const auto source = [](s64 t, s64 origin, f64 scale, int size)
    { return static_cast<int>(std::clamp(std::floor((static_cast<f64>(t - origin) + 0.5) / scale), 0.0, size - 1.0)); };
    // With a 100 pixel wide bitmap stretched over -50000 to 150000 the scale is 2000: target pixel
    // 0 gives 50000.5 / 2000, column 25, and pixel 799 gives 50799.5 / 2000, column 25 again. One
    // source column is then enough.
    const int firstX = source(visible.x1, rect.x1, scaleX, width);
    const int lastX = source(visible.x2 - 1, rect.x1, scaleX, width);
    const int firstY = source(visible.y1, rect.y1, scaleY, height);
    const int lastY = source(visible.y2 - 1, rect.y1, scaleY, height);
    // Only the source pixels that show are converted, not the whole bitmap.
    const wxImage piece =
        bitmap.GetSubBitmap(wxRect(firstX, firstY, lastX - firstX + 1, lastY - firstY + 1)).ConvertToImage();
    if (!piece.IsOk())
        return false;
    const int shownWidth = static_cast<int>(visible.x2 - visible.x1);
    const int shownHeight = static_cast<int>(visible.y2 - visible.y1);
    // Left uncleared, as the loop below writes every pixel, and every alpha value where there is
    // alpha.
    wxImage picked(shownWidth, shownHeight, false);
    if (piece.HasAlpha())
        picked.SetAlpha();
    // Nearest-neighbour copying never blends colours, so masked pixels keep the exact mask colour
    // and stay transparent.
    if (piece.HasMask())
        picked.SetMaskColour(piece.GetMaskRed(), piece.GetMaskGreen(), piece.GetMaskBlue());
    std::vector<int> columns(static_cast<size_t>(shownWidth));
    // The column for each x is the same in every row, so it is worked out once, relative to the
    // piece's left edge.
    for (int x = 0; x < shownWidth; ++x)
        columns[static_cast<size_t>(x)] = source(visible.x1 + x, rect.x1, scaleX, width) - firstX;
    for (int y = 0; y < shownHeight; ++y)
    {
        const int row = source(visible.y1 + y, rect.y1, scaleY, height) - firstY;
        for (int x = 0; x < shownWidth; ++x)
        {
            const int column = columns[static_cast<size_t>(x)];
            picked.SetRGB(x, y, piece.GetRed(column, row), piece.GetGreen(column, row), piece.GetBlue(column, row));
            if (piece.HasAlpha())
                picked.SetAlpha(x, y, piece.GetAlpha(column, row));
        }
    }
    shown = wxBitmap(picked);
    return shown.IsOk();
}
} // namespace

// Expects a rectangle in the surface's device pixels and picks one of three ways: cut out the
// visible pixels when the rectangle is too large for the toolkit, draw 1:1 when the sizes match,
// or else let the context scale. The area size matters only to the first.
void WebRendererWxWidgets::drawBitmapScaledOn(wxDC& surface, const wxBitmap& bitmap, const rect64& rect, s64 areaWidth,
                                              s64 areaHeight)
{
    const s64 width = rect.x2 - rect.x1;
    const s64 height = rect.y2 - rect.y1;
    if (width <= 0 || height <= 0 || bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0)
        return;
    if (!fitsToolkit(rect))
    {
        wxBitmap shown;
        rect64 visible;
        if (pickVisiblePixels(bitmap, rect, areaWidth, areaHeight, shown, visible))
            surface.DrawBitmap(shown, static_cast<int>(visible.x1), static_cast<int>(visible.y1), true);
        return;
    }
    if (width == bitmap.GetWidth() && height == bitmap.GetHeight())
    {
        surface.DrawBitmap(bitmap, static_cast<int>(rect.x1), static_cast<int>(rect.y1), true);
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
    // The user scale set next replaces the old one instead of multiplying it, and does not affect
    // the device origin, so the offset here is in unscaled pixels.
    surface.SetDeviceOrigin(oldOrigin.x + static_cast<int>(rect.x1), oldOrigin.y + static_cast<int>(rect.y1));
    surface.SetUserScale(sx, sy);
    surface.DrawBitmap(bitmap, 0, 0, true);
    // Both settings belong to the caller's context; left changed, they would shift and scale
    // whatever is drawn next.
    surface.SetUserScale(oldScaleX, oldScaleY);
    surface.SetDeviceOrigin(oldOrigin.x, oldOrigin.y);
}

void WebRendererWxWidgets::drawImage(s32 x, s32 y, WebImage* image)
{
    // drawPictureScaled does not do this itself, so it has to happen before any branch below
    // draws.
    applyPendingClip();
    auto* picture = dynamic_cast<WebImageWxWidgets*>(image);
    if (!dc || !picture)
        return;
    // Stamped before the visibility checks, so a picture asked for outside the target still counts
    // as used.
    picture->setLastUsedFrame(frameCounter);
    // An SVG drawing is rasterised for the size it is drawn at, its own at
    // scale 1; a position plus a size may pass the int limits.
    if (picture->isSVG())
    {
        drawPictureScaled(rect64(x, y, s64(x) + picture->getWidth(), s64(y) + picture->getHeight()), *picture);
        return;
    }
    wxBitmap* bitmap = picture->getBitmap();
    if (!bitmap || !bitmap->IsOk())
        return;
    const rect64 area(x, y, s64(x) + bitmap->GetWidth(), s64(y) + bitmap->GetHeight());
    if (!isUnitScale(getEffectiveScale()))
    {
        drawPictureScaled(area, *picture);
        return;
    }
    const rect64 r = docToDeviceRect64(area);
    // A bitmap that touches the target begins no further before it than its own size, which keeps
    // the int casts below in range.
    if (isOutsideTarget(r))
        return;
    dc->DrawBitmap(*bitmap, static_cast<int>(r.x1), static_cast<int>(r.y1), true);
}

// Takes document coordinates and converts them once; passing device coordinates would apply zoom
// and scroll twice. It is virtual, so drawImage and drawImageScaled reach the graphics context's
// version where a subclass has one.
void WebRendererWxWidgets::drawPictureScaled(const rect64& rect, WebImageWxWidgets& picture)
{
    if (!dc)
        return;
    const rect64 r = docToDeviceRect64(rect);
    if (isOutsideTarget(r) || r.x2 <= r.x1 || r.y2 <= r.y1)
        return;
    auto* svg = dynamic_cast<WebImageWxWidgetsSVG*>(&picture);
    if (!svg)
    {
        wxBitmap* bitmap = picture.getBitmap();
        if (bitmap && bitmap->IsOk())
            drawBitmapScaledOn(*dc, *bitmap, r, targetWidth, targetHeight);
        return;
    }
    // What of the picture lies on the target, in the picture's own pixels.
    const s64 fullWidth = r.x2 - r.x1;
    const s64 fullHeight = r.y2 - r.y1;
    // With r.x1 at -300, a full width of 1000 and a target 500 wide, this spans 300 to min(1000,
    // 800) = 800, the 500 pixels that show.
    const rect64 visible(std::max<s64>(0, -r.x1), std::max<s64>(0, -r.y1), std::min(fullWidth, targetWidth - r.x1),
                         std::min(fullHeight, targetHeight - r.y1));
    if (visible.x2 <= visible.x1 || visible.y2 <= visible.y1)
        return;
    rect64 part;
    // The bitmap returned starts at part, not necessarily at visible, so part's corner is what
    // gets added to r's when drawing.
    wxBitmap* bitmap = svg->getBitmapCovering(fullWidth, fullHeight, visible, frameCounter, part);
    if (!bitmap || !bitmap->IsOk())
        return;
    // The part overlaps the target, so its corner is near it.
    dc->DrawBitmap(*bitmap, static_cast<int>(r.x1 + part.x1), static_cast<int>(r.y1 + part.y1), true);
}

// Without a target image the rectangle is in document coordinates and smooth has no effect. With
// one, it is in that image's own pixels, untouched by zoom and scroll, and smooth resamples raster
// pictures.
void WebRendererWxWidgets::drawImageScaled(const recti& rect, WebImage* image, WebImage* target, bool smooth)
{
    applyPendingClip();
    auto* picture = dynamic_cast<WebImageWxWidgets*>(image);
    const rect64 area = widen(rect);
    const s64 width = area.x2 - area.x1;
    const s64 height = area.y2 - area.y1;
    if (!picture || width <= 0 || height <= 0)
        return;
    if (!target)
    {
        drawPictureScaled(area, *picture);
        return;
    }

    // Image pixels: the rectangle is the size the picture is drawn at.
    wxBitmap* surfaceBitmap = targetBitmap(target);
    // Checked before scaling, which allocates a picture of the full requested size.
    if (!surfaceBitmap || !isImageSizeAllowed(width, height))
        return;
    auto* svg = dynamic_cast<WebImageWxWidgetsSVG*>(picture);
    if (smooth && !svg)
    {
        if (!picture->getWxImage().IsOk())
            return;
        // For a picture 1000 wide, a width of 501 or more is bicubic and 500 or less uses high
        // quality, which averages source pixels when both sides shrink, where bicubic would skip
        // some.
        const wxImageResizeQuality quality =
            width > picture->getWidth() / 2 ? wxIMAGE_QUALITY_BICUBIC : wxIMAGE_QUALITY_HIGH;
        const wxBitmap scaled(picture->getWxImage().Scale(static_cast<int>(width), static_cast<int>(height), quality));
        wxMemoryDC imageDC(*surfaceBitmap);
        imageDC.DrawBitmap(scaled, rect.x1, rect.y1, true);
        return;
    }
    // Must precede getBitmap, so that the drawing is rasterised for this size and not stretched
    // from another.
    if (svg)
        svg->setRequestedSize(static_cast<s32>(width), static_cast<s32>(height), frameCounter);
    wxBitmap* bitmap = picture->getBitmap();
    if (!bitmap || !bitmap->IsOk())
        return;
    wxMemoryDC imageDC(*surfaceBitmap);
    // The limits are those of the image drawn on, not of the renderer's target.
    drawBitmapScaledOn(imageDC, *bitmap, area, surfaceBitmap->GetWidth(), surfaceBitmap->GetHeight());
}

// Returns null when the size is refused or the pixels cannot be allocated. A cached image gets one
// reference more than an uncached one.
WebImage* WebRendererWxWidgets::createImage(const stringw& name, s32 width, s32 height, bool withoutBitmap,
                                            bool keepOutOfCache, bool withAlpha, bool autoRelease)
{
    if (!isImageSizeAllowed(width, height))
        return nullptr;
    wxImage pixels(width, height, true);
    if (!pixels.IsOk())
        return nullptr;
    // The pixels start black, and this makes them fully opaque, not transparent.
    if (withAlpha)
        pixels.InitAlpha();
    // autoRelease always leads to the cache; without it, either of the other two flags keeps the
    // image out.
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

// The renderer keeps the reference, so callers must grab the image to hold on to it. Null means a
// bad index, no provider yet, or no valid bitmap from it.
WebImage* WebRendererWxWidgets::getBuiltInImage(s32 index)
{
    if (index < 0 || index >= BuiltInImageCount)
        return nullptr;
    // Made on first use: the application registers its picture provider
    // after the renderer exists.
    if (!builtInImages[index] && !builtInImagesAsked[index])
    {
        INamedBitmapProvider* provider = namedBitmapProviderSlot.get();
        // Returns without marking the picture as asked for, so a later call tries again once a
        // provider is registered.
        if (!provider)
            return nullptr;
        // Set before the answer is known: a picture the provider cannot supply is not requested
        // again at every draw.
        builtInImagesAsked[index] = true;
        const wxBitmap bitmap = provider->getNamedBitmap(builtInPictures[index].name, builtInPictures[index].size);
        if (bitmap.IsOk())
            builtInImages[index] = RefPtr<WebImageWxWidgets>::adopt(
                new WebImageWxWidgets(bitmap.ConvertToImage(), stringw(), false, false));
    }
    return builtInImages[index].get();
}

} // namespace kem::render
