#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemRecentEntries.h"
#include "render/TextStyle.h"
#include "render/WebRenderer.h"
#include "render/wx/OutlineStamps.h"
#include "render/wx/SolidOutlineFills.h"
#include "render/wx/TextMeasurementCache.h"
#include "render/wx/platform/PangoTextLayout.h"

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class wxArrayInt;
class wxBitmap;
class wxBrush;
class wxColour;
class wxImage;
class wxMemoryDC;
class wxPen;
class wxRect;
class wxRegion;
class wxString;

namespace kem::render
{
class SvgDrawing;
class WebImageWxWidgets;

// The renderer on a toolkit device context: a paint context, a memory
// context over a small bitmap for measuring, one over an owned bitmap for
// offscreen pictures, or one over an image's display bitmap when drawing into
// an image. It owns the text machinery (one-entry font cache, family fallback
// over the installed faces, the measurements of the current target), the
// placeholder pictures and the toolkit side of
// the image cache. Line widths are target pixels and do not grow with zoom.
//
// Window and document pixels map at device scale 1.0 on GTK 3. Every drawing
// and measuring call without a target does nothing (sizes 0).
class WebRendererWxWidgets : public WebRenderer
{
public:
    static constexpr s32 BuiltInImageCount = 9;
    using rect64 = kem::core::rect<s64>;

    WebRendererWxWidgets();
    ~WebRendererWxWidgets() override;

    bool setTarget(wxDC* dc, f32 zoom, f32 deviceScale, s32 width, s32 height, s32 scrollX, s32 scrollY,
                   WebHierarchicalElement* editedElement, WebHierarchicalElement* selectedElement, s32 mode) override;
    // A memory context over a small bitmap, a target of width x height, zoom
    // and scale 1.
    bool beginMeasuring(s32 width, s32 height) override;
    // False for a size beyond isImageSizeAllowed, or while begun.
    bool beginOffscreen(s32 width, s32 height, s32 mode, s32 scrollX, s32 scrollY) override;
    // False for a null context, or while begun.
    bool beginOnDC(wxDC* dc, f32 zoom, s32 width, s32 height, bool plain, s32 mode) override;
    void end() override;
    bool saveOffscreen(const kem::core::stringw& path) override;
    bool isActive() const override;

    void clear(u32 color, WebImage* target = nullptr) override;
    bool isRectVisible(const kem::core::recti& rect) const override;
    void setClipRect(const kem::core::recti& rect) override;
    void setClipPolygon(const kem::core::array<kem::core::position2df>& points) override;
    void setClipOutsidePolygon(const kem::core::array<kem::core::position2df>& points) override;
    void resetClip() override;
    void limitToArea(const kem::core::recti& area) override;
    void fillRect(const kem::core::recti& rect, u32 fillColor, s32 lineWidth, u32 lineColor, bool dotted, bool dashed,
                  bool antiAliased = false, WebImage* target = nullptr) override;
    void drawRectOutline(const kem::core::recti& rect, u32 color, s32 width, bool dotted, bool dashed) override;
    void drawBitmap(s32 x, s32 y, const wxBitmap* bitmap, bool useMask) override;
    void drawLine(s32 x1, s32 y1, s32 x2, s32 y2, u32 color, s32 width, bool dotted, bool dashed) override;
    void drawImageScaled(const kem::core::recti& rect, WebImage* image, WebImage* target = nullptr,
                         bool smooth = false) override;
    void drawImage(s32 x, s32 y, WebImage* image) override;
    void drawGradientRect(const kem::core::recti& rect, u32 firstColor, u32 secondColor, bool vertical) override;
    void drawNativeControl(const kem::core::recti& rect, s32 kind) override;
    void drawPolygon(const kem::core::array<kem::core::position2df>& points, bool fill, u32 fillColor, s32 lineWidth,
                     u32 lineColor, bool dotted, bool dashed, f32 offsetX, f32 offsetY, const u32* gradientColor,
                     bool gradientVertical, WebImage* target = nullptr) override;
    void drawEllipse(const kem::core::recti& rect, bool fill, u32 fillColor, s32 lineWidth, u32 lineColor, bool dotted,
                     bool dashed, const u32* gradientColor, bool gradientVertical) override;

