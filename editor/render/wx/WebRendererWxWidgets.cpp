#include "render/wx/WebRendererWxWidgets.h"

#include "core/FileHelpers.h"
#include "core/IReadFile.h"
#include "core/platform/ImageHeaderSize.h"
#include "core/platform/kemSystemFiles.h"
#include "render/PixelRounding.h"
#include "render/wx/INamedBitmapProvider.h"
#include "render/wx/WebImageWxWidgets.h"
#include "render/wx/WebImageWxWidgetsSVG.h"
#include "render/wx/WxText.h"

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/renderer.h>
#include <wx/wfstream.h>
#include <wx/wx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace kem::render
{
using kem::core::array;
using kem::core::position2df;
using kem::core::position2di;
using kem::core::rectf;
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

// Pictures with more pixels than this are offered for reduction.
constexpr s64 ReduceThresholdPixels = 1440000;
constexpr s32 ReducedMaxSide = 1200;
// Font point sizes are kept in a range the text engine handles.
constexpr s32 MinPointSize = 1;
constexpr s32 MaxPointSize = 4096;

// The toolkit's stream seen as one of our read streams, so that the header
// reader looks at the very file the toolkit is about to decode.
class ToolkitReadStream final : public kem::io::IReadFile
{
public:
    explicit ToolkitReadStream(wxInputStream& stream) : stream(stream) {}

    s32 read(void* buffer, u32 sizeToRead) override
    {
        stream.Read(buffer, sizeToRead);
        return static_cast<s32>(stream.LastRead());
    }
    bool seek(s32 finalPos, bool relativeMovement = false) override
    {
        const wxFileOffset target = relativeMovement ? stream.TellI() + finalPos : finalPos;
        if (target < 0 || target > getSize())
            return false;
        return stream.SeekI(target) == target;
    }
    s32 getSize() const override
    {
        const wxFileOffset length = stream.GetLength();
        return length < 0 ? 0 : static_cast<s32>(std::min<wxFileOffset>(length, std::numeric_limits<s32>::max()));
    }
    s32 getPos() const override { return static_cast<s32>(std::max<wxFileOffset>(stream.TellI(), 0)); }
    const char* getFileName() const override { return ""; }
    const char16_t* getFileNameW() const override { return u""; }

private:
    wxInputStream& stream;
};

// The toolkit allocates a picture's pixels before anyone can look at its
// size, so a small file that declares a huge picture is judged by its header
// first. A header that cannot be read is refused; a format the reader does
// not know is decoded and checked afterwards, as always.
bool isDeclaredSizeAllowed(wxInputStream& stream)
{
    ToolkitReadStream file(stream);
    const kem::core::SImageHeaderSize declared = kem::core::readImageHeaderSize(&file);
    switch (declared.status)
    {
    case kem::core::EImageHeaderStatus::Known:
        return isImageSizeAllowed(declared.width, declared.height);
    case kem::core::EImageHeaderStatus::Malformed:
        return false;
    case kem::core::EImageHeaderStatus::UnknownFormat:
        break;
    }
    return true;
}

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// 32-bit FNV-1a over the UTF-16 units: short, stable between runs, enough to
// keep the copies of equally named pictures from different folders apart.
u32 pathHash(const stringw& path)
{
    u32 hash = 2166136261u;
    for (u32 i = 0; i < path.size(); ++i)
    {
        hash ^= path[i] & 0xff;
        hash *= 16777619u;
        hash ^= path[i] >> 8;
        hash *= 16777619u;
    }
    return hash;
}

stringw hexText(u32 value)
{
    static const char16_t digits[] = u"0123456789abcdef";
    stringw text;
    for (s32 shift = 28; shift >= 0; shift -= 4)
        text.append(digits[(value >> shift) & 0xf]);
    return text;
}

// Saves in the format the path's extension names, through a file we open
// ourselves: the exact path, no pipes or devices, and with refuseSymlink no
// link as the last part. A failed save removes the partial file.
bool saveImageByExtension(const wxImage& image, const stringw& path, bool refuseSymlink)
{
    stringw extension;
    kem::core::getFileBasename(path, true, &extension);
    if (path.empty() || extension.empty())
        return false;
    extension.make_lower();
    wxImageHandler* handler = wxImage::FindHandler(toWx(extension), wxBITMAP_TYPE_ANY);
    if (!handler)
        return false;

    s32 size = 0;
    std::FILE* file = kem::platform::openRegularFile(path, kem::platform::EFileAccess::Write, refuseSymlink, size);
    if (!file)
        return false;
    bool saved = false;
    {
        wxLogNull noToolkitMessages;
        wxFFileOutputStream stream(file); // takes the file over
        saved = stream.IsOk() && image.SaveFile(stream, handler->GetType()) && stream.Close();
    }
    if (!saved)
        kem::platform::removeFile(path);
    return saved;
}

wxBrush makeBrush(bool fill, u32 color)
{
    if (!fill)
        return *wxTRANSPARENT_BRUSH;
    return wxBrush(WebRendererWxWidgets::colourFromARGB(color));
}
} // namespace

