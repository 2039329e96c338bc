/*
 * Draws shapes, bitmaps, native controls and clips on a wxDC, after mapping document coordinates
 * to target pixels by taking off the scroll and multiplying by the effective scale. A context is
 * attached first, either by setTarget or by a begin call that holds it until end; without one,
 * only drawing into an image has an effect. Integer coordinates are mapped in 64 bits and narrowed
 * to int only when wxWidgets takes them. Solid outlines, glyphs and one rectangular clip are held
 * back to spare context calls, so drawing and clip changes must settle them first to keep the
 * paint order.
 */
#include "render/wx/WebRendererWxWidgets.h"

#include "core/PixelRounding.h"
#include "render/wx/BrowserToggleControls.h"
#include "render/wx/ViewBackgroundClear.h"
#include "render/wx/WebImageWxWidgets.h"
#include "render/wx/WxText.h"

#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/renderer.h>
#include <wx/wx.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// The device-context renderer is spread over files by concern: targets,
// mapping and shapes here; text and fonts, image drawing and image files in
// the files named after them.
namespace kem::render
{
using kem::core::array;
using kem::core::position2d;
using kem::core::position2df;
using kem::core::position2di;
using kem::core::rectf;
using kem::core::recti;
using kem::core::roundToInt;
using kem::core::stringw;

namespace
{
// Mapped coordinates stay within this: far inside s64 and exact in a double.
constexpr f64 MaxMapped = 4503599627370496.0; // 2^52

// Rounds to the nearest whole number with halves going up: 7.5 gives 8 and -2.5 gives -2. Infinite
// and huge values end at +-MaxMapped.
s64 roundToMapped(f64 v)
{
    // Clamping would pass a NaN through, and converting that to an integer is undefined.
    if (std::isnan(v))
        return 0;
    return static_cast<s64>(std::clamp(std::floor(v + 0.5), -MaxMapped, MaxMapped));
}

// Without a fill the transparent brush leaves the inside of the shape untouched, so only its
// outline is drawn.
wxBrush makeBrush(bool fill, u32 color)
{
    if (!fill)
        return *wxTRANSPARENT_BRUSH;
    return wxBrush(WebRendererWxWidgets::colourFromARGB(color));
}
} // namespace

// Values beyond int stop at its nearest limit instead of wrapping to the other side of the page.
s32 WebRendererWxWidgets::saturateToInt(s64 v)
{
    return static_cast<s32>(std::clamp<s64>(v, std::numeric_limits<s32>::min(), std::numeric_limits<s32>::max()));
}

bool WebRendererWxWidgets::fitsToolkit(const rect64& r)
{
    // Room is left for the toolkit's own sums of position and size.
    constexpr s64 Limit = s64(1) << 29;
    // All four edges lie within +-2^29, so a width is at most 2^30 and position plus size still
    // fits an int.
    const auto fits = [](s64 v) { return v >= -Limit && v <= Limit; };
    return fits(r.x1) && fits(r.y1) && fits(r.x2) && fits(r.y2);
}

// The size is taken from the 64-bit edges before narrowing, so the subtraction cannot overflow an
// int. The corners are not put in order: x2 below x1 gives a negative width.
wxRect WebRendererWxWidgets::toWxRect(const rect64& r)
{
    return wxRect(saturateToInt(r.x1), saturateToInt(r.y1), saturateToInt(r.x2 - r.x1), saturateToInt(r.y2 - r.y1));
}

// A 3 pixel pen gives 19, and a width of zero or less gives 16. The cap of 2^20 keeps the margin
// small enough for sums with target sizes.
s64 WebRendererWxWidgets::outlineMargin(s32 lineWidth)
{
    return 16 + std::clamp<s64>(lineWidth, 0, s64(1) << 20);
}

WebRendererWxWidgets::WebRendererWxWidgets() : WebRenderer(nullptr, 0)
{
    const wxArrayString faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false);
    for (const wxString& face : faces)
        faceNames.push_back(fromWx(face.Lower()));
    // The renderer's own layout may hold glyphs back from now on, so whatever paints over them or
    // changes the context has to call drawWaiting first.
    ownMeasuring.oneLayout.letGlyphsWait(true);
}

