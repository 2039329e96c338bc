#pragma once

#include "core/kemGeometry.h"
#include "render/wx/WebImageWxWidgets.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class wxBitmap;

namespace kem::render
{
// A parsed SVG drawing: the file's text, rasterised by the toolkit's
// rasteriser on request, and the drawing's own size (from the root <svg>
// width/height or its viewBox). Nothing rasterised is kept here: the caller
// owns every bitmap it is handed.
class SvgDrawing
{
public:
    // Largest SVG file read into memory.
    static constexpr std::size_t MaxFileBytes = 32u << 20;

    // Null when the file cannot be read whole, is larger than MaxFileBytes,
    // has no usable size or the toolkit cannot parse it. The path is used
    // exactly as given (file names are case-sensitive).
    static std::unique_ptr<SvgDrawing> loadFile(const kem::core::stringw& path);
    // The same for SVG text already in memory (UTF-8).
    static std::unique_ptr<SvgDrawing> parse(const char* data, std::size_t length);
    // What parse(data, length)->rasterize(w, h) gives, the text parsed once
    // instead of twice: for a drawing wanted at one size only. Invalid
    // bitmap where parse would give null or rasterize an invalid bitmap.
    static wxBitmap rasterizeOnce(const char* data, std::size_t length, s32 w, s32 h);

    // The drawing's size in pixels (96 per inch).
    f32 getWidth() const { return width; }
    f32 getHeight() const { return height; }

    // The drawing scaled by min(w / width, h / height), at the top-left of a
    // 32-bit w x h bitmap, the rest transparent. Invalid bitmap for an empty
    // or over-large size.
    wxBitmap rasterize(s32 w, s32 h) const;

    // Whether rasterizePart can work on this drawing: its root is a plain
    // <svg> whose view the rewriting understands, and nothing in it depends
    // on the size of the view (no percentages, no nested <svg>).
    bool canRasterizeParts() const { return partsAllowed; }
    // The w x h pixels at (x, y) of what rasterize(fullWidth, fullHeight)
    // would draw, without making the whole: a full size far beyond any
    // bitmap works. Invalid bitmap when the drawing cannot be rasterised in
    // parts or for an empty or over-large part.
    wxBitmap rasterizePart(f64 fullWidth, f64 fullHeight, s64 x, s64 y, s32 w, s32 h) const;

private:
    SvgDrawing(std::string text, f32 width, f32 height) : text(std::move(text)), width(width), height(height) {}
    // The toolkit's rasterisation of `svg` at w x h in a bitmap of our own.
    static wxBitmap rasterizeText(std::string_view svg, s32 w, s32 h);

    std::string text;
    f32 width = 0;
    f32 height = 0;
    // For parts: where the root's start tag ends ('>') and its end tag
    // begins, and the rasteriser's view mapping (drawing pixels = user units
    // x viewScale + viewOffset).
    bool partsAllowed = false;
    std::size_t startTagEnd = 0;
    std::size_t endTagStart = 0;
    f64 viewScaleX = 1;
    f64 viewScaleY = 1;
    f64 viewOffsetX = 0;
    f64 viewOffsetY = 0;
};

// An SVG picture: it has no display bitmap of its own and makes bitmaps of any
// requested size from the drawing; the renderers set the size they want with
// setRequestedSize before getBitmap.
class WebImageWxWidgetsSVG : public WebImageWxWidgets
{
public:
    // The renderer passes an empty toolkit image; svg must not be null.
    WebImageWxWidgetsSVG(const wxImage& source, const kem::core::stringw& name, bool withoutBitmap, bool autoRelease,
                         std::unique_ptr<SvgDrawing> svg);
    ~WebImageWxWidgetsSVG() override;

    // The drawing's size, truncated.
    s32 getWidth() const override;
    s32 getHeight() const override;
    bool hasAlpha() const override { return true; }

    // getBitmapForSize(requestedWidth, requestedHeight, requestedFrame).
    wxBitmap* getBitmap() override;
    wxBitmap* getBitmapForSize(s32 width, s32 height, s32 frame) override;
    bool isSVG() const override { return true; }
    // A drawing is rasterised for each size it is drawn at, never decoded whole.
    bool hasPixels() const override { return svg != nullptr; }

    // The drawing at fullWidth x fullHeight, or as much of it as covers
    // `visible` (in the pixels of that full picture, inside it): the whole
    // picture while it is small (a sized bitmap), else, where the drawing can
    // be rasterised in parts, a part somewhat larger than visible, kept and
    // aged like a sized bitmap; a later request that it still covers reuses
    // it. `part` receives where the answered bitmap lies in the full picture.
    // Null when nothing can be made.
    wxBitmap* getBitmapCovering(s64 fullWidth, s64 fullHeight, const kem::core::rect<s64>& visible, s32 frame,
                                kem::core::rect<s64>& part);

    void setRequestedSize(s32 width, s32 height, s32 frame);
    // Takes a newly loaded drawing (not null) and forgets every sized bitmap.
    void setSVG(std::unique_ptr<SvgDrawing> newSvg);
    const SvgDrawing* getSVG() const { return svg.get(); }

protected:
    wxImage makeScaledImage(s32 width, s32 height) const override;

private:
    std::unique_ptr<SvgDrawing> svg;
    s32 requestedWidth = 0;
    s32 requestedHeight = 0;
    s32 requestedFrame = 0;
};
} // namespace kem::render