WebRendererWxWidgets::WebRendererWxWidgets() : WebRenderer(nullptr, 0)
{
    fontStyle.fontFamily = u"invalidfont";
    const wxArrayString faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false);
    for (const wxString& face : faces)
        faceNames.push_back(fromWx(face.Lower()));
}

WebRendererWxWidgets::~WebRendererWxWidgets()
{
    detach();
    for (WebImageWxWidgets*& picture : builtInImages)
    {
        if (picture)
            picture->drop();
        picture = nullptr;
    }
}

void WebRendererWxWidgets::detach()
{
    if (offscreen && offscreenDC)
        offscreenDC->SelectObject(wxNullBitmap);
    offscreen = false;
    offscreenBitmap.reset();
    offscreenDC = nullptr;
    onCallerDC = false;
    plain = 0;
    if (ownsDC)
        delete dc;
    ownsDC = false;
    dc = nullptr;
    measureBitmap.reset();
    begun = false;
}

bool WebRendererWxWidgets::setTarget(wxDC* newDC, f32 newZoom, f32 newDeviceScale, s32 width, s32 height,
                                     s32 newScrollX, s32 newScrollY, WebHierarchicalElement* edited,
                                     WebHierarchicalElement* selected, s32 newMode)
{
    if (begun)
        return false;
    // Aging runs when a context is attached (one frame), not when the
    // scoped guard detaches it again, so an image lives the same number of
    // frames however the paints are bracketed.
    if (newDC)
        releaseUnusedImages(false);
    setTargetFields(edited, selected, newMode);
    setTargetArea(width, height, newScrollX, newScrollY);
    dc = newDC;
    setZoom(newZoom);
    setDeviceScale(newDeviceScale);
    ownsDC = false;
    if (dc)
    {
        advanceFrame();
        WebImageWxWidgets::dropStaleSizedBitmapsEverywhere(frameCounter);
    }
    return true;
}

bool WebRendererWxWidgets::beginMeasuring()
{
    if (begun)
        return false;
    offscreen = false;
    // A memory context measures like the screen on GTK 3 (logical pixels)
    // without touching the display's own context.
    measureBitmap = std::make_unique<wxBitmap>(16, 16, 24);
    auto* memoryDC = new wxMemoryDC(*measureBitmap);
    if (!setTarget(memoryDC, 1.0f, 1.0f, 640, 480, 0, 0, nullptr, nullptr, 0))
    {
        delete memoryDC;
        measureBitmap.reset();
        return false;
    }
    begun = true;
    ownsDC = true;
    return true;
}

