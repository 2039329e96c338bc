#include "render/wx/WebImageWxWidgetsSVG.h"

#include "core/platform/SvgSize.h"
#include "core/platform/kemSystemFiles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>
#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/rawbmp.h>

namespace kem::render
{
using kem::core::SSvgRoot;

namespace
{
// Pictures up to this size (16 MB) are rasterised whole and kept per size; a
// larger one only around what is seen.
constexpr s64 MaxWholePicturePixels = s64(2048) * 2048;
// A part reaches this far beyond what is seen on every side, so that a little
// scrolling reuses it; a picture keeps this many parts.
constexpr s64 PartMargin = 256;
constexpr size_t MaxPartsKept = 4;
// Numbers written into a rewritten root stay short; beyond this the
// rasteriser's floats have lost the drawing anyway.
constexpr f64 MaxRewrittenValue = 1.0e12;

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

// The rasteriser's pixels in a bitmap of our own. The bitmap a bundle hands
// out shares its pixels with the one the bundle keeps (correcting it in place
// would correct that one again at the next request of the size), and it
// carries a scale factor of size / default size, with which the toolkit would
// draw it at the drawing's own size instead of the size asked for.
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

bool contains(std::string_view text, std::string_view what)
{
    return text.find(what) != std::string_view::npos;
}

struct SViewMapping
{
    f64 scaleX = 1;
    f64 scaleY = 1;
    f64 offsetX = 0;
    f64 offsetY = 0;
};

// How the toolkit's rasteriser maps user units to the drawing's pixels. It
// reads preserveAspectRatio its own way: stretched when the attribute is
// missing or says "none"; otherwise one scale (the larger with "slice"),
// aligned by "xMin"/"xMid"/"xMax" and "yMin"/"yMid"/"yMax" in exactly these
// spellings (so "xMidYMid" centres only across), at the minimum otherwise.
SViewMapping viewMapping(const SSvgRoot& root)
{
    SViewMapping mapping;
    if (!root.viewBoxUsable)
        return mapping;
    const f64 width = root.width;
    const f64 height = root.height;
    const f64 viewX = root.viewBox[0], viewY = root.viewBox[1], viewWidth = root.viewBox[2],
              viewHeight = root.viewBox[3];
    const f64 scaleX = width / viewWidth;
    const f64 scaleY = height / viewHeight;
    const std::string_view preserve = root.preserveAspectRatio;
    if (preserve.empty() || contains(preserve, "none"))
    {
        mapping.scaleX = scaleX;
        mapping.scaleY = scaleY;
        mapping.offsetX = -viewX * scaleX;
        mapping.offsetY = -viewY * scaleY;
        return mapping;
    }
    const f64 scale = contains(preserve, "slice") ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
    const auto align = [preserve](const char* min, const char* mid, const char* max) {
        return contains(preserve, min) ? 0.0 : contains(preserve, mid) ? 0.5 : contains(preserve, max) ? 1.0 : 0.0;
    };
    mapping.scaleX = mapping.scaleY = scale;
    mapping.offsetX = -viewX * scale + align("xMin", "xMid", "xMax") * (width - viewWidth * scale);
    mapping.offsetY = -viewY * scale + align("yMin", "yMid", "yMax") * (height - viewHeight * scale);
    return mapping;
}

// Where the root's end tag ("</svg", blanks, '>') begins: the last one after
// `from`, or npos.
size_t findRootEndTag(std::string_view text, size_t from)
{
    for (size_t at = text.rfind("</svg"); at != std::string_view::npos && at >= from;
         at = at == 0 ? std::string_view::npos : text.rfind("</svg", at - 1))
    {
        size_t next = at + 5;
        while (next < text.size() &&
               (text[next] == ' ' || text[next] == '\t' || text[next] == '\n' || text[next] == '\r'))
            ++next;
        if (next < text.size() && text[next] == '>')
            return at;
    }
    return std::string_view::npos;
}

// The root of SVG text that the drawings read at all; false for text that
// is missing, over-large or has no usable root.
bool readRoot(const char* data, std::size_t length, SSvgRoot& root)
{
    return data && length > 0 && length <= SvgDrawing::MaxFileBytes && kem::core::readSvgRoot(data, length, root);
}

void appendNumber(std::string& text, f64 value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    text.append(buffer, result.ptr);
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
    SSvgRoot root;
    if (!readRoot(data, length, root))
        return nullptr;
    {
        const wxSize defaultSize(std::max(1, static_cast<int>(root.width)), std::max(1, static_cast<int>(root.height)));
        // The toolkit copies the bytes and adds the terminating zero itself.
        if (!wxBitmapBundle::FromSVG(reinterpret_cast<const wxByte*>(data), length, defaultSize).IsOk())
            return nullptr;
    }
    std::unique_ptr<SvgDrawing> drawing(new SvgDrawing(std::string(data, length), root.width, root.height));

    // Parts are drawn by rewriting the root: its own size and view become the
    // part's, and a group around the content maps the drawing there. That
    // holds only while nothing inside depends on the view (percentages, a
    // nested <svg> the rasteriser would take for the root) and the root has
    // no transform of its own to apply before the group's.
    const std::string_view text = drawing->text;
    const std::size_t rootStart = static_cast<std::size_t>(root.name.data() - data);
    const std::string_view startTag = text.substr(rootStart, root.startTagEnd - rootStart);
    const std::string_view content = text.substr(root.startTagEnd);
    const std::size_t endTag = findRootEndTag(text, root.startTagEnd);
    drawing->partsAllowed = root.name == "svg" && !root.selfClosing && (!root.viewBoxPresent || root.viewBoxUsable) &&
                            !contains(startTag, "transform") && !contains(content, "%") && !contains(content, "<svg") &&
                            endTag != std::string_view::npos;
    if (drawing->partsAllowed)
    {
        const SViewMapping mapping = viewMapping(root);
        drawing->startTagEnd = root.startTagEnd;
        drawing->endTagStart = endTag;
        drawing->viewScaleX = mapping.scaleX;
        drawing->viewScaleY = mapping.scaleY;
        drawing->viewOffsetX = mapping.offsetX;
        drawing->viewOffsetY = mapping.offsetY;
    }
    return drawing;
}

wxBitmap SvgDrawing::rasterizeOnce(const char* data, std::size_t length, s32 w, s32 h)
{
    // parse() has the toolkit parse the text to check it and rasterize()
    // parses it again; here one parse does both. The program's own
    // pictures, each drawn once as it starts, would otherwise cost two.
    SSvgRoot root;
    if (!isImageSizeAllowed(w, h) || !readRoot(data, length, root))
        return wxBitmap();
    return rasterizeText(std::string_view(data, length), w, h);
}

wxBitmap SvgDrawing::rasterizeText(std::string_view svg, s32 w, s32 h)
{
    wxBitmap drawn;
    {
        // A bundle of its own for each rasterisation: a bundle keeps the last
        // bitmap it made for as long as it lives, here only until the copy.
        const wxBitmapBundle bundle =
            wxBitmapBundle::FromSVG(reinterpret_cast<const wxByte*>(svg.data()), svg.size(), wxSize(w, h));
        if (!bundle.IsOk())
            return wxBitmap();
        drawn = bundle.GetBitmap(wxSize(w, h));
    }
    if (!drawn.IsOk() || drawn.GetWidth() != w || drawn.GetHeight() != h)
        return wxBitmap();
    return copyRasterised(drawn);
}

wxBitmap SvgDrawing::rasterize(s32 w, s32 h) const
{
    if (!isImageSizeAllowed(w, h))
        return wxBitmap();
    return rasterizeText(text, w, h);
}

wxBitmap SvgDrawing::rasterizePart(f64 fullWidth, f64 fullHeight, s64 x, s64 y, s32 w, s32 h) const
{
    if (!partsAllowed || !isImageSizeAllowed(w, h) || !(fullWidth > 0) || !(fullHeight > 0))
        return wxBitmap();
    // The rasteriser scales the whole drawing by this; the group does it here,
    // moved so that the part's corner lands at (0, 0).
    const f64 scale = std::min(fullWidth / width, fullHeight / height);
    const f64 matrix[6] = {scale * viewScaleX,
                           0,
                           0,
                           scale * viewScaleY,
                           scale * viewOffsetX - static_cast<f64>(x),
                           scale * viewOffsetY - static_cast<f64>(y)};
    for (const f64 value : matrix)
        if (!std::isfinite(value) || std::fabs(value) > MaxRewrittenValue)
            return wxBitmap();

    std::string svg;
    svg.reserve(text.size() + 256);
    svg.append(text, 0, startTagEnd);
    const std::string size = std::to_string(w) + "\" height=\"" + std::to_string(h);
    svg += " width=\"" + size + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
           "\" preserveAspectRatio=\"none\"><g transform=\"matrix(";
    for (int i = 0; i < 6; ++i)
    {
        if (i > 0)
            svg += ' ';
        appendNumber(svg, matrix[i]);
    }
    svg += ")\">";
    svg.append(text, startTagEnd + 1, endTagStart - startTagEnd - 1);
    svg += "</g>";
    svg.append(text, endTagStart);
    return rasterizeText(svg, w, h);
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

wxBitmap* WebImageWxWidgetsSVG::getBitmapCovering(s64 fullWidth, s64 fullHeight, const kem::core::rect<s64>& visible,
                                                  s32 frame, kem::core::rect<s64>& part)
{
    if (!svg || fullWidth <= 0 || fullHeight <= 0 || visible.x1 >= visible.x2 || visible.y1 >= visible.y2)
        return nullptr;
    const bool wholeAllowed = isImageSizeAllowed(fullWidth, fullHeight);
    if (wholeAllowed && (fullWidth * fullHeight <= MaxWholePicturePixels || !svg->canRasterizeParts()))
    {
        part = kem::core::rect<s64>(0, 0, fullWidth, fullHeight);
        return getBitmapForSize(static_cast<s32>(fullWidth), static_cast<s32>(fullHeight), frame);
    }
    if (!svg->canRasterizeParts())
        return nullptr;

    for (SChangedBitmap& entry : sizedBitmaps)
    {
        if (!entry.part || entry.width != fullWidth || entry.height != fullHeight)
            continue;
        const kem::core::rect<s64> covered(entry.x, entry.y, entry.x + entry.bitmap->GetWidth(),
                                           entry.y + entry.bitmap->GetHeight());
        if (covered.x1 <= visible.x1 && covered.y1 <= visible.y1 && visible.x2 <= covered.x2 &&
            visible.y2 <= covered.y2)
        {
            entry.lastUsedFrame = frame;
            part = covered;
            return entry.bitmap.get();
        }
    }

    const kem::core::rect<s64> wanted(
        std::max<s64>(0, visible.x1 - PartMargin), std::max<s64>(0, visible.y1 - PartMargin),
        std::min(fullWidth, visible.x2 + PartMargin), std::min(fullHeight, visible.y2 + PartMargin));
    if (!isImageSizeAllowed(wanted.getWidth(), wanted.getHeight()))
        return nullptr;
    const wxBitmap drawn =
        svg->rasterizePart(static_cast<f64>(fullWidth), static_cast<f64>(fullHeight), wanted.x1, wanted.y1,
                           static_cast<s32>(wanted.getWidth()), static_cast<s32>(wanted.getHeight()));
    if (!drawn.IsOk())
        return nullptr;
    // The part used longest ago makes room.
    const auto isPart = [](const SChangedBitmap& entry) { return entry.part; };
    while (static_cast<size_t>(std::count_if(sizedBitmaps.begin(), sizedBitmaps.end(), isPart)) >= MaxPartsKept)
    {
        auto oldest = sizedBitmaps.end();
        for (auto it = sizedBitmaps.begin(); it != sizedBitmaps.end(); ++it)
            if (it->part && (oldest == sizedBitmaps.end() || it->lastUsedFrame < oldest->lastUsedFrame))
                oldest = it;
        sizedBitmaps.erase(oldest);
    }
    SChangedBitmap entry;
    entry.width = fullWidth;
    entry.height = fullHeight;
    entry.x = wanted.x1;
    entry.y = wanted.y1;
    entry.part = true;
    entry.bitmap = std::make_unique<wxBitmap>(drawn);
    entry.lastUsedFrame = frame;
    sizedBitmaps.push_back(std::move(entry));
    part = wanted;
    return sizedBitmaps.back().bitmap.get();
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