    void getCharWidths(const kem::core::stringw& text, const TextStyle& style, kem::core::array<s32>& widths) override;
    void getTextSize(const kem::core::stringw& text, const TextStyle& style, s32& width, s32& height) override;
    void measureTextAhead(const kem::core::stringw& text, const TextStyle& style) override;
    // Keeps a text of at most KeptTextLength units in the measurement
    // cache, nothing else: the caller keeps the result.
    void measureText(const kem::core::stringw& text, const TextStyle& style, f32& width, s32& height,
                     kem::core::array<f32>& advances, STextReach* reach = nullptr) override;
    s32 getFontHeight(const TextStyle& style) override;
    void getFontReach(const TextStyle& style, STextReach& reach) override;
    bool shareMeasuring(bool shared) override;
    void drawText(s32 x, s32 y, const TextStyle& style, const kem::core::stringw& text, s32 flag = 0,
                  WebImage* target = nullptr) override;

    WebImage* createImage(const kem::core::stringw& name, s32 width, s32 height, bool withoutBitmap = false,
                          bool keepOutOfCache = false, bool withAlpha = false, bool autoRelease = false) override;
    WebImage* getBuiltInImage(s32 index) override;
    void loadImage(WebImage* image) override;
    bool supportsTransparency() const override { return false; }
    bool hasGraphicsContext() const override { return false; }
    // Reads an SVG (by extension) or a raster file. A raster picture of more
    // than 1,440,000 pixels loaded with offerReduce may be reduced to fit
    // 1200 x 1200 after asking the user (see IImageReduceQuestion); the copy
    // is saved in the private temporary folder as
    // <base>_<w>x<h>_<hash of the full source path>.<ext>.
    WebImage* loadImageFile(const kem::core::stringw& path, bool offerReduce) override;
    // A PNG or JPEG picture whose header can be trusted: the image
    // loadImageFile(path, false) makes, its pixels read on first use.
    WebImage* loadImageAhead(const kem::core::stringw& path, kem::io::IReadFile& content) override;
    // Loads a raster file by its exact path without showing toolkit errors;
    // false for a missing, unreadable, unsupported or over-large picture.
    // Pictures loaded from files read their pixels through it on first use.
    static bool readRasterFile(const kem::core::stringw& path, wxImage& image);

    // --- mapping from document to target pixels ---
    // The integer forms saturate at the int limits; the 64-bit forms below
    // are what they saturate.
    virtual kem::core::rectf docToDeviceRectF(const kem::core::rectf& rect) const;
    // Kept for the documented interface, though nothing in the program calls it.
    virtual kem::core::recti docToDeviceRect(const kem::core::recti& rect) const;
    virtual kem::core::position2df docToDevicePointF(f32 x, f32 y) const;
    virtual kem::core::position2di docToDevicePoint(s32 x, s32 y) const;
    // In 64 bits, so that coordinates from project files near the int limits
    // (or a coordinate plus a picture's size) neither wrap nor lose their
    // place. Results stay within +-2^52.
    rect64 docToDeviceRect64(const rect64& rect) const;
    kem::core::position2d<s64> docToDevicePoint64(s64 x, s64 y) const;
    // Makes the style's font current on the target context.
    virtual void selectFont(const TextStyle& style);
    // Where a text drawn at the document point (x, y) starts on the target,
    // its line's baseline placed as the browser places it; selects the
    // style's font.
    kem::core::position2di textOrigin(s32 x, s32 y, const TextStyle& style);

    // Draws text in style with its line's top left corner at p (target
    // pixels) where measuring places its glyphs, on the Cairo context given
    // (the target's own when null); false when the target's context cannot
    // measure so, and the toolkit draws it.
    bool drawAsMeasured(void* cairoContext, const kem::core::position2di& p, const TextStyle& style,
                        const kem::core::stringw& text);
    // The font for style at the current zoom (a few kept).
    wxFont makeFont(const TextStyle& style);
    // How many fonts makeFont has made so far (cache misses).
    s32 getFontsMade() const { return fontsMade; }
    // The face for the style's family list as Chromium picks it: "Arial"
    // for an empty list; else the first name (blanks and quotes trimmed)
    // that is installed (a case-insensitive match in the faces) or that
    // fontconfig offers as the browser accepts it, a generic family standing
    // for the browser's face for it; else the browser's standard face.
    wxString resolveFontFamily(const TextStyle& style) const;
    static wxColour colourFromARGB(u32 argb);
    // The parsed drawing of an SVG file, opened by its exact path; null when
    // it cannot be read whole, is too large, has no usable size or does not
    // parse.
    static std::unique_ptr<SvgDrawing> loadSvgFile(const kem::core::stringw& path);
    // The path the reduced copy of a big image is saved under, or empty when
    // there is no private temporary folder.
    static kem::core::stringw makeReducedImagePath(const kem::core::stringw& sourcePath, s32 width, s32 height);
    // The size a big picture is reduced to: fits 1200 x 1200, keeps the ratio.
    static void computeReducedSize(s32 width, s32 height, s32& newWidth, s32& newHeight);