bool WebRendererWxWidgets::beginOffscreen(s32 width, s32 height, s32 newMode, s32 newScrollX, s32 newScrollY)
{
    if (begun || !isImageSizeAllowed(width, height))
        return false;
    auto bitmap = std::make_unique<wxBitmap>(width, height, 24);
    if (!bitmap->IsOk())
        return false;
    auto* memoryDC = new wxMemoryDC(*bitmap);
    if (!setTarget(memoryDC, 1.0f, 1.0f, width, height, newScrollX, newScrollY, nullptr, nullptr, newMode))
    {
        delete memoryDC;
        return false;
    }
    offscreen = true;
    offscreenBitmap = std::move(bitmap);
    offscreenDC = memoryDC;
    begun = true;
    ownsDC = true;
    return true;
}

bool WebRendererWxWidgets::beginOnDC(wxDC* callerDC, f32 newZoom, s32 width, s32 height, bool plainFlag, s32 newMode)
{
    if (begun || !callerDC)
        return false;
    if (!setTarget(callerDC, newZoom, 1.0f, width, height, 0, 0, nullptr, nullptr, 0))
        return false;
    plain = plainFlag ? 1 : 0;
    begun = true;
    ownsDC = false;
    onCallerDC = true;
    mode = newMode;
    return true;
}

void WebRendererWxWidgets::end()
{
    detach();
}

bool WebRendererWxWidgets::saveOffscreen(const stringw& path)
{
    if (!offscreen || !offscreenDC || !offscreenBitmap)
        return false;
    if (path.empty())
    {
        if (wxTheClipboard->Open())
        {
            wxTheClipboard->Clear();
            wxTheClipboard->SetData(new wxBitmapDataObject(*offscreenBitmap));
            wxTheClipboard->Close();
            return true;
        }
        return false;
    }
    wxImage picture = offscreenBitmap->ConvertToImage();
    if (!picture.IsOk())
        return false;
    picture.SetOption(wxIMAGE_OPTION_QUALITY, wxString("92"));
    return saveImageByExtension(picture, path, false);
}

bool WebRendererWxWidgets::isActive() const
{
    return offscreen || begun || onCallerDC;
}

// --- mapping ---

rectf WebRendererWxWidgets::docToDeviceRectF(const rectf& rect) const
{
    rectf r(rect.x1 - scrollX, rect.y1 - scrollY, rect.x2 - scrollX, rect.y2 - scrollY);
    const f32 scale = getEffectiveScale();
    if (isUnitScale(scale))
        return r;
    return rectf(r.x1 * scale, r.y1 * scale, r.x2 * scale, r.y2 * scale);
}

recti WebRendererWxWidgets::docToDeviceRect(const recti& rect) const
{
    recti r(rect.x1 - scrollX, rect.y1 - scrollY, rect.x2 - scrollX, rect.y2 - scrollY);
    const f64 scale = getEffectiveScale();
    if (isUnitScale(getEffectiveScale()))
        return r;
    return recti(roundToInt(r.x1 * scale), roundToInt(r.y1 * scale), roundToInt(r.x2 * scale),
                 roundToInt(r.y2 * scale));
}

position2df WebRendererWxWidgets::docToDevicePointF(f32 x, f32 y) const
{
    const f32 scale = getEffectiveScale();
    return position2df((x - scrollX) * scale, (y - scrollY) * scale);
}

position2di WebRendererWxWidgets::docToDevicePoint(s32 x, s32 y) const
{
    const f64 scale = getEffectiveScale();
    if (isUnitScale(getEffectiveScale()))
        return position2di(x - scrollX, y - scrollY);
    return position2di(roundToInt((x - scrollX) * scale), roundToInt((y - scrollY) * scale));
}

bool WebRendererWxWidgets::isOutsideTarget(const recti& mapped) const
{
    return mapped.x2 < 0 || targetWidth < mapped.x1 || mapped.y2 < 0 || targetHeight < mapped.y1;
}

bool WebRendererWxWidgets::isRectVisible(const recti& rect) const
{
    return !isOutsideTarget(docToDeviceRect(rect));
}

// --- clipping ---

void WebRendererWxWidgets::setClipRect(const recti& rect)
{
    if (!dc)
        return;
    const recti r = docToDeviceRect(rect);
    dc->SetClippingRegion(r.x1, r.y1, r.getWidth(), r.getHeight());
}

