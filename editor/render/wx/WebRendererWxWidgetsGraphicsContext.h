#pragma once

#include "render/wx/WebRendererWxWidgets.h"

#include <memory>

class wxGraphicsContext;
class wxGraphicsPath;
class wxMemoryDC;

namespace kem::render
{
// The renderer the program creates: the device-context renderer plus a
// toolkit graphics context (cairo on GTK) for every target, through which
// lines, curves, polygons, ellipses, anti-aliased rectangles and scaled
// images are drawn with anti-aliasing and alpha blending. Line widths grow
// with zoom and device scale here. Text, native controls, gradient
// rectangles and bitmaps stay on the device context. Without a graphics
// context, or on a caller's context begun with the plain flag, the shapes
// fall back to the device-context versions.
//
// The graphics context lives exactly as long as the target that gave it.
class WebRendererWxWidgetsGraphicsContext : public WebRendererWxWidgets
{
public:
    WebRendererWxWidgetsGraphicsContext();
    ~WebRendererWxWidgetsGraphicsContext() override;

    bool setTarget(wxDC* dc, f32 zoom, f32 deviceScale, s32 width, s32 height, s32 scrollX, s32 scrollY,
                   WebHierarchicalElement* editedElement, WebHierarchicalElement* selectedElement, s32 mode) override;
    void end() override;

    void setClipPolygon(const kem::core::array<kem::core::position2df>& points) override;
    void setClipOutsidePolygon(const kem::core::array<kem::core::position2df>& points) override;
    void resetClip() override;
    void limitToArea(const kem::core::recti& area) override;
    void fillRect(const kem::core::recti& rect, u32 fillColor, s32 lineWidth, u32 lineColor, bool dotted, bool dashed,
                  bool antiAliased = false, WebImage* target = nullptr) override;
    void drawLineF(f32 x1, f32 y1, f32 x2, f32 y2, u32 color, s32 width, bool dotted, bool dashed) override;
    void drawLine(s32 x1, s32 y1, s32 x2, s32 y2, u32 color, s32 width, bool dotted, bool dashed) override;
    void drawPolylineF(const kem::core::position2df* points, u32 count, u32 color, s32 width, bool dotted,
                       bool dashed) override;
    void drawCurve(f32 startX, f32 startY, f32 endX, f32 endY, f32 controlX, f32 controlY, u32 color, s32 width,
                   bool dotted, bool dashed) override;
    void drawImageScaled(const kem::core::recti& rect, WebImage* image, WebImage* target = nullptr,
                         bool smooth = false) override;
    void drawPolygon(const kem::core::array<kem::core::position2df>& points, bool fill, u32 fillColor, s32 lineWidth,
                     u32 lineColor, bool dotted, bool dashed, f32 offsetX, f32 offsetY, const u32* gradientColor,
                     bool gradientVertical, WebImage* target = nullptr) override;
    void drawEllipse(const kem::core::recti& rect, bool fill, u32 fillColor, s32 lineWidth, u32 lineColor, bool dotted,
                     bool dashed, const u32* gradientColor, bool gradientVertical) override;
    void drawText(s32 x, s32 y, const TextStyle& style, const kem::core::stringw& text, s32 flag = 0,
                  WebImage* target = nullptr) override;
    // False on a caller's context and with the plain flag.
    bool supportsTransparency() const override;
    // True while the graphics context is in use.
    bool hasGraphicsContext() const override;

protected:
    void applyClipRect(const wxRect& r) override;
    void drawPictureScaled(const rect64& rect, WebImageWxWidgets& picture) override;

private:
    bool isGraphicsContextInUse() const;
    void releaseGraphicsContext();
    // The pen for the graphics context: width x scale, truncated.
    wxPen makeScaledPen(u32 color, s32 width, bool dotted, bool dashed, f32 scale) const;

    std::unique_ptr<wxGraphicsContext> gc;
    // For a context the toolkit makes no graphics context for: a memory
    // context (over a small bitmap) that the graphics context draws on, kept
    // alive exactly as long as the graphics context.
    std::unique_ptr<wxMemoryDC> gcMemoryDC;
    std::unique_ptr<wxBitmap> gcMemoryBitmap;
};
} // namespace kem::render