    // The current target context, or null. On the renderer's own context
    // (measuring, offscreen) its font is whatever the renderer last drew
    // with: measureText does not select one there. Set a font before
    // drawing text on it.
    wxDC* getDC() const { return dc; }
    // How many dotted or dashed outline masks were made so far (for tests).
    s32 getOutlineStampsMade() const { return outlineStamps.getStampsMade(); }
    // How many solid outlines were filled instead of stroked (for tests).
    u32 getSolidOutlinesFilled() const { return solidOutlines.getOutlinesFilled(); }
    u32 getSolidOutlinesWritten() const { return solidOutlines.getOutlinesWritten(); }
    // How many texts the measurement cache holds (for tests).
    u32 getCachedMeasurementCount() const { return ownMeasuring.measurements.size(); }
    // Whether texts on the current target have been measured in one layout
    // each (for tests).
    bool measuredInOneLayout() const { return ownMeasuring.oneLayoutState == EOneLayout::Agrees; }
    // How many texts were measured from their shaped runs, without a
    // layout, so far (for tests).
    u32 getTextsMeasuredFromRuns() const { return ownMeasuring.oneLayout.getShapedCount(); }
    // How many of those were shaped on another thread (for tests).
    u32 getTextsShapedAhead() const { return ownMeasuring.oneLayout.getShapedAheadCount(); }
    // Waits until every text told ahead is shaped (for tests).
    void finishMeasuringAhead() { ownMeasuring.oneLayout.finishShapingAhead(); }
    // How many threads measure with a state of their own while measuring is
    // shared (for tests).
    size_t getThreadsMeasuringOnTheirOwn() const { return threadStates.size(); }
    // For tests and tools: replaces the list of installed faces the family
    // fallback looks at.
    void setInstalledFaceNames(const kem::core::array<kem::core::stringw>& names);

protected:
    // True when a mapped rectangle lies wholly outside the target, or outside
    // the area it is limited to (touching counts as inside).
    bool isOutsideTarget(const rect64& mapped) const;
    // The limit of limitToArea as the toolkit takes it; false while there is
    // none.
    bool getAreaLimit(wxRect& limit) const;
    // A mapped rectangle as the toolkit takes it: normalised and clipped to
    // the target grown by `margin` on every side (what lies beyond is not
    // seen), so that it fits int and the toolkit's own sums. False when
    // nothing of it comes that near. clipToArea does the same for an area
    // of width x height at (0, 0), an image's pixels for instance.
    bool clipToTarget(const rect64& mapped, s64 margin, wxRect& clipped) const;
    static bool clipToArea(const rect64& r, s64 width, s64 height, s64 margin, wxRect& clipped);
    // clipToTarget for a rectangle outlined with a pen of that width and
    // style: dots and dashes stay where the whole rectangle has them.
    bool clipOutlineToTarget(const rect64& mapped, s32 lineWidth, bool dotted, bool dashed, wxRect& clipped) const;
    // For what cannot be clipped (the colours of a gradient, the shape of an
    // ellipse): true when the rectangle lies within +-2^29.
    static bool fitsToolkit(const rect64& r);
    static wxRect toWxRect(const rect64& r);
    static rect64 widen(const kem::core::recti& r) { return rect64(r.x1, r.y1, r.x2, r.y2); }
    static s32 saturateToInt(s64 v);
    // How far beyond the target an edge drawn with a pen of that width may
    // be clipped without the clipping being seen.
    static s64 outlineMargin(s32 lineWidth);
    // Draws a picture stretched into a document rectangle on the target
    // context. SVG drawings are rasterised at the mapped size, or only around
    // the part that is seen when that size is large.
    virtual void drawPictureScaled(const rect64& rect, WebImageWxWidgets& picture);
    // The last pen made is kept: a table's grid asks for one per cell.
    wxPen makePen(u32 color, s32 width, bool dotted, bool dashed);
    // Draws what waits (drawWaiting), then gives the context a
    // clip to a rectangle asked for and not given yet (see pendingClip);
    // every drawing call but text that keeps inside it does so first.
    void applyPendingClip();
    // Draws the outlines and the glyphs waiting: before anything else is
    // drawn or the context's clip changes.
    void drawWaiting();
    // Clips the target's context(s) to r (target pixels).
    virtual void applyClipRect(const wxRect& r);
    // The pending clip as (x1, y1, x2, y2) for PangoTextLayout::draw, or
    // null when none is pending.
    const double* pendingClipBox() const { return clipPending ? pendingClipEdges : nullptr; }
    // The display bitmap of a target image, or null (not a toolkit image,
    // an SVG, or no display bitmap).
    static wxBitmap* targetBitmap(WebImage* target);
    // The polygon's mapped, rounded points as a region (odd-even rule), and
    // the target rectangle less that polygon.
    wxRegion makePolygonRegion(const kem::core::array<kem::core::position2df>& points) const;
    wxRegion makeOutsideRegion(const kem::core::array<kem::core::position2df>& points) const;
    // The user-scale method of scaled drawing on a context whose drawing
    // area is areaWidth x areaHeight. A rectangle beyond what the toolkit
    // takes is clipped to the area: the pixels landing there are picked
    // (nearest, as each is thousands wide then) and drawn 1:1.
    static void drawBitmapScaledOn(wxDC& target, const wxBitmap& bitmap, const rect64& rect, s64 areaWidth,
                                   s64 areaHeight);