wxRegion WebRendererWxWidgets::makePolygonRegion(const array<position2df>& points) const
{
    std::vector<wxPoint> mapped;
    mapped.reserve(points.size());
    for (const position2df& p : points)
    {
        const position2df d = docToDevicePointF(p.X, p.Y);
        mapped.emplace_back(roundToInt(d.X), roundToInt(d.Y));
    }
    return wxRegion(mapped.size(), mapped.data(), wxODDEVEN_RULE);
}

wxRegion WebRendererWxWidgets::makeOutsideRegion(const array<position2df>& points) const
{
    wxRegion outside(0, 0, targetWidth, targetHeight);
    outside.Subtract(makePolygonRegion(points));
    return outside;
}

void WebRendererWxWidgets::setClipPolygon(const array<position2df>& points)
{
    if (!dc || points.empty())
        return;
    dc->SetDeviceClippingRegion(makePolygonRegion(points));
}

void WebRendererWxWidgets::setClipOutsidePolygon(const array<position2df>& points)
{
    if (!dc || points.empty())
        return;
    dc->SetDeviceClippingRegion(makeOutsideRegion(points));
}

void WebRendererWxWidgets::resetClip()
{
    if (dc)
        dc->DestroyClippingRegion();
}

// --- shapes ---

wxColour WebRendererWxWidgets::colourFromARGB(u32 argb)
{
    return wxColour((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, (argb >> 24) & 0xff);
}

wxPen WebRendererWxWidgets::makePen(u32 color, s32 width, bool dotted, bool dashed) const
{
    if (width <= 0)
        return *wxTRANSPARENT_PEN;
    wxPenStyle style = wxPENSTYLE_SOLID;
    if (dotted)
        style = wxPENSTYLE_DOT;
    else if (dashed)
        style = wxPENSTYLE_SHORT_DASH;
    return wxPen(colourFromARGB(color), width, style);
}

wxBitmap* WebRendererWxWidgets::targetBitmap(WebImage* target)
{
    auto* image = dynamic_cast<WebImageWxWidgets*>(target);
    if (!image || image->isSVG())
        return nullptr;
    wxBitmap* bitmap = image->getBitmap();
    return bitmap && bitmap->IsOk() ? bitmap : nullptr;
}

void WebRendererWxWidgets::clear(u32 color, WebImage* target)
{
    if (target)
    {
        wxBitmap* bitmap = targetBitmap(target);
        if (!bitmap)
            return;
        wxMemoryDC imageDC(*bitmap);
        imageDC.SetBackground(wxBrush(colourFromARGB(color)));
        imageDC.Clear();
        return;
    }
    if (!dc)
        return;
    dc->SetBackground(wxBrush(colourFromARGB(color)));
    dc->Clear();
}

void WebRendererWxWidgets::fillRect(const recti& rect, u32 fillColor, s32 lineWidth, u32 lineColor, bool dotted,
                                    bool dashed, bool, WebImage* target)
{
    const wxPen pen = makePen(lineColor, lineWidth, dotted, dashed);
    const wxBrush brush(colourFromARGB(fillColor));
    if (target)
    {
        wxBitmap* bitmap = targetBitmap(target);
        if (!bitmap)
            return;
        wxMemoryDC imageDC(*bitmap);
        imageDC.SetPen(pen);
        imageDC.SetBrush(brush);
        imageDC.DrawRectangle(rect.x1, rect.y1, rect.getWidth(), rect.getHeight());
        return;
    }
    if (!dc)
        return;
    const recti r = docToDeviceRect(rect);
    dc->SetPen(pen);
    dc->SetBrush(brush);
    dc->DrawRectangle(r.x1, r.y1, r.getWidth(), r.getHeight());
}

void WebRendererWxWidgets::drawRectOutline(const recti& rect, u32 color, s32 width, bool dotted, bool dashed)
{
    if (!dc || width <= 0)
        return;
    const recti r = docToDeviceRect(rect);
    dc->SetPen(makePen(color, width, dotted, dashed));
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawRectangle(r.x1, r.y1, r.getWidth(), r.getHeight());
}

void WebRendererWxWidgets::drawBitmap(s32 x, s32 y, const wxBitmap* bitmap, bool useMask)
{
    if (!dc || !bitmap || !bitmap->IsOk())
        return;
    const position2di p = docToDevicePoint(x, y);
    dc->DrawBitmap(*bitmap, p.X, p.Y, useMask);
}

void WebRendererWxWidgets::drawLine(s32 x1, s32 y1, s32 x2, s32 y2, u32 color, s32 width, bool dotted, bool dashed)
{
    if (!dc || width <= 0)
        return;
    const position2di a = docToDevicePoint(x1, y1);
    const position2di b = docToDevicePoint(x2, y2);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->SetPen(makePen(color, width, dotted, dashed));
    dc->DrawLine(a.X, a.Y, b.X, b.Y);
}

void WebRendererWxWidgets::drawGradientRect(const recti& rect, u32 firstColor, u32 secondColor, bool vertical)
{
    if (!dc || rect.getWidth() <= 0 || rect.getHeight() <= 0)
        return;
    const recti r = docToDeviceRect(rect);
    if (isOutsideTarget(r))
        return;
    dc->GradientFillLinear(wxRect(r.x1, r.y1, r.getWidth(), r.getHeight()), colourFromARGB(firstColor),
                           colourFromARGB(secondColor), vertical ? wxDOWN : wxRIGHT);
}

void WebRendererWxWidgets::drawNativeControl(const recti& rect, s32 kind)
{
    if (!dc)
        return;
    const recti r = docToDeviceRect(rect);
    if (isOutsideTarget(r))
        return;
    // The application's top window is its main frame; GTK 3 draws the
    // controls from its theme and needs no particular window.
    wxWindow* window = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    wxRendererNative& native = wxRendererNative::Get();
    const wxRect area(r.x1, r.y1, r.getWidth(), r.getHeight());
    switch (kind)
    {
    case 0:
        native.DrawPushButton(window, *dc, area, 0);
        break;
    case 1:
        native.DrawCheckBox(window, *dc, area, 0);
        break;
    case 2:
        native.DrawCheckBox(window, *dc, area, wxCONTROL_CHECKED);
        break;
    case 3:
        native.DrawComboBoxDropButton(window, *dc, area, 0);
        break;
    case 4:
        native.DrawRadioBitmap(window, *dc, area, 0);
        break;
    case 5:
        native.DrawRadioBitmap(window, *dc, area, wxCONTROL_CHECKED);
        break;
    default:
        break;
    }
}

void WebRendererWxWidgets::drawPolygon(const array<position2df>& points, bool fill, u32 fillColor, s32 lineWidth,
                                       u32 lineColor, bool dotted, bool dashed, f32 offsetX, f32 offsetY, const u32*,
                                       bool, WebImage* target)
{
    if (points.empty())
        return;
    std::vector<wxPoint> vertices;
    vertices.reserve(points.size());
    for (const position2df& p : points)
    {
        if (target)
            vertices.emplace_back(roundToInt(p.X + offsetX), roundToInt(p.Y + offsetY));
        else
        {
            const position2df d = docToDevicePointF(p.X + offsetX, p.Y + offsetY);
            vertices.emplace_back(roundToInt(d.X), roundToInt(d.Y));
        }
    }
    auto drawOn = [&](wxDC& surface)
    {
        surface.SetPen(makePen(lineColor, lineWidth, dotted, dashed));
        surface.SetBrush(makeBrush(fill, fillColor));
        surface.DrawPolygon(static_cast<int>(vertices.size()), vertices.data(), 0, 0, wxODDEVEN_RULE);
    };
    if (target)
    {
        wxBitmap* bitmap = targetBitmap(target);
        if (!bitmap)
            return;
        wxMemoryDC imageDC(*bitmap);
        drawOn(imageDC);
        return;
    }
    if (dc)
        drawOn(*dc);
}

void WebRendererWxWidgets::drawEllipse(const recti& rect, bool fill, u32 fillColor, s32 lineWidth, u32 lineColor,
                                       bool dotted, bool dashed, const u32*, bool)
{
    if (!dc)
        return;
    const recti r = docToDeviceRect(rect);
    dc->SetPen(makePen(lineColor, lineWidth, dotted, dashed));
    dc->SetBrush(makeBrush(fill, fillColor));
    dc->DrawEllipse(r.x1, r.y1, r.getWidth(), r.getHeight());
}

// --- images ---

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
        INamedBitmapProvider* provider = getNamedBitmapProvider();
        if (!provider)
            return nullptr;
        builtInImagesAsked[index] = true;
        const wxBitmap bitmap = provider->getNamedBitmap(builtInPictures[index].name, builtInPictures[index].size);
        if (bitmap.IsOk())
            builtInImages[index] = new WebImageWxWidgets(bitmap.ConvertToImage(), stringw(), false, false);
    }
    return builtInImages[index];
}