WebRendererWxWidgets::~WebRendererWxWidgets()
{
    detach();
}

void WebRendererWxWidgets::drawWaiting()
{
    // At most one of them waits: each draws the other first.
    solidOutlines.flush();
    ownMeasuring.oneLayout.drawWaiting();
}

// Also serves a target that was only attached, and may be called with none. The clip flags are
// left as they are; setTarget clears them for the next context.
void WebRendererWxWidgets::detach()
{
    // Must come first: what waits belongs on the context that is released below.
    drawWaiting();
    // The context lets go of its bitmap before either goes.
    if (ownDC)
        ownDC->SelectObject(wxNullBitmap);
    // The one-layout measurer lets go of the context while that context still exists.
    forgetOneLayout();
    ownDC.reset();
    ownBitmap.reset();
    dc = nullptr;
    targetKind = ETargetKind::None;
}

// Attaches newDC, or detaches when it is null. Everything that belonged to the previous context
// (its clips, area limit, measurements and layout) is dropped here, so nothing of it reaches the
// next one.
bool WebRendererWxWidgets::setTarget(wxDC* newDC, f32 newZoom, f32 newDeviceScale, s32 width, s32 height,
                                     s32 newScrollX, s32 newScrollY, WebHierarchicalElement* edited,
                                     WebHierarchicalElement* selected, s32 newMode)
{
    // A begun target is given up only through end. One that was merely attached may be replaced at
    // any time.
    if (isBegun())
        return false;
    // Aging runs when a context is attached (one frame), not when the
    // scoped guard detaches it again, so an image lives the same number of
    // frames however the paints are bracketed.
    if (newDC)
        releaseUnusedImages(false);
    // Done while dc and the clip state still describe the old context, since the waiting outlines
    // and glyphs were meant for it.
    drawWaiting();
    setTargetFields(edited, selected, newMode);
    setTargetArea(width, height, newScrollX, newScrollY);
    drawnArea = rect64(0, 0, width, height);
    areaLimited = false;
    clipPending = false;
    clipInForce = false;
    dc = newDC;
    ownMeasuring.measurements.clear();
    forgetOneLayout();
    targetKind = dc ? ETargetKind::Attached : ETargetKind::None;
    setZoom(newZoom);
    setDeviceScale(newDeviceScale);
    if (dc)
    {
        // The frame number moves on before the sized bitmaps are aged, as their age is judged
        // against frameCounter.
        advanceFrame();
        dropStaleSizedBitmaps();
    }
    return true;
}

// On failure the local context goes before the bitmap it draws on, because locals are destroyed
// before parameters. The kind is set last: setTarget refuses a begun target and marks the context
// as Attached itself.
bool WebRendererWxWidgets::beginOwnContext(std::unique_ptr<wxBitmap> bitmap, ETargetKind kind, s32 width, s32 height,
                                           s32 newMode, s32 newScrollX, s32 newScrollY)
{
    auto memoryDC = std::make_unique<wxMemoryDC>(*bitmap);
    if (!setTarget(memoryDC.get(), 1.0f, 1.0f, width, height, newScrollX, newScrollY, nullptr, nullptr, newMode))
        return false;
    // Moving the pointers does not move the objects, so dc, set by setTarget to the raw pointer,
    // stays valid.
    ownBitmap = std::move(bitmap);
    ownDC = std::move(memoryDC);
    targetKind = kind;
    return true;
}

// The width and height describe the target that positions are checked against; the bitmap behind
// it stays 16 x 16, however large they are.
bool WebRendererWxWidgets::beginMeasuring(s32 width, s32 height)
{
    if (isBegun())
        return false;
    // A memory context measures like the screen on GTK 3 (logical pixels)
    // without touching the display's own context.
    return beginOwnContext(std::make_unique<wxBitmap>(16, 16, 24), ETargetKind::Measuring, width, height, 0, 0, 0);
}

