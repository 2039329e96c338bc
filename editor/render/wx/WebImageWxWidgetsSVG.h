#pragma once

#include "render/wx/WebImageWxWidgets.h"

#include <cstddef>
#include <memory>
#include <wx/bmpbndl.h>

namespace kem::render
{
// A parsed SVG drawing: the toolkit's rasteriser for the pixels and the
// drawing's own size (from the root <svg> width/height or its viewBox).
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

    // The drawing's size in pixels (96 per inch).
    f32 getWidth() const { return width; }
    f32 getHeight() const { return height; }

    // The drawing scaled by min(w / width, h / height), at the top-left of a
    // 32-bit w x h bitmap, the rest transparent. Invalid bitmap for an empty
    // or over-large size.
    wxBitmap rasterize(s32 w, s32 h) const;

private:
    SvgDrawing(const wxBitmapBundle& bundle, f32 width, f32 height) : bundle(bundle), width(width), height(height) {}

    wxBitmapBundle bundle;
    f32 width = 0;
    f32 height = 0;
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