bool WebRendererWxWidgets::readRasterFile(const stringw& path, wxImage& image)
{
    s32 size = 0;
    std::FILE* file = kem::platform::openRegularFile(path, kem::platform::EFileAccess::Read, false, size);
    if (!file)
        return false;
    wxLogNull noToolkitMessages;
    wxFFileInputStream stream(file); // takes the file over
    if (!stream.IsOk() || !isDeclaredSizeAllowed(stream))
        return false;
    wxImage loaded;
    if (!loaded.LoadFile(stream, wxBITMAP_TYPE_ANY) || !loaded.IsOk())
        return false;
    if (!isImageSizeAllowed(loaded.GetWidth(), loaded.GetHeight()))
        return false;
    image = loaded;
    return true;
}

void WebRendererWxWidgets::loadImage(WebImage* image)
{
    auto* picture = dynamic_cast<WebImageWxWidgets*>(image);
    if (!picture)
        return;
    if (auto* svg = dynamic_cast<WebImageWxWidgetsSVG*>(picture))
    {
        if (std::unique_ptr<SvgDrawing> drawing = loadSvgFile(svg->fileName))
            svg->setSVG(std::move(drawing));
        return;
    }
    wxImage pixels;
    if (readRasterFile(picture->fileName, pixels))
        picture->setImage(pixels);
}

