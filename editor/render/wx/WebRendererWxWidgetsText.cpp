#include "render/wx/WebRendererWxWidgets.h"

#include "core/PixelRounding.h"
#include "core/text/kemUtf16.h"
#include "render/wx/WxText.h"
#include "render/wx/platform/BrowserFontFamilies.h"

#include <wx/dcmemory.h>
#include <wx/wx.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace kem::render
{
using kem::core::array;
using kem::core::position2di;
using kem::core::roundToInt;
using kem::core::stringw;

namespace
{
bool hasSurrogate(const stringw& text)
{
    // Without stopping at the first: a whole short text is read faster so.
    const char16_t* units = text.c_str();
    bool found = false;
    for (u32 i = 0; i < text.size(); ++i)
        found |= kem::core::isSurrogate(units[i]);
    return found;
}

// Font point sizes are kept in a range the text engine handles.
constexpr s32 MinPointSize = 1;
constexpr s32 MaxPointSize = 4096;

// Puts back the context's font: the probe's font is no font of the caller's.
class ScopedContextFont
{
public:
    explicit ScopedContextFont(wxDC& dc) : Dc(dc), Saved(dc.GetFont()) {}
    ~ScopedContextFont() { Dc.SetFont(Saved); }
    ScopedContextFont(const ScopedContextFont&) = delete;
    ScopedContextFont& operator=(const ScopedContextFont&) = delete;

private:
    wxDC& Dc;
    const wxFont Saved;
};

} // namespace

void WebRendererWxWidgets::setInstalledFaceNames(const array<stringw>& names)
{
    faceNames.clear();
    for (const stringw& name : names)
        faceNames.push_back(fromWx(toWx(name).Lower()));
    // The cached font and measurements, here and those kept by the texts,
    // may have been resolved against the old list.
    ownMeasuring.fonts.clear();
    ownMeasuring.measurements.clear();
    renewMeasuringSerial();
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
    // The published page names the same list: the canvas takes the face the
    // browser takes for it, not the text engine's best guess for the first
    // name.
    return toWx(browserFaceForFamilyList(style.fontFamily,
                                         [this](const stringw& name) { return isFaceInstalled(toWx(name)); }));
}

wxFont WebRendererWxWidgets::makeFont(const TextStyle& style)
{
    return fontIn(ownMeasuring, style);
}

wxFont WebRendererWxWidgets::fontIn(SMeasuringState& state, const TextStyle& style)
{
    const s32 styleBits = TextStyle::Italic | TextStyle::Bold | TextStyle::Underline;
    const s32 styleFlags = style.flags & styleBits;
    if (const SMadeFont* made = state.fonts.find(
            [&](const SMadeFont& kept)
            {
                return kept.size == style.size && kept.styleFlags == styleFlags &&
                       std::fabs(zoom - kept.zoom) <= 0.000001f && kept.family == style.fontFamily;
            }))
        return made->font;

    // Made on the calling thread from its parts, as the toolkit makes a font
    // with a face name and a size given: nothing but Pango's description,
    // no call to the toolkit's own fonts, which only its thread may make.
    s32 points = roundToInt(static_cast<f64>(style.size) * zoom);
    points = points < MinPointSize ? MinPointSize : (points > MaxPointSize ? MaxPointSize : points);
    wxFontInfo info(points);
    info.Family(wxFONTFAMILY_DEFAULT)
        .Style((style.flags & TextStyle::Italic) ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL)
        .Weight((style.flags & TextStyle::Bold) ? 700 : 400)
        .Underlined((style.flags & TextStyle::Underline) != 0)
        .FaceName(resolveFontFamily(style));
    if (&state == &ownMeasuring)
        ++fontsMade;
    return state.fonts.add(SMadeFont{wxFont(info), style.size, styleFlags, zoom, style.fontFamily}).font;
}

void WebRendererWxWidgets::selectFont(const TextStyle& style)
{
    if (!dc)
        return;
    // Every text call selects its font: setting the one already selected
    // again would make the context's font anew each time.
    const wxFont styleFont = makeFont(style);
    if (!dc->GetFont().IsSameAs(styleFont))
        dc->SetFont(styleFont);
}

void WebRendererWxWidgets::getTextSize(const stringw& text, const TextStyle& style, s32& width, s32& height)
{
    const SMeasuringAccess on = measuringOnThisThread();
    width = 0;
    height = 0;
    if (!dc)
        return;
    if (on.own)
        selectFont(style);
    TextMeasurementCache::SEntry& entry = on.state.measurements.find(text, style, zoom, deviceScale);
    if (!entry.hasSize)
    {
        if (measureInOneLayout(on.state, text, style, entry))
        {
            width = entry.width;
            height = entry.height;
            return;
        }
        const auto toolkit = lockMeasuring();
        if (!on.own)
            selectFont(style);
        const wxString wxText = toWx(text);
        wxCoord w = 0;
        wxCoord h = 0;
        dc->GetTextExtent(wxText, &w, &h);
        // A single line's width is the last prefix extent, so it equals the
        // sum of getCharWidths exactly; those advances are kept for it.
        if (!wxText.empty() && wxText.Find('\n') == wxNOT_FOUND)
        {
            wxArrayInt extents;
            if (dc->GetPartialTextExtents(wxText, extents) && !extents.empty())
            {
                w = extents.back();
                if (!entry.hasAdvances)
                {
                    advancesFromExtents(text, extents.empty() ? nullptr : &extents[0], extents.size(), entry.advances);
                    entry.hasAdvances = true;
                }
            }
        }
        entry.width = targetToDocument(w);
        entry.height = targetToDocument(h);
        entry.hasSize = true;
    }
    width = entry.width;
    height = entry.height;
}

void WebRendererWxWidgets::advancesFromExtents(const stringw& text, const int* extents, size_t count,
                                               array<s32>& widths) const
{
    const u32 length = text.size();
    widths.set_used(length);
    // Widths are differences of rounded prefix extents, so rounding never
    // accumulates; one toolkit character is one code point, which is two
    // units for a surrogate pair (the second gets 0).
    s32 previous = 0;
    u32 character = 0;
    // At scale 1 target pixels are document pixels (the usual case, asked
    // for every character of every text).
    const f32 scale = getEffectiveScale();
    const bool unitScale = isUnitScale(scale) || !(scale > 0.0f);
    if (unitScale && count >= length && !hasSurrogate(text))
    {
        // Each unit a character, as in nearly every text: plain differences.
        s32* width = widths.pointer();
        if (length > 0)
            width[0] = extents[0];
        for (u32 i = 1; i < length; ++i)
            width[i] = extents[i] - extents[i - 1];
        return;
    }
    for (u32 i = 0; i < length; ++character)
    {
        const s32 prefix =
            character < count ? (unitScale ? extents[character] : targetToDocument(extents[character])) : previous;
        widths[i] = prefix - previous;
        previous = prefix;
        const u32 units = kem::core::codePointAt(text.c_str(), length, i).units;
        for (u32 k = 1; k < units && i + k < length; ++k)
            widths[i + k] = 0;
        i += units;
    }
}

void WebRendererWxWidgets::advancesFromUnits(const stringw& text, const int* extents, size_t count, array<f32>& exact,
                                             array<s32>& whole) const
{
    const u32 length = text.size();
    exact.set_used(length);
    whole.set_used(length);
    // Each advance in fractions of a pixel as laid out; the whole-pixel
    // widths are differences of the running sums rounded, so rounding never
    // accumulates. One cluster's extent stands for the code point starting
    // it (two units for a surrogate pair, the second getting 0).
    const f32 scale = getEffectiveScale();
    const f64 unitsPerPixel =
        PangoTextLayout::UnitsPerPixel * (isUnitScale(scale) || !(scale > 0.0f) ? 1.0 : static_cast<f64>(scale));
    f64 previous = 0.0;
    s32 previousWhole = 0;
    u32 character = 0;
    for (u32 i = 0; i < length; ++character)
    {
        const f64 prefix = character < count ? static_cast<f64>(extents[character]) / unitsPerPixel : previous;
        const s32 prefixWhole = roundToInt(prefix);
        exact[i] = static_cast<f32>(prefix - previous);
        whole[i] = prefixWhole - previousWhole;
        previous = prefix;
        previousWhole = prefixWhole;
        const u32 units = kem::core::isSurrogate(text[i]) ? kem::core::codePointAt(text.c_str(), length, i).units : 1;
        for (u32 k = 1; k < units && i + k < length; ++k)
        {
            exact[i + k] = 0.0f;
            whole[i + k] = 0;
        }
        i += units;
    }
}

bool WebRendererWxWidgets::measureInOneLayout(SMeasuringState& state, const stringw& text, const TextStyle& style,
                                              TextMeasurementCache::SEntry& entry)
{
    if (text.empty() || !canMeasureInOneLayout(state))
        return false;
    PangoTextLayout::SResult& measured = state.oneLayoutResult;
    const wxFont font = fontIn(state, style);
    if (!state.oneLayout.measure(font, text.c_str(), text.size(), measured))
        return false;
    const std::vector<int>& extents = measured.extents;
    advancesFromUnits(text, extents.data(), extents.size(), entry.exactAdvances, entry.advances);
    // A single line is as wide as its advances; text of several lines as
    // wide as the widest.
    f32 exactWidth = 0.0f;
    for (const f32 advance : entry.exactAdvances)
        exactWidth += advance;
    s32 wholeWidth = 0;
    for (const s32 advance : entry.advances)
        wholeWidth += advance;
    if (measured.hasLineFeed || extents.empty())
    {
        wholeWidth = targetToDocument(measured.width);
        exactWidth = static_cast<f32>(wholeWidth);
    }
    entry.width = wholeWidth;
    entry.exactWidth = exactWidth;
    // Each line as high as the browser makes it, with the fallback faces
    // the text is drawn in.
    s32 targetHeight = measured.height;
    PangoTextLayout::SLineMetrics line;
    if (state.oneLayout.lineMetrics(font, line))
    {
        targetHeight = measured.lines * PangoTextLayout::browserLineHeight(line, measured);
        reachInDocument(line, &measured, entry.reach);
    }
    else
    {
        entry.reach.above = targetToDocument(targetHeight);
        entry.reach.below = 0;
        entry.reach.ascent = entry.reach.above;
        entry.reach.descent = 0;
        entry.reach.stretches.clear();
    }
    entry.height = targetToDocument(targetHeight);
    entry.hasSize = true;
    entry.hasAdvances = true;
    entry.exact = true;
    return true;
}

bool WebRendererWxWidgets::canMeasureInOneLayout(SMeasuringState& state)
{
    // A thread's own state was attached when it was made, or not kept.
    if (state.oneLayoutState == EOneLayout::Unchecked)
        state.oneLayoutState = dc && state.oneLayout.attach(*dc) ? EOneLayout::Agrees : EOneLayout::Refused;
    return state.oneLayoutState == EOneLayout::Agrees;
}

bool WebRendererWxWidgets::browserLineMetrics(SMeasuringState& state, const wxFont& font,
                                              PangoTextLayout::SLineMetrics& metrics)
{
    return canMeasureInOneLayout(state) && state.oneLayout.lineMetrics(font, metrics);
}

void WebRendererWxWidgets::reachInDocument(const PangoTextLayout::SLineMetrics& line,
                                           const PangoTextLayout::SResult* measured, STextReach& reach) const
{
    // Below as the rest of the height, so that above and below add up to
    // the height at every zoom.
    const s32 fontAbove = line.normalBaseline;
    const s32 fontBelow = line.normalHeight - line.normalBaseline;
    reach.above = targetToDocument(fontAbove);
    reach.below = targetToDocument(fontAbove + fontBelow) - reach.above;
    reach.ascent = targetToDocument(line.ascent);
    reach.descent = targetToDocument(line.ascent + line.descent) - reach.ascent;
    reach.stretches.clear();
    if (!measured)
        return;
    for (const STextReach::SStretch& face : measured->faces)
    {
        if (face.above <= fontAbove && face.below <= fontBelow)
            continue;
        const s32 above = std::max(fontAbove, face.above);
        const s32 below = std::max(fontBelow, face.below);
        const s32 documentAbove = targetToDocument(above);
        reach.stretches.push_back(
            {face.start, face.end, documentAbove, targetToDocument(above + below) - documentAbove});
    }
}

void WebRendererWxWidgets::forgetOneLayout()
{
    ownMeasuring.oneLayout.detach();
    ownMeasuring.oneLayoutState = EOneLayout::Unchecked;
}

void WebRendererWxWidgets::getCharWidths(const stringw& text, const TextStyle& style, array<s32>& widths)
{
    const SMeasuringAccess on = measuringOnThisThread();
    if (on.own)
        selectFont(style);
    const u32 length = text.size();
    if (!dc || length == 0)
    {
        widths.set_used(length);
        for (u32 i = 0; i < length; ++i)
            widths[i] = 0;
        return;
    }
    TextMeasurementCache::SEntry& entry = on.state.measurements.find(text, style, zoom, deviceScale);
    if (!entry.hasAdvances)
    {
        if (measureInOneLayout(on.state, text, style, entry))
        {
            widths = entry.advances;
            return;
        }
        const auto toolkit = lockMeasuring();
        if (!on.own)
            selectFont(style);
        const wxString wxText = toWx(text);
        wxArrayInt extents;
        if (!dc->GetPartialTextExtents(wxText, extents))
        {
            // Not kept: the next call asks the toolkit again.
            widths.set_used(length);
            for (u32 i = 0; i < length; ++i)
                widths[i] = 0;
            return;
        }
        advancesFromExtents(text, extents.empty() ? nullptr : &extents[0], extents.size(), entry.advances);
        entry.hasAdvances = true;
    }
    widths = entry.advances;
}

void WebRendererWxWidgets::measureTextAhead(const stringw& text, const TextStyle& style)
{
    // A thread measuring with a state of its own measures what it is asked
    // at once.
    const SMeasuringAccess on = measuringOnThisThread();
    if (!on.own || !dc || text.empty() || !canMeasureInOneLayout(on.state) ||
        on.state.measurements.findKept(text, style, zoom, deviceScale))
        return;
    on.state.oneLayout.measureAhead(fontIn(on.state, style), text.c_str(), text.size());
}

void WebRendererWxWidgets::measureText(const stringw& text, const TextStyle& style, f32& width, s32& height,
                                       array<f32>& advances, STextReach* reach)
{
    const SMeasuringAccess on = measuringOnThisThread();
    if (dc && !text.empty())
    {
        // Measuring leaves the style's font on a caller's context, to draw
        // with next; on a context of the renderer's own only the renderer
        // draws, selecting its font each time, and changing the font there
        // (making the context's font anew) would be a good part of a
        // measurement.
        if (!ownDC && on.own)
            selectFont(style);
        TextMeasurementCache& measurements = on.state.measurements;
        const TextMeasurementCache::SEntry* kept = measurements.findKept(text, style, zoom, deviceScale);
        if (!kept || !kept->exact)
        {
            // A short text (a node's or a button's label, a menu entry, a
            // cell) comes back many times on a page, and is kept so that it
            // is shaped once. A longer one seldom does: the caller keeps
            // it, and keeping it here too would copy it and its advances.
            TextMeasurementCache::SEntry& into = !kept && text.size() <= KeptTextLength
                                                     ? measurements.find(text, style, zoom, deviceScale)
                                                     : on.state.measuredAlone;
            into.exact = false;
            if (measureInOneLayout(on.state, text, style, into))
                kept = &into;
        }
        if (kept && kept->exact)
        {
            width = kept->exactWidth;
            height = kept->height;
            advances = kept->exactAdvances;
            if (reach)
                *reach = kept->reach;
            return;
        }
    }
    WebRenderer::measureText(text, style, width, height, advances, reach);
}

s32 WebRendererWxWidgets::getFontHeight(const TextStyle& style)
{
    const SMeasuringAccess on = measuringOnThisThread();
    if (!dc)
        return 0;
    const wxFont styleFont = fontIn(on.state, style);
    if (PangoTextLayout::SLineMetrics line; browserLineMetrics(on.state, styleFont, line))
        return targetToDocument(line.normalHeight);
    // On the target's context in the renderer's own font: a thread's copy
    // is no font the context may hold.
    const auto toolkit = lockMeasuring();
    const wxFont contextFont = on.own ? styleFont : makeFont(style);
    wxCoord w = 0;
    wxCoord h = 0;
    dc->GetTextExtent(wxString("H"), &w, &h, nullptr, nullptr, &contextFont);
    return targetToDocument(h);
}

namespace
{
// The state the calling thread measures with while a renderer shares
// measuring: whose, for which sharing, and the state (null when the thread
// measures with the renderer's own).
struct SThreadMeasuring
{
    const void* renderer = nullptr;
    u64 sharing = 0;
    void* state = nullptr;
};
thread_local SThreadMeasuring threadMeasuring;
// Every renderer's sharings are counted together: a renderer made where an
// earlier one was must not find that one's states.
std::atomic<u64> sharingsBegun{0};
} // namespace

bool WebRendererWxWidgets::shareMeasuring(bool shared)
{
    const auto locked = lockMeasuring();
    // The layout is made here, on the thread that began measuring: made by
    // whichever thread measured first, it would take that thread's font map
    // (Pango keeps one per thread) for the rest of the run. Without it each
    // thread would measure through the toolkit's calls, in a font map of its
    // own.
    if (shared && !canMeasureInOneLayout(ownMeasuring))
        return false;
    if (shared && !measuringShared)
    {
        sharingThread = std::this_thread::get_id();
        sharing = ++sharingsBegun;
    }
    // The threads' states go with their sharing: each measured in its
    // thread's font map, which no other thread may use.
    if (!shared)
        threadStates.clear();
    measuringShared = shared;
    return true;
}

WebRendererWxWidgets::SMeasuringAccess WebRendererWxWidgets::measuringOnThisThread()
{
    if (measuringShared && std::this_thread::get_id() != sharingThread)
        if (SMeasuringState* mine = threadMeasuringState())
            return {std::unique_lock<std::recursive_mutex>(), *mine, false};
    return {lockMeasuring(), ownMeasuring, true};
}

WebRendererWxWidgets::SMeasuringState* WebRendererWxWidgets::threadMeasuringState()
{
    if (threadMeasuring.renderer == this && threadMeasuring.sharing == sharing)
        return static_cast<SMeasuringState*>(threadMeasuring.state);
    const auto locked = lockMeasuring();
    // Measured on each thread at once, texts come out as the renderer's own
    // state measures them only in a context like its own.
    auto state = std::make_unique<SMeasuringState>();
    SMeasuringState* usable = nullptr;
    if (canMeasureInOneLayout(ownMeasuring) && state->oneLayout.attachLike(ownMeasuring.oneLayout))
    {
        state->oneLayoutState = EOneLayout::Agrees;
        usable = state.get();
        threadStates.push_back(std::move(state));
    }
    threadMeasuring = {this, sharing, usable};
    return usable;
}

std::unique_lock<std::recursive_mutex> WebRendererWxWidgets::lockMeasuring()
{
    // Unshared, the lock is left alone: the editor's repaints measure on
    // one thread, thousands of times a frame.
    return measuringShared ? std::unique_lock<std::recursive_mutex>(measuringMutex)
                           : std::unique_lock<std::recursive_mutex>();
}

void WebRendererWxWidgets::getFontReach(const TextStyle& style, STextReach& reach)
{
    const SMeasuringAccess on = measuringOnThisThread();
    if (!dc)
    {
        WebRenderer::getFontReach(style, reach);
        return;
    }
    // Every text element of a page asks for its paragraph font's, most of
    // them for the same font.
    if (const STextReach* kept = on.state.measurements.findFontReach(style, zoom, deviceScale))
    {
        reach = *kept;
        return;
    }
    if (PangoTextLayout::SLineMetrics line; browserLineMetrics(on.state, fontIn(on.state, style), line))
    {
        reachInDocument(line, nullptr, reach);
        on.state.measurements.keepFontReach(style, zoom, deviceScale, reach);
        return;
    }
    WebRenderer::getFontReach(style, reach);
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
    solidOutlines.flush();
    const position2di p = textOrigin(x, y, style);
    if (drawAsMeasured(nullptr, p, style, text))
        return;
    applyPendingClip();
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc->SetTextForeground(colourFromARGB(style.color));
    dc->DrawText(toWx(text), p.X, p.Y);
}

bool WebRendererWxWidgets::drawAsMeasured(void* cairoContext, const position2di& p, const TextStyle& style,
                                          const stringw& text)
{
    // The toolkit's own drawing would put each glyph at its hinted,
    // whole-pixel advance, wider or narrower than the layout made room for.
    // A clip still pending is set for this text alone, where it is needed.
    // Its glyphs may wait to be shown with the next texts'.
    solidOutlines.flush();
    return dc && canMeasureInOneLayout(ownMeasuring) &&
           ownMeasuring.oneLayout.draw(static_cast<_cairo*>(cairoContext), dc->GetFont(), text.c_str(), text.size(),
                                       p.X, p.Y, style.color, pendingClipBox());
}

position2di WebRendererWxWidgets::textOrigin(s32 x, s32 y, const TextStyle& style)
{
    const position2di p = docToDevicePoint(x, y);
    selectFont(style);
    // The text's lines are measured as the browser makes them: its baseline
    // goes where the browser puts it in such a line, not where the toolkit
    // puts it in its own.
    s32 baselineShift = 0;
    if (PangoTextLayout::SLineMetrics line; dc && browserLineMetrics(ownMeasuring, dc->GetFont(), line))
        baselineShift = line.normalBaseline - line.layoutBaseline;
    return position2di(p.X, p.Y + baselineShift);
}
} // namespace kem::render