bool WebRendererWxWidgets::beginOffscreen(s32 width, s32 height, s32 newMode, s32 newScrollX, s32 newScrollY)
{
    // The size is checked before the bitmap is made, so an oversized request allocates nothing.
    if (isBegun() || !isImageSizeAllowed(width, height))
        return false;
    auto bitmap = std::make_unique<wxBitmap>(width, height, 24);
    if (!bitmap->IsOk())
        return false;
    return beginOwnContext(std::move(bitmap), ETargetKind::Offscreen, width, height, newMode, newScrollX, newScrollY);
}

bool WebRendererWxWidgets::beginOnDC(wxDC* callerDC, f32 newZoom, s32 width, s32 height, bool plainFlag, s32 newMode)
{
    if (isBegun() || !callerDC)
        return false;
    if (!setTarget(callerDC, newZoom, 1.0f, width, height, 0, 0, nullptr, nullptr, 0))
        return false;
    // Set after setTarget, which has just marked the context as Attached. From here on isBegun
    // holds, and other targets are refused until end.
    targetKind = plainFlag ? ETargetKind::PlainCallerContext : ETargetKind::CallerContext;
    mode = newMode;
    return true;
}

void WebRendererWxWidgets::end()
{
    detach();
}

bool WebRendererWxWidgets::isActive() const
{
    return isBegun();
}

// Attached is left out on purpose: such a target lasts for one paint, and the next setTarget may
// replace it.
bool WebRendererWxWidgets::isBegun() const
{
    return targetKind == ETargetKind::Measuring || targetKind == ETargetKind::Offscreen || isOnCallerContext();
}

bool WebRendererWxWidgets::isOnCallerContext() const
{
    return targetKind == ETargetKind::CallerContext || targetKind == ETargetKind::PlainCallerContext;
}

void WebRendererWxWidgets::dropStaleSizedBitmaps()
{
    // Only the cache is walked: a picture an element keeps outside it loses
    // its sized bitmaps when its pixels change or it dies.
    for (const SCachedImage& entry : images)
        if (auto* picture = dynamic_cast<WebImageWxWidgets*>(entry.image))
            picture->dropStaleSizedBitmaps(frameCounter, false);
}

// --- mapping ---

rectf WebRendererWxWidgets::docToDeviceRectF(const rectf& rect) const
{
    // Stays in floating point without rounding. With a scroll of 4 and a scale of 1.5, edges 10
    // and 20 become 9 and 24.
    rectf r(rect.x1 - scrollX, rect.y1 - scrollY, rect.x2 - scrollX, rect.y2 - scrollY);
    const f32 scale = getEffectiveScale();
    if (isUnitScale(scale))
        return r;
    return rectf(r.x1 * scale, r.y1 * scale, r.x2 * scale, r.y2 * scale);
}

// With a scroll of 2 and a scale of 1.5, x = 7 gives 5 * 1.5 = 7.5, which rounds to 8. At unit
// scale the difference is returned exactly, without passing through a double.
position2d<s64> WebRendererWxWidgets::docToDevicePoint64(s64 x, s64 y) const
{
    const s64 dx = x - scrollX;
    const s64 dy = y - scrollY;
    const f64 scale = getEffectiveScale();
    if (isUnitScale(getEffectiveScale()))
        return position2d<s64>(dx, dy);
    return position2d<s64>(roundToMapped(static_cast<f64>(dx) * scale), roundToMapped(static_cast<f64>(dy) * scale));
}

// Each corner is mapped by itself and the size follows from the two. Rectangles that share an edge
// in the document therefore share it on the target too, where scaling and rounding a width could
// leave a gap.
WebRendererWxWidgets::rect64 WebRendererWxWidgets::docToDeviceRect64(const rect64& rect) const
{
    const position2d<s64> first = docToDevicePoint64(rect.x1, rect.y1);
    const position2d<s64> second = docToDevicePoint64(rect.x2, rect.y2);
    return rect64(first.X, first.Y, second.X, second.Y);
}

