#pragma once

#include "render/WebRenderer.h"

#include <string>
#include <vector>

namespace kem::test
{
// A renderer for model tests: it draws nothing, records every target and
// drawing call as one line of text a test can compare, and measures text with
// fixed metrics that depend only on the style's size (never on fonts, zoom or
// a display):
//
//   character width  = max(1, (size * 7 + 5) / 10) per UTF-16 unit
//                      (size 10 -> 7, size 12 -> 8, size 20 -> 14); the second
//                      unit of a surrogate pair is 0 wide
//   font height      = max(1, (size * 12 + 5) / 10) (size 10 -> 12, 12 -> 14)
//   getTextSize      = (sum of the character widths, font height)
//
// Numbers in the lines are decimal, colours 8 hex digits (aarrggbb), texts
// UTF-8 in single quotes. Measuring is not recorded unless asked for.
//
// Like the real renderers it needs a target: a context attached with
// setTarget (any non-null pointer; fakeContext() gives one, as the fake
// never touches it) until the next setTarget or end, or a begin until end.
// Without one every measurement is 0 and no drawing call is recorded, except
// one into a target image, which needs no context. Layout done outside a
// paint so fails here as it fails in the program.
//
// Images: createImage makes plain in-memory images (MemoryImage: no toolkit,
// no display) and follows the interface's cache rule; loadImageFile answers
// only the fake files registered with addFakeImageFile, as opaque black
// pictures; there are no placeholder pictures (getBuiltInImage answers null).
// drawBitmap records "bitmap" or "null" in place of the toolkit bitmap. A
// target attached with a non-null context, and every begin, counts a frame,
// like the real renderers.
class RecordingRenderer : public kem::render::WebRenderer
{
public:
    RecordingRenderer();
    ~RecordingRenderer() override;

    static s32 charWidthFor(const kem::render::TextStyle& style);
    static s32 fontHeightFor(const kem::render::TextStyle& style);

    const std::vector<std::string>& calls() const { return recorded; }
    // The lines joined with "\n" (no trailing line feed).
    std::string callsText() const;
    void clearCalls() { recorded.clear(); }
    void setRecordMeasuring(bool on) { recordMeasuring = on; }
    // loadImageFile(path) will answer a new width x height image named path.
    void addFakeImageFile(const kem::core::stringw& path, s32 width, s32 height);
    // Attaches nothing but counts one frame, as attaching a context does.
    void countFrame();
    // A stand-in for a device context, for setTarget and ScopedRenderTarget.
    static wxDC* fakeContext();
    // True while a context is attached or a begin is in force.
    bool hasTarget() const { return begun || attached; }

    bool setTarget(wxDC* dc, f32 zoom, f32 deviceScale, s32 width, s32 height, s32 scrollX, s32 scrollY,
                   WebHierarchicalElement* editedElement, WebHierarchicalElement* selectedElement, s32 mode) override;
    bool beginMeasuring(s32 width, s32 height) override;
    bool beginOffscreen(s32 width, s32 height, s32 mode, s32 scrollX, s32 scrollY) override;
    bool beginOnDC(wxDC* dc, f32 zoom, s32 width, s32 height, bool plain, s32 mode) override;
    void end() override;
    bool isActive() const override { return begun; }

    void clear(u32 color, kem::render::WebImage* target = nullptr) override;
    void setClipRect(const kem::core::recti& rect) override;
    void setClipPolygon(const kem::core::array<kem::core::position2df>& points) override;
    void setClipOutsidePolygon(const kem::core::array<kem::core::position2df>& points) override;
    void resetClip() override;
    void fillRect(const kem::core::recti& rect, u32 fillColor, s32 lineWidth, u32 lineColor, bool dotted, bool dashed,
                  bool antiAliased = false, kem::render::WebImage* target = nullptr) override;
    void drawRectOutline(const kem::core::recti& rect, u32 color, s32 width, bool dotted, bool dashed) override;
    void drawBitmap(s32 x, s32 y, const wxBitmap* bitmap, bool useMask) override;
    void drawLine(s32 x1, s32 y1, s32 x2, s32 y2, u32 color, s32 width, bool dotted, bool dashed) override;
    void drawCurve(f32 startX, f32 startY, f32 endX, f32 endY, f32 controlX, f32 controlY, u32 color, s32 width,
                   bool dotted, bool dashed) override;
    void drawImageScaled(const kem::core::recti& rect, kem::render::WebImage* image,
                         kem::render::WebImage* target = nullptr, bool smooth = false) override;
    void drawImage(s32 x, s32 y, kem::render::WebImage* image) override;
    void drawGradientRect(const kem::core::recti& rect, u32 firstColor, u32 secondColor, bool vertical) override;
    void drawNativeControl(const kem::core::recti& rect, s32 kind) override;
    void drawPolygon(const kem::core::array<kem::core::position2df>& points, bool fill, u32 fillColor, s32 lineWidth,
                     u32 lineColor, bool dotted, bool dashed, f32 offsetX, f32 offsetY, const u32* gradientColor,
                     bool gradientVertical, kem::render::WebImage* target = nullptr) override;
    void drawEllipse(const kem::core::recti& rect, bool fill, u32 fillColor, s32 lineWidth, u32 lineColor, bool dotted,
                     bool dashed, const u32* gradientColor, bool gradientVertical) override;

    void getCharWidths(const kem::core::stringw& text, const kem::render::TextStyle& style,
                       kem::core::array<s32>& widths) override;
    void getTextSize(const kem::core::stringw& text, const kem::render::TextStyle& style, s32& width,
                     s32& height) override;
    // Recorded as "measureTextAhead "text" size=N", like getTextSize.
    void measureTextAhead(const kem::core::stringw& text, const kem::render::TextStyle& style) override;
    s32 getFontHeight(const kem::render::TextStyle& style) override;
    void drawText(s32 x, s32 y, const kem::render::TextStyle& style, const kem::core::stringw& text, s32 flag = 0,
                  kem::render::WebImage* target = nullptr) override;

    kem::render::WebImage* createImage(const kem::core::stringw& name, s32 width, s32 height,
                                       bool withoutBitmap = false, bool keepOutOfCache = false, bool withAlpha = false,
                                       bool autoRelease = false) override;
    kem::render::WebImage* getBuiltInImage(s32) override { return nullptr; }
    kem::render::WebImage* loadImageFile(const kem::core::stringw& path, bool offerReduce) override;

private:
    void record(std::string line);
    // Records a drawing call when there is somewhere to draw it: the target
    // image, else the attached context.
    void recordDrawing(std::string line, const kem::render::WebImage* target = nullptr);
    // What attaching a context does in a begin: ages images, counts a frame.
    void attachOwnContext(s32 newMode);

    struct SFakeFile
    {
        kem::core::stringw path;
        s32 width = 0;
        s32 height = 0;
    };

    std::vector<std::string> recorded;
    std::vector<SFakeFile> fakeFiles;
    bool recordMeasuring = false;
    bool begun = false;
    bool attached = false;
};
} // namespace kem::test