std::unique_ptr<SvgDrawing> WebRendererWxWidgets::loadSvgFile(const stringw& path)
{
    return SvgDrawing::loadFile(path);
}

void WebRendererWxWidgets::computeReducedSize(s32 width, s32 height, s32& newWidth, s32& newHeight)
{
    newWidth = ReducedMaxSide;
    newHeight = static_cast<s32>(static_cast<f32>(height) / static_cast<f32>(width) * ReducedMaxSide);
    if (newHeight > ReducedMaxSide)
    {
        newHeight = ReducedMaxSide;
        newWidth = static_cast<s32>(static_cast<f32>(width) / static_cast<f32>(height) * ReducedMaxSide);
    }
    // A very thin picture keeps at least one pixel across.
    if (newWidth < 1)
        newWidth = 1;
    if (newHeight < 1)
        newHeight = 1;
}

stringw WebRendererWxWidgets::makeReducedImagePath(const stringw& sourcePath, s32 width, s32 height)
{
    char16_t folder[4096];
    if (kem::core::getTempPath(4096, folder) == 0)
        return stringw();
    stringw extension;
    const stringw base = kem::core::getFileBasename(sourcePath, false, &extension);
    stringw path(folder);
    if (path.lastChar() != u'/')
        path += u'/';
    path += base;
    path += u'_';
    path += stringw(width);
    path += u'x';
    path += stringw(height);
    path += u'_';
    path += hexText(pathHash(sourcePath));
    if (!extension.empty())
    {
        path += u'.';
        path += extension;
    }
    return path;
}

