/*
 * Writes the drawing and set-up calls it receives as lines of text that a test can compare, and
 * answers measuring from the font size alone, so results do not depend on installed fonts.
 * setTarget or one of the begin methods sets mode, zoom, scale and area and ages the image cache;
 * end() clears the begun and attached flags. Between them, drawing calls pass through
 * recordDrawing, which drops those that have nowhere to draw. Pictures are MemoryImage objects,
 * made by createImage or from the fake files a test registered beforehand.
 */
#include "support/RecordingRenderer.h"

#include "core/text/kemUtf.h"
#include "core/text/kemUtf16.h"
#include "render/TextStyle.h"
#include "support/MemoryImage.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace kem::test
{
using kem::core::array;
using kem::core::position2df;
using kem::core::recti;
using kem::core::stringw;
using kem::render::TextStyle;
using kem::render::WebImage;

namespace
{
std::string number(f64 value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // to_chars writes no terminating zero, so the end has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

std::string number(s32 value)
{
    return std::to_string(value);
}

std::string color(u32 argb)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // Takes four bits at a time from the top, so there are always eight digits with alpha first:
    // opaque red 0xFFFF0000 gives ffff0000.
    for (s32 shift = 28; shift >= 0; shift -= 4)
        text += digits[(argb >> shift) & 0xf];
    return text;
}

std::string quoted(const stringw& text)
{
    // Appended in place: GCC 12 at -O3 sees an overlapping copy in the
    // "'" + string form that is not there (-Wrestrict).
    std::string out("'");
    out += kem::core::wideToUtf8(text).c_str();
    out += '\'';
    return out;
}

std::string rect(const recti& r)
{
    return number(r.x1) + "," + number(r.y1) + "," + number(r.x2) + "," + number(r.y2);
}

std::string points(const array<position2df>& list, f32 offsetX = 0, f32 offsetY = 0)
{
    std::string text;
    for (const position2df& p : list)
    {
        if (!text.empty())
            text += " ";
        // The offset is added before printing, so the text shows where the point ends up: 10,20
        // with offset 5,0 reads 15,20.
        text += number(static_cast<f64>(p.X + offsetX)) + "," + number(static_cast<f64>(p.Y + offsetY));
    }
    return text;
}

std::string line(s32 width, u32 lineColor, bool dotted, bool dashed)
{
    std::string text = "line=" + number(width) + " " + color(lineColor);
    if (dotted)
        text += " dotted";
    if (dashed)
        text += " dashed";
    return text;
}

std::string imageName(const WebImage* image)
{
    // The missing quotes tell a null image from one whose file name is the word null, which prints
    // as 'null'.
    return image ? quoted(image->fileName) : std::string("null");
}

// Sizes come from outside input in model tests: the metrics are computed in
// 64 bits and kept within 1 ... s32 max.
s32 clampedMetric(s64 value)
{
    // The lower bound matters for tiny sizes: size 0 computes to 0 and is answered as 1, so a
    // measured font never has an empty extent.
    return static_cast<s32>(std::clamp<s64>(value, 1, std::numeric_limits<s32>::max()));
}
} // namespace

RecordingRenderer::RecordingRenderer() : WebRenderer(nullptr, 0) {}

RecordingRenderer::~RecordingRenderer() = default;

s32 RecordingRenderer::charWidthFor(const TextStyle& style)
{
    // Seven tenths of the size, with 5 added to round to the nearest whole: size 10 gives 75 / 10
    // = 7, size 12 gives 89 / 10 = 8.
    return clampedMetric((s64(style.size) * 7 + 5) / 10);
}

s32 RecordingRenderer::fontHeightFor(const TextStyle& style)
{
    // Twelve tenths of the size, rounded the same way: size 10 gives 125 / 10 = 12, size 12 gives
    // 149 / 10 = 14.
    return clampedMetric((s64(style.size) * 12 + 5) / 10);
}

std::string RecordingRenderer::callsText() const
{
    std::string text;
    for (const std::string& call : recorded)
    {
        // Line breaks go only between calls, so the text has no trailing one and is empty when
        // nothing was recorded.
        if (!text.empty())
            text += "\n";
        text += call;
    }
    return text;
}

void RecordingRenderer::record(std::string call)
{
    recorded.push_back(std::move(call));
}

void RecordingRenderer::recordDrawing(std::string call, const WebImage* target)
{
    // A target image can be drawn on without any context, so a call naming one is recorded
    // regardless. Without either the call leaves no trace, and a test sees that nothing would have
    // been drawn.
    if (target || hasTarget())
        recorded.push_back(std::move(call));
}

wxDC* RecordingRenderer::fakeContext()
{
    // Never dereferenced: the fake only tells a context from none.
    static char stand;
    // Being static, the byte outlives the call and gives the same non-null pointer each time.
    return reinterpret_cast<wxDC*>(&stand);
}

void RecordingRenderer::addFakeImageFile(const stringw& path, s32 width, s32 height)
{
    // loadImageFile takes the first entry whose path matches, so adding a path again with another
    // size does not replace the earlier one.
    fakeFiles.push_back(SFakeFile{path, width, height});
}

void RecordingRenderer::attachOwnContext(s32 newMode)
{
    // Every begin attaches a context in the real renderers: it ages the
    // cache, counts a frame and forgets the elements of the last target.
    setTargetFields(nullptr, nullptr, newMode);
    releaseUnusedImages(false);
    advanceFrame();
}

// Ages the cache and counts a frame as a begin does, but leaves the target's fields and mode
// alone.
void RecordingRenderer::countFrame()
{
    releaseUnusedImages(false);
    advanceFrame();
}

bool RecordingRenderer::setTarget(wxDC* dc, f32 newZoom, f32 newDeviceScale, s32 width, s32 height, s32 newScrollX,
                                  s32 newScrollY, WebHierarchicalElement* edited, WebHierarchicalElement* selected,
                                  s32 newMode)
{
    // Between a begin and its end the target may not be swapped; the refused call is not recorded
    // and changes nothing.
    if (begun)
        return false;
    record("setTarget dc=" + std::string(dc ? "1" : "0") + " zoom=" + number(static_cast<f64>(newZoom)) +
           " scale=" + number(static_cast<f64>(newDeviceScale)) + " size=" + number(width) + "x" + number(height) +
           " scroll=" + number(newScrollX) + "," + number(newScrollY) + " mode=" + number(newMode));
    // A null dc detaches the context, yet the call still succeeds and the zoom, scale, area and
    // elements below are taken over.
    attached = dc != nullptr;
    setTargetFields(edited, selected, newMode);
    setZoom(newZoom);
    setDeviceScale(newDeviceScale);
    setTargetArea(width, height, newScrollX, newScrollY);
    // Only a real context counts as a new frame, so detaching does not age the cached images.
    if (dc)
    {
        releaseUnusedImages(false);
        advanceFrame();
    }
    return true;
}

bool RecordingRenderer::beginMeasuring(s32 width, s32 height)
{
    // Begins do not nest: a second one before end() fails, unrecorded, and the first stays in
    // force.
    if (begun)
        return false;
    record("beginMeasuring");
    attachOwnContext(0);
    begun = true;
    // Zoom and device scale go back to 1 so that values given to an earlier setTarget do not carry
    // over into this measuring.
    setZoom(1.0f);
    setDeviceScale(1.0f);
    setTargetArea(width, height, 0, 0);
    return true;
}

bool RecordingRenderer::beginOffscreen(s32 width, s32 height, s32 newMode, s32 newScrollX, s32 newScrollY)
{
    if (begun)
        return false;
    record("beginOffscreen " + number(width) + "x" + number(height) + " mode=" + number(newMode) +
           " scroll=" + number(newScrollX) + "," + number(newScrollY));
    // The new mode has to be passed here, since attaching also clears the edited and selected
    // elements of the last target.
    attachOwnContext(newMode);
    begun = true;
    setZoom(1.0f);
    setDeviceScale(1.0f);
    setTargetArea(width, height, newScrollX, newScrollY);
    return true;
}

bool RecordingRenderer::beginOnDC(wxDC*, f32 newZoom, s32 width, s32 height, bool plain, s32 newMode)
{
    if (begun)
        return false;
    record("beginOnDC zoom=" + number(static_cast<f64>(newZoom)) + " size=" + number(width) + "x" + number(height) +
           " plain=" + std::string(plain ? "1" : "0") + " mode=" + number(newMode));
    // The given context is neither used nor recorded; zoom is the caller's, while device scale is
    // fixed at 1 and scroll at 0.
    attachOwnContext(newMode);
    begun = true;
    setZoom(newZoom);
    setDeviceScale(1.0f);
    setTargetArea(width, height, 0, 0);
    return true;
}

void RecordingRenderer::end()
{
    record("end");
    // Both flags are cleared, so end() also drops a context attached through setTarget. It does
    // not check that a begin came first, and its line is recorded either way.
    begun = false;
    attached = false;
}

void RecordingRenderer::clear(u32 argb, WebImage* target)
{
    recordDrawing("clear " + color(argb) + (target ? " target=" + imageName(target) : std::string()), target);
}

void RecordingRenderer::setClipRect(const recti& r)
{
    recordDrawing("setClipRect " + rect(r));
}

void RecordingRenderer::setClipPolygon(const array<position2df>& list)
{
    recordDrawing("setClipPolygon " + points(list));
}

void RecordingRenderer::setClipOutsidePolygon(const array<position2df>& list)
{
    recordDrawing("setClipOutsidePolygon " + points(list));
}

void RecordingRenderer::resetClip()
{
    recordDrawing("resetClip");
}

void RecordingRenderer::fillRect(const recti& r, u32 fillColor, s32 lineWidth, u32 lineColor, bool dotted, bool dashed,
                                 bool antiAliased, WebImage* target)
{
    recordDrawing("fillRect " + rect(r) + " fill=" + color(fillColor) + " " +
                      line(lineWidth, lineColor, dotted, dashed) + (antiAliased ? " aa" : "") +
                      (target ? " target=" + imageName(target) : std::string()),
                  target);
}

void RecordingRenderer::drawRectOutline(const recti& r, u32 argb, s32 width, bool dotted, bool dashed)
{
    recordDrawing("drawRectOutline " + rect(r) + " " + line(width, argb, dotted, dashed));
}

void RecordingRenderer::drawBitmap(s32 x, s32 y, const wxBitmap* bitmap, bool useMask)
{
    // The bitmap is the toolkit's; the fake only tells whether there was one.
    recordDrawing("drawBitmap " + number(x) + "," + number(y) + " " + std::string(bitmap ? "bitmap" : "null") +
                  (useMask ? " mask" : ""));
}

void RecordingRenderer::drawLine(s32 x1, s32 y1, s32 x2, s32 y2, u32 argb, s32 width, bool dotted, bool dashed)
{
    recordDrawing("drawLine " + number(x1) + "," + number(y1) + " " + number(x2) + "," + number(y2) + " " +
                  line(width, argb, dotted, dashed));
}

void RecordingRenderer::drawCurve(f32 startX, f32 startY, f32 endX, f32 endY, f32 controlX, f32 controlY, u32 argb,
                                  s32 width, bool dotted, bool dashed)
{
    recordDrawing("drawCurve " + number(static_cast<f64>(startX)) + "," + number(static_cast<f64>(startY)) + " " +
                  number(static_cast<f64>(endX)) + "," + number(static_cast<f64>(endY)) +
                  " control=" + number(static_cast<f64>(controlX)) + "," + number(static_cast<f64>(controlY)) + " " +
                  line(width, argb, dotted, dashed));
}

void RecordingRenderer::drawImageScaled(const recti& r, WebImage* image, WebImage* target, bool smooth)
{
    // The image is stamped as used only when there is a target context. Drawn into a target image
    // without one, the call is recorded but the stamp stays as it was.
    if (image && hasTarget())
        image->setLastUsedFrame(frameCounter);
    recordDrawing("drawImageScaled " + rect(r) + " " + imageName(image) +
                      (target ? " target=" + imageName(target) : std::string()) + (smooth ? " smooth" : ""),
                  target);
}

void RecordingRenderer::drawImage(s32 x, s32 y, WebImage* image)
{
    // There is no target image here, so without a context the image is not stamped and the call is
    // not recorded either.
    if (image && hasTarget())
        image->setLastUsedFrame(frameCounter);
    recordDrawing("drawImage " + number(x) + "," + number(y) + " " + imageName(image));
}

void RecordingRenderer::drawGradientRect(const recti& r, u32 firstColor, u32 secondColor, bool vertical)
{
    recordDrawing("drawGradientRect " + rect(r) + " " + color(firstColor) + " " + color(secondColor) +
                  (vertical ? " vertical" : " horizontal"));
}

void RecordingRenderer::drawNativeControl(const recti& r, s32 kind)
{
    recordDrawing("drawNativeControl " + rect(r) + " kind=" + number(kind));
}

void RecordingRenderer::drawPolygon(const array<position2df>& list, bool fill, u32 fillColor, s32 lineWidth,
                                    u32 lineColor, bool dotted, bool dashed, f32 offsetX, f32 offsetY,
                                    const u32* gradientColor, bool gradientVertical, WebImage* target)
{
    std::string call = "drawPolygon " + points(list, offsetX, offsetY);
    // The fill color is left out when there is no fill, so a differing but unused color does not
    // make two recordings differ.
    call += fill ? " fill=" + color(fillColor) : std::string(" nofill");
    call += " " + line(lineWidth, lineColor, dotted, dashed);
    // The gradient is written whenever its color is given, even after nofill, so the text shows
    // the arguments and not what a renderer would make of them.
    if (gradientColor)
        call += " gradient=" + color(*gradientColor) + (gradientVertical ? " vertical" : " horizontal");
    if (target)
        call += " target=" + imageName(target);
    recordDrawing(call, target);
}

void RecordingRenderer::drawEllipse(const recti& r, bool fill, u32 fillColor, s32 lineWidth, u32 lineColor, bool dotted,
                                    bool dashed, const u32* gradientColor, bool gradientVertical)
{
    std::string call = "drawEllipse " + rect(r);
    call += fill ? " fill=" + color(fillColor) : std::string(" nofill");
    call += " " + line(lineWidth, lineColor, dotted, dashed);
    if (gradientColor)
        call += " gradient=" + color(*gradientColor) + (gradientVertical ? " vertical" : " horizontal");
    recordDrawing(call);
}

void RecordingRenderer::getCharWidths(const stringw& text, const TextStyle& style, array<s32>& widths)
{
    // Without a target the widths are all 0, though there is still one entry for each unit of the
    // text.
    const s32 unit = hasTarget() ? charWidthFor(style) : 0;
    widths.set_used(text.size());
    // A surrogate pair counts as one character: the high half carries the width and the low half
    // 0, so at size 10 an "a" followed by a pair gives 7, 7, 0. A low surrogate with no high one
    // before it gets the full width. The i > 0 test must precede the look at text[i - 1].
    for (u32 i = 0; i < text.size(); ++i)
        widths[i] = (kem::core::isLowSurrogate(text[i]) && i > 0 && kem::core::isHighSurrogate(text[i - 1])) ? 0 : unit;
    if (recordMeasuring)
        record("getCharWidths " + quoted(text) + " size=" + number(style.size));
}

void RecordingRenderer::getTextSize(const stringw& text, const TextStyle& style, s32& width, s32& height)
{
    // The widths come from getCharWidths, which would record a line of its own; recording is
    // switched off around it and then restored, so one call leaves at most one line.
    const bool wasRecording = recordMeasuring;
    recordMeasuring = false;
    array<s32> widths;
    getCharWidths(text, style, widths);
    recordMeasuring = wasRecording;
    // Summed in 64 bits because single widths may reach the s32 maximum; the sum is cut to that
    // maximum afterwards. "abc" at size 10 measures 21 wide and 12 high, and an empty text keeps
    // the font's height.
    s64 total = 0;
    for (s32 w : widths)
        total += w;
    width = static_cast<s32>(std::min<s64>(total, std::numeric_limits<s32>::max()));
    height = hasTarget() ? fontHeightFor(style) : 0;
    if (recordMeasuring)
        record("getTextSize " + quoted(text) + " size=" + number(style.size));
}

void RecordingRenderer::measureTextAhead(const stringw& text, const TextStyle& style)
{
    // Nothing is measured or stored ahead: the widths are cheap to compute, so the call only shows
    // up in the recording.
    if (recordMeasuring)
        record("measureTextAhead " + quoted(text) + " size=" + number(style.size));
}

s32 RecordingRenderer::getFontHeight(const TextStyle& style)
{
    if (recordMeasuring)
        record("getFontHeight size=" + number(style.size));
    return hasTarget() ? fontHeightFor(style) : 0;
}

void RecordingRenderer::drawText(s32 x, s32 y, const TextStyle& style, const stringw& text, s32, WebImage* target)
{
    recordDrawing("drawText " + number(x) + "," + number(y) + " " + quoted(text) + " size=" + number(style.size) +
                      " flags=" + number(style.flags) + " color=" + color(style.color) +
                      " family=" + quoted(style.fontFamily) + (target ? " target=" + imageName(target) : std::string()),
                  target);
}

WebImage* RecordingRenderer::createImage(const stringw& name, s32 width, s32 height, bool withoutBitmap,
                                         bool keepOutOfCache, bool withAlpha, bool autoRelease)
{
    // Recorded before the size check, so a refused creation still appears in the text.
    record("createImage " + quoted(name) + " " + number(width) + "x" + number(height) +
           (withoutBitmap ? " withoutBitmap" : "") + (keepOutOfCache ? " keepOutOfCache" : "") +
           (withAlpha ? " withAlpha" : "") + (autoRelease ? " autoRelease" : ""));
    if (!kem::render::isImageSizeAllowed(width, height))
        return nullptr;
    // withoutBitmap and keepOutOfCache keep a picture out of the cache only when autoRelease is
    // off; with autoRelease on, it is cached whatever they say.
    const bool cached = !((withoutBitmap || keepOutOfCache) && !autoRelease);
    auto* image = new MemoryImage(width, height, withAlpha, autoRelease);
    // A cached picture bears the normalized name, an uncached one the name exactly as given; the
    // recorded line above shows the given name in both cases.
    image->fileName = cached ? normalizeImageName(name) : name;
    image->setLastUsedFrame(frameCounter);
    if (cached)
    {
        // Only a picture entering the cache gets this extra reference; an uncached one is returned
        // without it.
        image->grab();
        addToCache(image, name);
    }
    return image;
}

WebImage* RecordingRenderer::loadImageFile(const stringw& path, bool)
{
    for (const SFakeFile& file : fakeFiles)
    {
        if (file.path == path)
        {
            // Each load makes a new opaque black picture of the registered size, not put into the
            // cache here. The path must match exactly as registered.
            auto* image = new MemoryImage(file.width, file.height, false, false);
            image->fileName = path;
            return image;
        }
    }
    // The disk is never read, so an unregistered path fails to load even if such a file exists.
    return nullptr;
}
} // namespace kem::test