    // What the current target is. A begun target (measuring, offscreen, a
    // caller's context) refuses setTarget until end.
    enum class ETargetKind
    {
        None,
        // Attached by setTarget for one paint or layout.
        Attached,
        // beginMeasuring: an own memory context.
        Measuring,
        // beginOffscreen: an own memory context over the offscreen picture.
        Offscreen,
        // beginOnDC; the plain kind keeps the graphics-context renderer's
        // shapes on the device context.
        CallerContext,
        PlainCallerContext,
    };

    bool isBegun() const;
    bool isOnCallerContext() const;
    bool isPlainTarget() const { return targetKind == ETargetKind::PlainCallerContext; }

    wxDC* dc = nullptr;
    ETargetKind targetKind = ETargetKind::None;
    // The part of the target drawn on, in target pixels: the whole target
    // unless limitToArea narrowed it.
    rect64 drawnArea;
    bool areaLimited = false;
    // The fonts made last, the latest first: a page's texts and its links
    // take turns, and the texts told ahead take turns with those measured.
    struct SMadeFont
    {
        wxFont font;
        s32 size = 0;
        s32 styleFlags = 0;
        f32 zoom = 0.0f;
        kem::core::stringw family;
    };
    s32 fontsMade = 0;
    // The pen makePen made last, and what it was made for.
    wxPen madePen;
    u32 madePenColor = 0;
    s32 madePenWidth = 0;
    bool madePenDotted = false;
    bool madePenDashed = false;
    // The longest text measureText keeps.
    static constexpr u32 KeptTextLength = 48;
    enum class EOneLayout
    {
        Unchecked,
        Agrees,
        Refused,
    };
    // What measuring keeps from text to text: the renderer's own, and while
    // measuring is shared that of each other thread measuring (see
    // shareMeasuring).
    struct SMeasuringState
    {
        kem::core::RecentEntries<SMadeFont, 8> fonts;
        // Emptied whenever a target is attached: contexts may measure alike
        // texts differently (font options, hinting).
        TextMeasurementCache measurements;
        // Measures a text's size and advances in one layout as the browser
        // places its glyphs; the renderer's own is attached to the target on
        // its first measurement.
        PangoTextLayout oneLayout;
        // Reused by every text measured there.
        PangoTextLayout::SResult oneLayoutResult;
        // What measureText measured without keeping it, reused.
        TextMeasurementCache::SEntry measuredAlone;
        EOneLayout oneLayoutState = EOneLayout::Unchecked;
    };
    SMeasuringState ownMeasuring;
    RefPtr<WebImageWxWidgets> builtInImages[BuiltInImageCount];
    bool builtInImagesAsked[BuiltInImageCount] = {};
    // Installed faces, lower-cased for the case-insensitive lookup.
    kem::core::array<kem::core::stringw> faceNames;
    // The memory context of a measuring or offscreen target and the bitmap
    // it draws on (the offscreen picture); dc points to the context then.
    std::unique_ptr<wxMemoryDC> ownDC;
    std::unique_ptr<wxBitmap> ownBitmap;
    // Dotted and dashed rectangle outlines, drawn through masks.
    OutlineStamps outlineStamps;
    // Solid one-pixel outlines waiting to be filled together, as the
    // glyphs of the texts oneLayout draws wait to be shown together: every
    // other drawing call, clip change and change of target draws them first
    // (applyPendingClip, drawWaiting).
    SolidOutlineFills solidOutlines;
    // A clip to a rectangle asked for while no other clip was in force is
    // given to the context only when something is drawn that may reach
    // outside it: a text (a table cell's, say) that keeps inside it is drawn
    // unclipped, which gives the same pixels, and its clip is then never
    // set nor taken away (both dear on the toolkit's context).
    wxRect pendingClip;
    double pendingClipEdges[4] = {};
    bool clipPending = false;
    // A clip of the renderer's is on the context.
    bool clipInForce = false;

private:
    // Held while measuring is shared by a measuring call on the renderer's
    // own state, and by one on a thread's own state where it needs the
    // target's context; recursive, as measuring calls one another.
    std::unique_lock<std::recursive_mutex> lockMeasuring();
    // The state a measuring call on the calling thread measures with, and
    // the lock it is used under.
    struct SMeasuringAccess
    {
        std::unique_lock<std::recursive_mutex> lock;
        SMeasuringState& state;
        // Whether it is the renderer's own: only then is the target's
        // context at hand (a thread's own state asks for it under
        // lockMeasuring).
        bool own;
    };
    // The renderer's own state, but while measuring is shared on a thread
    // other than the one that shared it, where that thread's own.
    SMeasuringAccess measuringOnThisThread();
    // The calling thread's own state while measuring is shared, made on its
    // first measurement; null when the thread cannot measure so (it then
    // measures with the renderer's own).
    SMeasuringState* threadMeasuringState();
    // The font for style in state's fonts: made there for the renderer's
    // own; a copy of the renderer's own font for a thread's, as a font is no
    // object two threads may hold at once.
    wxFont fontIn(SMeasuringState& state, const TextStyle& style);