recti WebRendererWxWidgets::docToDeviceRect(const recti& rect) const
{
    const rect64 r = docToDeviceRect64(widen(rect));
    return recti(saturateToInt(r.x1), saturateToInt(r.y1), saturateToInt(r.x2), saturateToInt(r.y2));
}

position2df WebRendererWxWidgets::docToDevicePointF(f32 x, f32 y) const
{
    const f32 scale = getEffectiveScale();
    return position2df((x - scrollX) * scale, (y - scrollY) * scale);
}

// Saturates after mapping, so the scroll is taken off in 64 bits before anything is cut to int.
position2di WebRendererWxWidgets::docToDevicePoint(s32 x, s32 y) const
{
    const position2d<s64> p = docToDevicePoint64(x, y);
    return position2di(saturateToInt(p.X), saturateToInt(p.Y));
}

// Expects x1 <= x2 and y1 <= y2, which is why the clipping helpers build an ordered rectangle
// before asking.
bool WebRendererWxWidgets::isOutsideTarget(const rect64& mapped) const
{
    return mapped.x2 < drawnArea.x1 || drawnArea.x2 < mapped.x1 || mapped.y2 < drawnArea.y1 || drawnArea.y2 < mapped.y1;
}

bool WebRendererWxWidgets::isRectVisible(const recti& rect) const
{
    return !isOutsideTarget(docToDeviceRect64(widen(rect)));
}

bool WebRendererWxWidgets::clipOutlineToTarget(const rect64& mapped, s32 lineWidth, bool dotted, bool dashed,
                                               wxRect& clipped) const
{
    const s64 margin = outlineMargin(lineWidth);
    // The toolkit's patterns (wxWidgets 3.2 on cairo) repeat after 2 (width
    // + 1) pixels for dots, after 15 for short dashes.
    const s64 width = std::clamp<s64>(lineWidth, 0, s64(1) << 20);
    // A pen without width draws nothing and a solid one has no pattern, so both get 1 and take the
    // plain clipping below. Dotted wins over dashed, as in makePen.
    const s64 period = lineWidth <= 0 ? 1 : (dotted ? 2 * (width + 1) : (dashed ? 15 : 1));
    if (period == 1)
        return clipToTarget(mapped, margin, clipped);
    const rect64 reach(std::min(mapped.x1, mapped.x2) - margin, std::min(mapped.y1, mapped.y2) - margin,
                       std::max(mapped.x1, mapped.x2) + margin, std::max(mapped.y1, mapped.y2) + margin);
    if (isOutsideTarget(reach))
        return false;
    // An edge is moved by whole periods only: the dots of the part that is
    // seen fall where the whole rectangle puts them, whatever part of the
    // page the target shows.
    const auto pullUp = [period](s64 edge, s64 limit)
    { return edge < limit ? edge + (limit - edge) / period * period : edge; };
    const auto pullDown = [period](s64 edge, s64 limit)
    { return edge > limit ? edge - (edge - limit) / period * period : edge; };
    // A dotted 1 pixel pen has period 4 and margin 17. An edge at -1000 moves by 983 / 4 = 245
    // whole periods, 980 pixels, to -20. The division rounds down, so an edge stops at the limit
    // or less than one period beyond it and never comes into view.
    const s64 x1 = pullUp(std::min(mapped.x1, mapped.x2), -margin);
    const s64 y1 = pullUp(std::min(mapped.y1, mapped.y2), -margin);
    const s64 x2 = pullDown(std::max(mapped.x1, mapped.x2), targetWidth + margin);
    const s64 y2 = pullDown(std::max(mapped.y1, mapped.y2), targetHeight + margin);
    clipped = wxRect(saturateToInt(x1), saturateToInt(y1), saturateToInt(x2 - x1), saturateToInt(y2 - y1));
    return true;
}