WebImage* WebRendererWxWidgets::loadImageFile(const stringw& path, bool offerReduce)
{
    if (path.size() > 4)
    {
        stringw extension = path.subString(static_cast<s32>(path.size()) - 4, 4);
        extension.make_lower();
        if (extension == u".svg")
        {
            std::unique_ptr<SvgDrawing> drawing = loadSvgFile(path);
            if (!drawing)
                return nullptr;
            return new WebImageWxWidgetsSVG(wxImage(), path, false, false, std::move(drawing));
        }
    }

    wxImage pixels;
    if (!readRasterFile(path, pixels))
        return nullptr;
    stringw name = path;
    const s32 width = pixels.GetWidth();
    const s32 height = pixels.GetHeight();
    if (offerReduce && static_cast<s64>(width) * height > ReduceThresholdPixels)
    {
        s32 newWidth = 0;
        s32 newHeight = 0;
        computeReducedSize(width, height, newWidth, newHeight);
        const stringw reducedPath = makeReducedImagePath(path, newWidth, newHeight);
        if (!reducedPath.empty())
        {
            if (WebImage* reduced = findCached(normalizeImageName(reducedPath)))
            {
                reduced->grab();
                return reduced;
            }
        }
        if (decideReduce(path, width, height))
        {
            pixels = pixels.Scale(newWidth, newHeight, wxIMAGE_QUALITY_HIGH);
            pixels.SetOption(wxIMAGE_OPTION_QUALITY, wxString("92"));
            // The private folder is ours alone, but a planted link must
            // still not redirect the write.
            if (!reducedPath.empty() && saveImageByExtension(pixels, reducedPath, true))
                name = reducedPath;
        }
    }
    return new WebImageWxWidgets(pixels, name, false, false);
}

// --- text ---

void WebRendererWxWidgets::setInstalledFaceNames(const array<stringw>& names)
{
    faceNames.clear();
    for (const stringw& name : names)
        faceNames.push_back(fromWx(toWx(name).Lower()));
    // The cached font may have been resolved against the old list.
    fontZoom = -1.0f;
}

bool WebRendererWxWidgets::isFaceInstalled(const wxString& face) const
{
    const stringw key = fromWx(face.Lower());
    for (const stringw& installed : faceNames)
        if (installed == key)
            return true;
    return false;
}

wxString WebRendererWxWidgets::resolveFontFamily(const TextStyle& style) const
{
    const stringw& list = style.fontFamily;
    if (list.empty())
        return wxString("Arial");
    const s32 firstComma = list.findFirst(u',');
    if (firstComma < 0)
        return toWx(list);
    const wxString first = toWx(list.subString(0, firstComma));
    if (!enumerateFaces || isFaceInstalled(first))
        return first;

    // The name between `from` and the next comma (or the end); `comma`
    // receives that comma's index, -1 at the end.
    auto nameFrom = [&list](u32 from, s32& comma)
    {
        comma = list.findNext(u',', from);
        const s32 end = comma < 0 ? static_cast<s32>(list.size()) : comma;
        return list.subString(static_cast<s32>(from), end - static_cast<s32>(from));
    };

    s32 secondComma = -1;
    stringw second = nameFrom(static_cast<u32>(firstComma) + 1, secondComma);
    if (second.empty())
        return wxString("Arial");
    second.trim();
    if (secondComma < 0)
        return toWx(second);
    if (second.empty())
        return wxString();
    if (isFaceInstalled(toWx(second)))
        return toWx(second);

    s32 thirdComma = -1;
    stringw third = nameFrom(static_cast<u32>(secondComma) + 1, thirdComma);
    if (third.empty())
        return wxString("Arial");
    third.trim();
    if (third.empty())
        return wxString();
    if (isFaceInstalled(toWx(third)))
        return toWx(third);
    return wxString("Arial");
}

