#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"

#include "core/PixelRounding.h"
#include "render/wx/WebImageWxWidgets.h"
#include "render/wx/WxText.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/wx.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kem::render
{
using kem::core::array;
using kem::core::position2df;
using kem::core::rectf;
using kem::core::recti;
using kem::core::roundToInt;
using kem::core::stringw;

namespace
{
// Largest resampled copy of a picture kept for drawing (a 2048 x 2048
// area); beyond it the graphics context scales at every paint.
constexpr s64 MaxSizedCopyPixels = s64(2048) * 2048;

// A linear gradient from `from` at the start point to `to` at the end point,
// through the middle of the box: top to bottom when vertical, else left to right.
wxGraphicsBrush gradientBrush(wxGraphicsContext& surface, f64 minX, f64 minY, f64 maxX, f64 maxY, bool vertical,
                              u32 from, u32 to)
{
    const wxColour start = WebRendererWxWidgets::colourFromARGB(from);
    const wxColour stop = WebRendererWxWidgets::colourFromARGB(to);
    if (vertical)
    {
        const f64 centerX = (minX + maxX) / 2;
        return surface.CreateLinearGradientBrush(centerX, minY, centerX, maxY, start, stop);
    }
    const f64 centerY = (minY + maxY) / 2;
    return surface.CreateLinearGradientBrush(minX, centerY, maxX, centerY, start, stop);
}
} // namespace

WebRendererWxWidgetsGraphicsContext::WebRendererWxWidgetsGraphicsContext() = default;

WebRendererWxWidgetsGraphicsContext::~WebRendererWxWidgetsGraphicsContext()
{
    // Before the base class deletes a context the graphics context draws on.
    releaseGraphicsContext();
}

void WebRendererWxWidgetsGraphicsContext::releaseGraphicsContext()
{
    // Releasing the context undoes the clips it set on the shared Cairo
    // context, so what still waits is drawn while they hold.
    drawWaiting();
    gc.reset();
    gcMemoryDC.reset();
    gcMemoryBitmap.reset();
}

bool WebRendererWxWidgetsGraphicsContext::isGraphicsContextInUse() const
{
    return gc && !isPlainTarget();
}

bool WebRendererWxWidgetsGraphicsContext::setTarget(wxDC* newDC, f32 newZoom, f32 newDeviceScale, s32 width, s32 height,
                                                    s32 newScrollX, s32 newScrollY, WebHierarchicalElement* edited,
                                                    WebHierarchicalElement* selected, s32 newMode)
{
    // While begun the current graphics context belongs to the begun target.
    if (isBegun())
        return false;
    releaseGraphicsContext();
    if (!WebRendererWxWidgets::setTarget(newDC, newZoom, newDeviceScale, width, height, newScrollX, newScrollY, edited,
                                         selected, newMode))
        return false;
    if (!newDC)
        return true;
    gc.reset(wxGraphicsContext::CreateFromUnknownDC(*newDC));
    if (!gc)
    {
        // A context of another kind gets a compatible memory context that
        // lives as long as the graphics context made for it.
        gcMemoryBitmap = std::make_unique<wxBitmap>(16, 16, 24);
        gcMemoryDC = std::make_unique<wxMemoryDC>(newDC);
        gcMemoryDC->SelectObject(*gcMemoryBitmap);
        gc.reset(wxGraphicsContext::Create(*gcMemoryDC));
        if (!gc)
        {
            gcMemoryDC.reset();
            gcMemoryBitmap.reset();
        }
    }
    return true;
}

void WebRendererWxWidgetsGraphicsContext::end()
{
    releaseGraphicsContext();
    WebRendererWxWidgets::end();
}

bool WebRendererWxWidgetsGraphicsContext::supportsTransparency() const
{
    return !isOnCallerContext();
}

bool WebRendererWxWidgetsGraphicsContext::hasGraphicsContext() const
{
    return isGraphicsContextInUse();
}

wxPen WebRendererWxWidgetsGraphicsContext::makeScaledPen(u32 color, s32 width, bool dotted, bool dashed,
                                                         f32 scale) const
{
    if (width <= 0)
        return *wxTRANSPARENT_PEN;
    wxPenStyle style = wxPENSTYLE_SOLID;
    if (dotted)
        style = wxPENSTYLE_DOT;
    else if (dashed)
        style = wxPENSTYLE_SHORT_DASH;
    // Truncated, and kept inside int: a huge width from a file times the zoom
    // has no defined conversion.
    const f64 scaled = static_cast<f64>(static_cast<f32>(width) * scale);
    const int penWidth =
        scaled >= 2147483647.0 ? std::numeric_limits<int>::max() : (scaled > 0.0 ? static_cast<int>(scaled) : 0);
    return wxPen(colourFromARGB(color), penWidth, style);
}

// --- clipping ---

void WebRendererWxWidgetsGraphicsContext::applyClipRect(const wxRect& r)
{
    WebRendererWxWidgets::applyClipRect(r);
    if (gc)
        gc->Clip(r.x, r.y, r.width, r.height);
}

void WebRendererWxWidgetsGraphicsContext::setClipPolygon(const array<position2df>& points)
{
    if (points.empty() || !gc || !dc)
        return;
    applyPendingClip();
    clipInForce = true;
    const wxRegion region = makePolygonRegion(points);
    dc->SetDeviceClippingRegion(region);
    gc->Clip(region);
}

void WebRendererWxWidgetsGraphicsContext::setClipOutsidePolygon(const array<position2df>& points)
{
    if (points.empty() || !gc || !dc)
        return;
    applyPendingClip();
    clipInForce = true;
    const wxRegion region = makeOutsideRegion(points);
    dc->SetDeviceClippingRegion(region);
    gc->Clip(region);
}

void WebRendererWxWidgetsGraphicsContext::resetClip()
{
    if (clipInForce)
        drawWaiting();
    if (gc && clipInForce)
    {
        gc->ResetClip();
        if (wxRect limit; getAreaLimit(limit))
            gc->Clip(limit.x, limit.y, limit.width, limit.height);
    }
    WebRendererWxWidgets::resetClip();
}

void WebRendererWxWidgetsGraphicsContext::limitToArea(const recti& area)
{
    WebRendererWxWidgets::limitToArea(area);
    if (wxRect limit; gc && getAreaLimit(limit))
        gc->Clip(limit.x, limit.y, limit.width, limit.height);
}

// --- lines ---

void WebRendererWxWidgetsGraphicsContext::drawLineF(f32 x1, f32 y1, f32 x2, f32 y2, u32 color, s32 width, bool dotted,
                                                    bool dashed)
{
    applyPendingClip();
    if (width <= 0)
        return;
    if (!isGraphicsContextInUse())
    {
        WebRendererWxWidgets::drawLine(roundToInt(x1), roundToInt(y1), roundToInt(x2), roundToInt(y2), color, width,
                                       dotted, dashed);
        return;
    }
    const position2df a = docToDevicePointF(x1, y1);
    const position2df b = docToDevicePointF(x2, y2);
    gc->SetPen(makeScaledPen(color, width, dotted, dashed, getEffectiveScale()));
    gc->SetBrush(*wxTRANSPARENT_BRUSH);
    gc->StrokeLine(a.X, a.Y, b.X, b.Y);
}

void WebRendererWxWidgetsGraphicsContext::drawLine(s32 x1, s32 y1, s32 x2, s32 y2, u32 color, s32 width, bool dotted,
                                                   bool dashed)
{
    drawLineF(static_cast<f32>(x1), static_cast<f32>(y1), static_cast<f32>(x2), static_cast<f32>(y2), color, width,
              dotted, dashed);
}

void WebRendererWxWidgetsGraphicsContext::drawPolylineF(const position2df* points, u32 count, u32 color, s32 width,
                                                        bool dotted, bool dashed)
{
    applyPendingClip();
    if (width <= 0 || !points || count < 2)
        return;
    if (!isGraphicsContextInUse())
    {
        // Segment by segment; each segment reaches the device-context line.
        WebRenderer::drawPolylineF(points, count, color, width, dotted, dashed);
        return;
    }
    std::vector<wxPoint2DDouble> mapped;
    mapped.reserve(count);
    for (u32 i = 0; i < count; ++i)
    {
        const position2df d = docToDevicePointF(points[i].X, points[i].Y);
        mapped.emplace_back(d.X, d.Y);
    }
    gc->SetPen(makeScaledPen(color, width, dotted, dashed, getEffectiveScale()));
    gc->SetBrush(*wxTRANSPARENT_BRUSH);
    gc->StrokeLines(mapped.size(), mapped.data());
}

void WebRendererWxWidgetsGraphicsContext::drawCurve(f32 startX, f32 startY, f32 endX, f32 endY, f32 controlX,
                                                    f32 controlY, u32 color, s32 width, bool dotted, bool dashed)
{
    applyPendingClip();
    if (width <= 0 || !isGraphicsContextInUse())
        return;
    const position2df start = docToDevicePointF(startX, startY);
    const position2df end = docToDevicePointF(endX, endY);
    const position2df control = docToDevicePointF(controlX, controlY);
    wxGraphicsPath path = gc->CreatePath();
    path.MoveToPoint(start.X, start.Y);
    path.AddQuadCurveToPoint(control.X, control.Y, end.X, end.Y);
    gc->SetPen(makeScaledPen(color, width, dotted, dashed, getEffectiveScale()));
    gc->SetBrush(*wxTRANSPARENT_BRUSH);
    gc->StrokePath(path);
}

// --- areas ---

void WebRendererWxWidgetsGraphicsContext::drawEllipse(const recti& rect, bool fill, u32 fillColor, s32 lineWidth,
                                                      u32 lineColor, bool dotted, bool dashed, const u32* gradientColor,
                                                      bool gradientVertical)
{
    applyPendingClip();
    // (x2 - x1) x (y2 - y1) > 0, without a product that could leave s64.
    const s64 width = s64(rect.x2) - rect.x1;
    const s64 height = s64(rect.y2) - rect.y1;
    if (width == 0 || height == 0 || (width < 0) != (height < 0))
        return;
    if (!isGraphicsContextInUse())
    {
        WebRendererWxWidgets::drawEllipse(rect, fill, fillColor, lineWidth, lineColor, dotted, dashed, gradientColor,
                                          gradientVertical);
        return;
    }
    const rectf r = docToDeviceRectF(rectf(static_cast<f32>(rect.x1), static_cast<f32>(rect.y1),
                                           static_cast<f32>(rect.x2), static_cast<f32>(rect.y2)));
    const f64 minX = std::min(r.x1, r.x2);
    const f64 minY = std::min(r.y1, r.y2);
    const f64 maxX = std::max(r.x1, r.x2);
    const f64 maxY = std::max(r.y1, r.y2);
    wxGraphicsPath path = gc->CreatePath();
    path.AddEllipse(minX, minY, maxX - minX, maxY - minY);
    if (fill && gradientColor)
        gc->SetBrush(gradientBrush(*gc, minX, minY, maxX, maxY, gradientVertical, *gradientColor, fillColor));
    else if (fill)
        gc->SetBrush(wxBrush(colourFromARGB(fillColor)));
    else
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
    gc->SetPen(makeScaledPen(lineColor, lineWidth, dotted, dashed, getEffectiveScale()));
    gc->DrawPath(path, wxODDEVEN_RULE);
}

void WebRendererWxWidgetsGraphicsContext::drawPolygon(const array<position2df>& points, bool fill, u32 fillColor,
                                                      s32 lineWidth, u32 lineColor, bool dotted, bool dashed,
                                                      f32 offsetX, f32 offsetY, const u32* gradientColor,
                                                      bool gradientVertical, WebImage* target)
{
    applyPendingClip();
    if (points.empty())
        return;
    if (!isGraphicsContextInUse())
    {
        WebRendererWxWidgets::drawPolygon(points, fill, fillColor, lineWidth, lineColor, dotted, dashed, offsetX,
                                          offsetY, gradientColor, gradientVertical, target);
        return;
    }

    // A target image is drawn in its own pixels: no mapping, and the pen is
    // not scaled by the view's zoom either.
    std::unique_ptr<wxMemoryDC> imageDC;
    std::unique_ptr<wxGraphicsContext> imageGC;
    wxGraphicsContext* surface = gc.get();
    f32 penScale = getEffectiveScale();
    if (target)
    {
        wxBitmap* bitmap = targetBitmap(target);
        if (!bitmap)
            return;
        imageDC = std::make_unique<wxMemoryDC>(*bitmap);
        imageGC.reset(wxGraphicsContext::Create(*imageDC));
        if (!imageGC)
            return;
        surface = imageGC.get();
        penScale = 1.0f;
    }

    std::vector<wxPoint2DDouble> vertices;
    vertices.reserve(points.size());
    for (const position2df& p : points)
    {
        if (target)
            vertices.emplace_back(p.X + offsetX, p.Y + offsetY);
        else
        {
            const position2df d = docToDevicePointF(p.X + offsetX, p.Y + offsetY);
            vertices.emplace_back(d.X, d.Y);
        }
    }

    wxGraphicsPath path = surface->CreatePath();
    path.MoveToPoint(vertices[0]);
    f64 minX = vertices[0].m_x, maxX = minX, minY = vertices[0].m_y, maxY = minY;
    for (const wxPoint2DDouble& v : vertices)
    {
        path.AddLineToPoint(v);
        minX = std::min(minX, v.m_x);
        maxX = std::max(maxX, v.m_x);
        minY = std::min(minY, v.m_y);
        maxY = std::max(maxY, v.m_y);
    }
    path.CloseSubpath();

    if (fill && gradientColor)
        surface->SetBrush(gradientBrush(*surface, minX, minY, maxX, maxY, gradientVertical, *gradientColor, fillColor));
    else if (fill)
        surface->SetBrush(wxBrush(colourFromARGB(fillColor)));
    else
        surface->SetBrush(*wxTRANSPARENT_BRUSH);
    surface->SetPen(makeScaledPen(lineColor, lineWidth, dotted, dashed, penScale));
    surface->DrawPath(path, wxODDEVEN_RULE);
}

void WebRendererWxWidgetsGraphicsContext::fillRect(const recti& rect, u32 fillColor, s32 lineWidth, u32 lineColor,
                                                   bool dotted, bool dashed, bool antiAliased, WebImage* target)
{
    applyPendingClip();
    if (!antiAliased)
    {
        WebRendererWxWidgets::fillRect(rect, fillColor, lineWidth, lineColor, dotted, dashed, antiAliased, target);
        return;
    }
    array<position2df> corners;
    corners.push_back(position2df(static_cast<f32>(rect.x1), static_cast<f32>(rect.y1)));
    corners.push_back(position2df(static_cast<f32>(rect.x2), static_cast<f32>(rect.y1)));
    corners.push_back(position2df(static_cast<f32>(rect.x2), static_cast<f32>(rect.y2)));
    corners.push_back(position2df(static_cast<f32>(rect.x1), static_cast<f32>(rect.y2)));
    drawPolygon(corners, true, fillColor, lineWidth, lineColor, dotted, dashed, 0, 0, nullptr, false, target);
}

// --- images and text ---

void WebRendererWxWidgetsGraphicsContext::drawImageScaled(const recti& rect, WebImage* image, WebImage* target,
                                                          bool smooth)
{
    applyPendingClip();
    if (image && s64(rect.x2) - rect.x1 > 0 && s64(rect.y2) - rect.y1 > 0)
        image->setLastUsedFrame(frameCounter);
    WebRendererWxWidgets::drawImageScaled(rect, image, target, smooth);
}

void WebRendererWxWidgetsGraphicsContext::drawPictureScaled(const rect64& rect, WebImageWxWidgets& picture)
{
    // SVG drawings are rasterised per size; without a graphics context the
    // device context serves.
    if (!gc || picture.isSVG())
    {
        WebRendererWxWidgets::drawPictureScaled(rect, picture);
        return;
    }
    const rect64 r = docToDeviceRect64(rect);
    const s64 width = r.x2 - r.x1;
    const s64 height = r.y2 - r.y1;
    if (isOutsideTarget(r) || width <= 0 || height <= 0)
        return;
    // Scaling through the graphics context filters the picture at every paint
    // (cairo's good filter costs tens of nanoseconds per target pixel); a copy
    // resampled once per size and kept by the image is drawn 1:1 instead.
    if (width != picture.getWidth() || height != picture.getHeight())
    {
        wxBitmap* sized = nullptr;
        if (dc && width * height <= MaxSizedCopyPixels)
            sized = picture.getBitmapForSize(static_cast<s32>(width), static_cast<s32>(height), frameCounter);
        if (sized && sized->IsOk())
            dc->DrawBitmap(*sized, static_cast<int>(r.x1), static_cast<int>(r.y1), true);
        else
        {
            // Too large to copy: the context's own scaling, which keeps the
            // edges sharp where a filtered stretch would fade them out.
            WebRendererWxWidgets::drawPictureScaled(rect, picture);
        }
        return;
    }
    if (!picture.getGraphicsBitmap())
    {
        if (!picture.getWxImage().IsOk())
            return;
        picture.setGraphicsBitmap(gc->CreateBitmapFromImage(picture.getWxImage()));
    }
    const wxGraphicsBitmap* bitmap = picture.getGraphicsBitmap();
    if (!bitmap || bitmap->IsNull())
        return;
    gc->DrawBitmap(*bitmap, static_cast<f64>(r.x1), static_cast<f64>(r.y1), static_cast<f64>(width),
                   static_cast<f64>(height));
}

void WebRendererWxWidgetsGraphicsContext::drawText(s32 x, s32 y, const TextStyle& style, const stringw& text, s32 flag,
                                                   WebImage* target)
{
    // A graphics context made over a stand-in memory context draws nowhere
    // the text would be seen.
    if (target || !dc || !isGraphicsContextInUse() || gcMemoryDC)
    {
        WebRendererWxWidgets::drawText(x, y, style, text, flag, target);
        return;
    }
    // The device context draws through a graphics context of its own too,
    // and then measures the text again only to keep a bounding box nobody
    // reads: a third of the time a page of text takes to paint.
    const kem::core::position2di p = textOrigin(x, y, style);
    if (gc->GetRenderer() == wxGraphicsRenderer::GetCairoRenderer() &&
        drawAsMeasured(gc->GetNativeContext(), p, style, text))
        return;
    applyPendingClip();
    gc->SetFont(dc->GetFont(), colourFromARGB(style.color));
    gc->DrawText(toWx(text), p.X, p.Y);
}
} // namespace kem::render