// Puts the corners in order, then cuts them to the grown area. For a width of 100 and a margin of
// 17, edges -500 and 50 become -17 and 50, a width of 67. The output is written only when true is
// returned; a rectangle without width or height inside the area still counts.
bool WebRendererWxWidgets::clipToArea(const rect64& r, s64 width, s64 height, s64 margin, wxRect& clipped)
{
    const s64 x1 = std::max(std::min(r.x1, r.x2), -margin);
    const s64 y1 = std::max(std::min(r.y1, r.y2), -margin);
    const s64 x2 = std::min(std::max(r.x1, r.x2), width + margin);
    const s64 y2 = std::min(std::max(r.y1, r.y2), height + margin);
    if (x2 < x1 || y2 < y1)
        return false;
    clipped = wxRect(saturateToInt(x1), saturateToInt(y1), saturateToInt(x2 - x1), saturateToInt(y2 - y1));
    return true;
}

bool WebRendererWxWidgets::clipToTarget(const rect64& mapped, s64 margin, wxRect& clipped) const
{
    // Clipped to the whole target even when drawing is limited to a part,
    // so that a part shows what the whole would (where a dotted edge's dots
    // fall depends on where the edge starts).
    const rect64 reach(std::min(mapped.x1, mapped.x2) - margin, std::min(mapped.y1, mapped.y2) - margin,
                       std::max(mapped.x1, mapped.x2) + margin, std::max(mapped.y1, mapped.y2) + margin);
    // Visibility is judged by the limited area, the clipping below by the whole target.
    if (isOutsideTarget(reach))
        return false;
    return clipToArea(mapped, targetWidth, targetHeight, margin, clipped);
}

// --- clipping ---

void WebRendererWxWidgets::setClipRect(const recti& rect)
{
    if (!dc)
        return;
    // Clipping to a rectangle that misses the target clips everything away.
    wxRect r(-1, -1, 0, 0);
    // The result can be ignored: when nothing is near the target, r keeps the empty rectangle set
    // above.
    clipToTarget(docToDeviceRect64(widen(rect)), 1, r);
    if (!clipInForce && !clipPending)
    {
        pendingClip = r;
        // The right and bottom edges are summed as doubles, so position plus size cannot overflow
        // an int.
        pendingClipEdges[0] = r.x;
        pendingClipEdges[1] = r.y;
        pendingClipEdges[2] = static_cast<double>(r.x) + r.width;
        pendingClipEdges[3] = static_cast<double>(r.y) + r.height;
        clipPending = true;
        return;
    }
    // A second clip cannot wait beside the first. The first is given to the context now and
    // SetClippingRegion intersects the new one with it, so nested clips narrow each other.
    applyPendingClip();
    applyClipRect(r);
    clipInForce = true;
}

void WebRendererWxWidgets::applyClipRect(const wxRect& r)
{
    dc->SetClippingRegion(r);
}

void WebRendererWxWidgets::applyPendingClip()
{
    // Needed even when no clip is pending: callers are about to paint, and outlines and glyphs
    // asked for earlier have to end up underneath. They must also reach the context before its
    // clip changes.
    drawWaiting();
    if (!clipPending)
        return;
    // Cleared even without a context, so that a clip cannot linger until a later one.
    clipPending = false;
    if (!dc)
        return;
    applyClipRect(pendingClip);
    clipInForce = true;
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
    // Where the outline crosses itself, the odd-even rule leaves areas enclosed twice out of the
    // region.
    return wxRegion(mapped.size(), mapped.data(), wxODDEVEN_RULE);
}

wxRegion WebRendererWxWidgets::makeOutsideRegion(const array<position2df>& points) const
{
    // Starts from the target rectangle, as a region cannot be unbounded; polygon parts beyond the
    // target have no effect.
    wxRegion outside(0, 0, targetWidth, targetHeight);
    outside.Subtract(makePolygonRegion(points));
    return outside;
}