wxFont WebRendererWxWidgets::makeFont(const TextStyle& style)
{
    const s32 styleBits = TextStyle::Italic | TextStyle::Bold | TextStyle::Underline;
    if (font && fontStyle.size == style.size && fontStyle.fontFamily == style.fontFamily &&
        (fontStyle.flags & styleBits) == (style.flags & styleBits) && std::fabs(zoom - fontZoom) <= 0.000001f)
        return *font;

    fontZoom = zoom;
    s32 points = roundToInt(static_cast<f64>(style.size) * zoom);
    points = points < MinPointSize ? MinPointSize : (points > MaxPointSize ? MaxPointSize : points);
    wxFontInfo info(points);
    info.Family(wxFONTFAMILY_DEFAULT)
        .Style((style.flags & TextStyle::Italic) ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL)
        .Weight((style.flags & TextStyle::Bold) ? 700 : 400)
        .Underlined((style.flags & TextStyle::Underline) != 0)
        .FaceName(resolveFontFamily(style));
    font = std::make_unique<wxFont>(info);
    fontStyle = style;
    return *font;
}

void WebRendererWxWidgets::selectFont(const TextStyle& style)
{
    if (dc)
        dc->SetFont(makeFont(style));
}

void WebRendererWxWidgets::getTextSize(const stringw& text, const TextStyle& style, s32& width, s32& height)
{
    width = 0;
    height = 0;
    if (!dc)
        return;
    selectFont(style);
    const wxString wxText = toWx(text);
    wxCoord w = 0;
    wxCoord h = 0;
    dc->GetTextExtent(wxText, &w, &h);
    // A single line's width is the last prefix extent, so it equals the sum
    // of getCharWidths exactly.
    if (!wxText.empty() && wxText.Find('\n') == wxNOT_FOUND)
    {
        wxArrayInt extents;
        if (dc->GetPartialTextExtents(wxText, extents) && !extents.empty())
            w = extents.back();
    }
    width = targetToDocument(w);
    height = targetToDocument(h);
}

void WebRendererWxWidgets::getCharWidths(const stringw& text, const TextStyle& style, array<s32>& widths)
{
    const u32 length = text.size();
    widths.set_used(length);
    for (u32 i = 0; i < length; ++i)
        widths[i] = 0;
    if (!dc || length == 0)
        return;
    selectFont(style);
    wxArrayInt extents;
    if (!dc->GetPartialTextExtents(toWx(text), extents))
        return;
    // Widths are differences of rounded prefix extents, so rounding never
    // accumulates; one toolkit character is one code point, which is two
    // units for a surrogate pair (the second gets 0).
    s32 previous = 0;
    u32 character = 0;
    for (u32 i = 0; i < length; ++character)
    {
        const s32 prefix = character < extents.size() ? targetToDocument(extents[character]) : previous;
        widths[i] = prefix - previous;
        previous = prefix;
        if (isHighSurrogate(text[i]) && i + 1 < length && isLowSurrogate(text[i + 1]))
            i += 2;
        else
            ++i;
    }
}

s32 WebRendererWxWidgets::getFontHeight(const TextStyle& style)
{
    if (!dc)
        return 0;
    const wxFont styleFont = makeFont(style);
    wxCoord w = 0;
    wxCoord h = 0;
    dc->GetTextExtent(wxString("H"), &w, &h, nullptr, nullptr, &styleFont);
    return targetToDocument(h);
}

void WebRendererWxWidgets::drawText(s32 x, s32 y, const TextStyle& style, const stringw& text, s32, WebImage* target)
{
    if (target)
    {
        wxBitmap* bitmap = targetBitmap(target);
        if (!bitmap)
            return;
        // Image pixels: the font is made for zoom 1.
        const f32 savedZoom = zoom;
        zoom = 1.0f;
        const wxFont imageFont = makeFont(style);
        zoom = savedZoom;
        wxMemoryDC imageDC(*bitmap);
        imageDC.SetFont(imageFont);
        imageDC.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        imageDC.SetTextForeground(colourFromARGB(style.color));
        imageDC.DrawText(toWx(text), x, y);
        return;
    }
    if (!dc)
        return;
    const position2di p = docToDevicePoint(x, y);
    selectFont(style);
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc->SetTextForeground(colourFromARGB(style.color));
    dc->DrawText(toWx(text), p.X, p.Y);
}
} // namespace kem::render