    bool isFaceInstalled(const wxString& face) const;
    // The advance of each UTF-16 unit of text from the toolkit's prefix
    // extents (count of them, one per code point).
    void advancesFromExtents(const kem::core::stringw& text, const int* extents, size_t count,
                             kem::core::array<s32>& widths) const;
    // The fractional advances of each UTF-16 unit of text and their rounded
    // running sums from the layout's prefix extents in Pango units (count of
    // them, one per code point).
    void advancesFromUnits(const kem::core::stringw& text, const int* extents, size_t count,
                           kem::core::array<f32>& exact, kem::core::array<s32>& whole) const;
    // Every number of entry from one layout of text; false when the target
    // cannot measure that way.
    bool measureInOneLayout(SMeasuringState& state, const kem::core::stringw& text, const TextStyle& style,
                            TextMeasurementCache::SEntry& entry);
    // Whether state's one layout measures, for the renderer's own whether
    // the target's context takes it (checked once per target).
    bool canMeasureInOneLayout(SMeasuringState& state);
    // A line of font's as the published page's browser makes it (see
    // PangoTextLayout::SLineMetrics), in target pixels; false where the one
    // layout cannot measure, and the toolkit's lines stand.
    bool browserLineMetrics(SMeasuringState& state, const wxFont& font, PangoTextLayout::SLineMetrics& metrics);
    // How far a text measured into measured (null: none) reaches above and
    // below its baseline in document pixels, on a line of line's font.
    void reachInDocument(const PangoTextLayout::SLineMetrics& line, const PangoTextLayout::SResult* measured,
                         STextReach& reach) const;
    // Lets go of the target's context in the one-layout measurer.
    void forgetOneLayout();
    void detach();
    // Attaches a memory context over bitmap as a begun target of that kind.
    bool beginOwnContext(std::unique_ptr<wxBitmap> bitmap, ETargetKind kind, s32 width, s32 height, s32 newMode,
                         s32 newScrollX, s32 newScrollY);
    // Ages the sized bitmaps of every cached image, once per frame.
    void dropStaleSizedBitmaps();

    std::recursive_mutex measuringMutex;
    bool measuringShared = false;
    // While shared: the thread that shared it, which measures with the
    // renderer's own state; the sharing's number among every renderer's
    // (what a thread's state is known by); the other threads' states.
    std::thread::id sharingThread;
    u64 sharing = 0;
    std::vector<std::unique_ptr<SMeasuringState>> threadStates;
};
} // namespace kem::render