void WebRendererWxWidgets::setClipPolygon(const array<position2df>& points)
{
    // No points leave the current clip, pending or in force, as it was.
    if (!dc || points.empty())
        return;
    applyPendingClip();
    clipInForce = true;
    // The points are already target pixels, hence the device form of the call, which applies no
    // logical mapping of the context.
    dc->SetDeviceClippingRegion(makePolygonRegion(points));
}

void WebRendererWxWidgets::setClipOutsidePolygon(const array<position2df>& points)
{
    if (!dc || points.empty())
        return;
    applyPendingClip();
    clipInForce = true;
    dc->SetDeviceClippingRegion(makeOutsideRegion(points));
}

void WebRendererWxWidgets::resetClip()
{
    // A clip never given to the context needs no taking away.
    clipPending = false;
    // With no clip on the context there is nothing to undo, and an area limit set by limitToArea
    // stays in place.
    if (!dc || !clipInForce)
        return;
    // Outlines and glyphs that wait were asked for under the clip being removed, so they are drawn
    // while it still holds.
    drawWaiting();
    clipInForce = false;
    dc->DestroyClippingRegion();
    // DestroyClippingRegion removes every clip, the area limit included, so the limit is put back.
    if (wxRect limit; getAreaLimit(limit))
        dc->SetClippingRegion(limit);
}

// Orders the corners and cuts them to the target: on 800 x 600, an area from (-50, 100) to (300,
// 900) becomes (0, 100) to (300, 600). clipInForce is not set, because this limit must outlast
// resetClip and does not keep a later rectangle clip from waiting.
void WebRendererWxWidgets::limitToArea(const recti& area)
{
    if (!dc)
        return;
    applyPendingClip();
    const rect64 r = widen(area);
    drawnArea =
        rect64(std::max<s64>(std::min(r.x1, r.x2), 0), std::max<s64>(std::min(r.y1, r.y2), 0),
               std::min<s64>(std::max(r.x1, r.x2), targetWidth), std::min<s64>(std::max(r.y1, r.y2), targetHeight));
    areaLimited = true;
    wxRect limit;
    getAreaLimit(limit);
    dc->SetClippingRegion(limit);
}

bool WebRendererWxWidgets::getAreaLimit(wxRect& limit) const
{
    if (!areaLimited)
        return false;
    // An area that misses the target ends up reversed: 900 to 1000 on a width of 800 gives x1 =
    // 900 and x2 = 800. An empty rectangle off the target then clips everything away.
    if (drawnArea.x2 <= drawnArea.x1 || drawnArea.y2 <= drawnArea.y1)
        limit = wxRect(-1, -1, 0, 0);
    else
        limit = wxRect(static_cast<int>(drawnArea.x1), static_cast<int>(drawnArea.y1),
                       static_cast<int>(drawnArea.x2 - drawnArea.x1), static_cast<int>(drawnArea.y2 - drawnArea.y1));
    return true;
}

// --- shapes ---

wxColour WebRendererWxWidgets::colourFromARGB(u32 argb)
{
    // The packed value has alpha in its top byte, while wxColour takes it last: 0x80ff0000 becomes
    // red 255, green 0, blue 0, alpha 128.
    return wxColour((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, (argb >> 24) & 0xff);
}

// Gives back the kept pen when colour, width and both style flags match, and otherwise replaces
// it. A width of zero or less gets the transparent pen and leaves the kept one alone.
wxPen WebRendererWxWidgets::makePen(u32 color, s32 width, bool dotted, bool dashed)
{
    if (width <= 0)
        return *wxTRANSPARENT_PEN;
    if (madePen.IsOk() && madePenColor == color && madePenWidth == width && madePenDotted == dotted &&
        madePenDashed == dashed)
        return madePen;
    wxPenStyle style = wxPENSTYLE_SOLID;
    if (dotted)
        style = wxPENSTYLE_DOT;
    else if (dashed)
        style = wxPENSTYLE_SHORT_DASH;
    madePen = wxPen(colourFromARGB(color), width, style);
    madePenColor = color;
    madePenWidth = width;
    madePenDotted = dotted;
    madePenDashed = dashed;
    return madePen;
}

wxBitmap* WebRendererWxWidgets::targetBitmap(WebImage* target)
{
    auto* image = dynamic_cast<WebImageWxWidgets*>(target);
    if (!image || image->isSVG())
        return nullptr;
    wxBitmap* bitmap = image->getBitmap();
    return bitmap && bitmap->IsOk() ? bitmap : nullptr;
}

// With an image given, its whole bitmap is cleared and the current target keeps its contents. An
// image without a usable bitmap is left alone rather than clearing the target instead.
void WebRendererWxWidgets::clear(u32 color, WebImage* target)
{
    applyPendingClip();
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
    // Clear is the fallback for when clearViewBackground reports that it did not do the clearing.
    if (!clearViewBackground(*dc))
        dc->Clear();
}

void WebRendererWxWidgets::fillRect(const recti& rect, u32 fillColor, s32 lineWidth, u32 lineColor, bool dotted,
                                    bool dashed, bool, WebImage* target)
{
    applyPendingClip();
    const wxPen pen = makePen(lineColor, lineWidth, dotted, dashed);
    const wxBrush brush(colourFromARGB(fillColor));
    if (target)
    {
        wxBitmap* bitmap = targetBitmap(target);
        if (!bitmap)
            return;
        // Image pixels, clipped to the image.
        wxRect r;
        // The rectangle is taken as image pixels, so neither scroll nor zoom applies. The margin
        // keeps edges made by clipping, and the outline along them, outside the image.
        if (!clipToArea(widen(rect), bitmap->GetWidth(), bitmap->GetHeight(), outlineMargin(lineWidth), r))
            return;
        wxMemoryDC imageDC(*bitmap);
        imageDC.SetPen(pen);
        imageDC.SetBrush(brush);
        imageDC.DrawRectangle(r);
        return;
    }
    wxRect r;
    if (!dc || !clipOutlineToTarget(docToDeviceRect64(widen(rect)), lineWidth, dotted, dashed, r))
        return;
    dc->SetPen(pen);
    dc->SetBrush(brush);
    dc->DrawRectangle(r);
}

void WebRendererWxWidgets::drawRectOutline(const recti& rect, u32 color, s32 width, bool dotted, bool dashed)
{
    // Solid outlines wait to be filled together (a table's grid): only a
    // clip given now draws those waiting first.
    if (clipPending || dotted || dashed)
        applyPendingClip();
    wxRect r;
    if (!dc || width <= 0 || !clipOutlineToTarget(docToDeviceRect64(widen(rect)), width, dotted, dashed, r))
        return;
    const wxPen pen = makePen(color, width, dotted, dashed);
    // Glyphs asked for earlier must lie under this outline. Solid outlines may go on waiting,
    // since this one can join them.
    ownMeasuring.oneLayout.drawWaiting();
    // Both helpers return true when they have taken the outline. Otherwise it is stroked on the
    // context below.
    if ((dotted || dashed) ? outlineStamps.draw(*dc, pen, r) : solidOutlines.add(*dc, pen, r))
        return;
    dc->SetPen(pen);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawRectangle(r);
}

// Only the position is mapped; the bitmap keeps its own pixel size at any zoom.
void WebRendererWxWidgets::drawBitmap(s32 x, s32 y, const wxBitmap* bitmap, bool useMask)
{
    applyPendingClip();
    if (!dc || !bitmap || !bitmap->IsOk())
        return;
    const position2d<s64> p = docToDevicePoint64(x, y);
    if (isOutsideTarget(rect64(p.X, p.Y, p.X + bitmap->GetWidth(), p.Y + bitmap->GetHeight())))
        return;
    // Plain casts are enough here: a position that passed the test above lies within one bitmap
    // size of the drawn area.
    dc->DrawBitmap(*bitmap, static_cast<int>(p.X), static_cast<int>(p.Y), useMask);
}

void WebRendererWxWidgets::drawLine(s32 x1, s32 y1, s32 x2, s32 y2, u32 color, s32 width, bool dotted, bool dashed)
{
    applyPendingClip();
    if (!dc || width <= 0)
        return;
    const position2di a = docToDevicePoint(x1, y1);
    const position2di b = docToDevicePoint(x2, y2);
    // Set alongside the pen, so that no brush from an earlier shape stays current on the context.
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->SetPen(makePen(color, width, dotted, dashed));
    dc->DrawLine(a.X, a.Y, b.X, b.Y);
}

void WebRendererWxWidgets::drawGradientRect(const recti& rect, u32 firstColor, u32 secondColor, bool vertical)
{
    applyPendingClip();
    // The differences are taken in 64 bits, as corners near opposite int limits would overflow.
    // Empty and reversed rectangles are not drawn.
    if (!dc || s64(rect.x2) - rect.x1 <= 0 || s64(rect.y2) - rect.y1 <= 0)
        return;
    // The colours run over the whole rectangle, so it is not clipped; one
    // the toolkit cannot take is not drawn.
    const rect64 r = docToDeviceRect64(widen(rect));
    if (isOutsideTarget(r) || !fitsToolkit(r))
        return;
    dc->GradientFillLinear(toWxRect(r), colourFromARGB(firstColor), colourFromARGB(secondColor),
                           vertical ? wxDOWN : wxRIGHT);
}

// The kind picks the control: 0 a push button, 1 and 2 a check box, 3 a drop button, 4 and 5 a
// radio button. Kinds 2 and 5 pass true for the flag where 1 and 4 pass false. Any other value
// draws nothing.
void WebRendererWxWidgets::drawNativeControl(const recti& rect, s32 kind)
{
    applyPendingClip();
    if (!dc)
        return;
    const rect64 r = docToDeviceRect64(widen(rect));
    if (isOutsideTarget(r) || !fitsToolkit(r))
        return;
    // The application's top window is its main frame; GTK 3 draws the
    // controls from its theme and needs no particular window.
    wxWindow* window = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    wxRendererNative& native = wxRendererNative::Get();
    const wxRect area = toWxRect(r);
    switch (kind)
    {
    case 0:
        native.DrawPushButton(window, *dc, area, 0);
        break;
    // The toolkit's theme draws these at a size of its own inside the box;
    // the browser fills the box, and the canvas shows what it will show.
    case 1:
    case 2:
        // The scale goes along because the area is already in target pixels, from which the zoom
        // cannot be told.
        BrowserToggleControls::drawCheckBox(*dc, area, kind == 2, getEffectiveScale());
        break;
    case 3:
        native.DrawComboBoxDropButton(window, *dc, area, 0);
        break;
    case 4:
    case 5:
        BrowserToggleControls::drawRadioButton(*dc, area, kind == 5, getEffectiveScale());
        break;
    default:
        break;
    }
}

// The offset is added before mapping, so on the target it grows with the zoom: point 10 with
// offset 2, scroll 4 and scale 1.5 lands at (12 - 4) * 1.5 = 12. On an image the sum is only
// rounded, as its pixels have no scroll or zoom.
void WebRendererWxWidgets::drawPolygon(const array<position2df>& points, bool fill, u32 fillColor, s32 lineWidth,
                                       u32 lineColor, bool dotted, bool dashed, f32 offsetX, f32 offsetY, const u32*,
                                       bool, WebImage* target)
{
    applyPendingClip();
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
    // Shared by both surfaces, so an image and the target get the same pen, brush and odd-even
    // filling.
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
    applyPendingClip();
    if (!dc)
        return;
    // An ellipse cannot be clipped like a rectangle; one the toolkit cannot
    // take is not drawn.
    const rect64 r = docToDeviceRect64(widen(rect));
    // The size is checked before anything is narrowed, because saturated edges would change the
    // shape of the ellipse.
    if (!fitsToolkit(r))
        return;
    dc->SetPen(makePen(lineColor, lineWidth, dotted, dashed));
    dc->SetBrush(makeBrush(fill, fillColor));
    dc->DrawEllipse(toWxRect(r));
}
} // namespace kem::render
