#pragma once

#include "core/containers/kemArray.h"
#include "core/kemGeometry.h"
#include "core/kemRegisteredSlot.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <optional>

class wxBitmap;
class wxDC;
// A model element; the renderer only hands these pointers back to the model.
class WebHierarchicalElement;

namespace kem::io
{
class IReadFile;
} // namespace kem::io

namespace kem::render
{
class TextStyle;
class WebImage;
struct STextReach;

// One line produced by WebRenderer::wrapText.
struct SWrappedTextLine
{
    // The words of the line with their trailing separators.
    kem::core::stringw text;
    s32 x = 0;
    // Top of the line.
    s32 y = 0;
    // Sum of the character widths of text.
    s32 width = 0;
    // The width without the spaces, tabs or line feed ending the line, as a
    // browser centres or right-aligns it.
    s32 shownWidth = 0;
    // The font height.
    s32 height = 0;
    s32 lineIndex = 0;
    // The line was begun by wrapping, not by a line feed.
    bool softBreak = false;
};

// The program's abstract drawing interface. Page elements draw through it,
// layout measures text through it, and it owns the image cache: images found
// by name, loaded from files on demand, generated, or registered under the
// names they have inside a project.
//
// Conventions: coordinates are document pixels (target = (document - scroll)
// x zoom x device scale); rectangles are {x1, y1, x2, y2}; colours are ARGB;
// a line width of 0 or less draws no line. A target image given to a drawing
// call is drawn in its own pixels, without scroll or scale.
//
// A target (device context) is attached for one paint or layout only; use
// ScopedRenderTarget / ScopedRenderBegin so it is detached when that ends.
// Drawing and measuring calls without a target do nothing and answer neutral
// results (0 sizes, zero widths).
//
// Not reference counted: the main window owns the one instance.
class WebRenderer
{
public:
    // An in-memory image answering for a name; holds one reference to image
    // (which may be null). name is kept normalised.
    struct SAlternativeImageName
    {
        kem::core::stringw name;
        WebImage* image = nullptr;
    };

    WebRenderer(WebHierarchicalElement* editedElement, s32 mode);
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;
    // Gives up every cached and alternative image.
    virtual ~WebRenderer();

    // --- targets ---

    // Attaches a device context (or detaches with null) for one paint or
    // layout. False while a begin is in force. The context stays the caller's.
    virtual bool setTarget(wxDC* dc, f32 zoom, f32 deviceScale, s32 width, s32 height, s32 scrollX, s32 scrollY,
                           WebHierarchicalElement* editedElement, WebHierarchicalElement* selectedElement,
                           s32 mode) = 0;
    // The size a measuring target has when none is asked for: what a page
    // view shows before it knows its own.
    static constexpr s32 defaultMeasuringWidth = 640;
    static constexpr s32 defaultMeasuringHeight = 480;

    // Each begin answers false when it could not start (no target then);
    // every successful begin is paired with end. Measuring draws nowhere;
    // its target's size is the view that layout reads.
    virtual bool beginMeasuring(s32, s32) { return false; }
    virtual bool beginOffscreen(s32 width, s32 height, s32 mode, s32 scrollX, s32 scrollY);
    virtual bool beginOnDC(wxDC* dc, f32 zoom, s32 width, s32 height, bool plain, s32 mode);
    virtual void end() {}
    // An empty path copies the offscreen picture to the clipboard.
    // Kept for the documented interface, though nothing in the program calls it.
    virtual bool saveOffscreen(const kem::core::stringw& path);
    // Kept for the documented interface, though nothing in the program calls it.
    virtual bool isActive() const { return false; }
    virtual s32 getMode() const { return mode; }
    // The size and scroll offset handed over with the target.
    virtual void getTargetSize(s32& width, s32& height) const;
    virtual void getScrollOffset(s32& x, s32& y) const;

    // --- drawing ---

    virtual void clear(u32 color, WebImage* target = nullptr) = 0;
    virtual bool isRectVisible(const kem::core::recti& rect) const;
    virtual void setClipRect(const kem::core::recti& rect) = 0;
    virtual void setClipPolygon(const kem::core::array<kem::core::position2df>& points) = 0;
    virtual void setClipOutsidePolygon(const kem::core::array<kem::core::position2df>& points) = 0;
    // Ends the clips set since the target was attached; a limit set by
    // limitToArea stays.
    virtual void resetClip() = 0;
    // Narrows the drawing on the attached target to area (target pixels, x2
    // and y2 exclusive) until the next setTarget, so that repainting a part
    // costs that part only: what lies wholly outside it is skipped
    // (isRectVisible answers false) and no clip, not even after resetClip,
    // reaches beyond it. Inside it the pixels are those the whole target
    // gets. Base: nothing.
    virtual void limitToArea(const kem::core::recti& /*area*/) {}
    virtual void fillRect(const kem::core::recti& rect, u32 fillColor, s32 lineWidth, u32 lineColor, bool dotted,
                          bool dashed, bool antiAliased = false, WebImage* target = nullptr) = 0;
    virtual void drawRectOutline(const kem::core::recti& rect, u32 color, s32 width, bool dotted, bool dashed) = 0;
    // Nothing for a null bitmap.
    virtual void drawBitmap(s32 x, s32 y, const wxBitmap* bitmap, bool useMask) = 0;
    // Base: rounds the ends and calls drawLine.
    virtual void drawLineF(f32 x1, f32 y1, f32 x2, f32 y2, u32 color, s32 width, bool dotted, bool dashed);
    virtual void drawLine(s32 x1, s32 y1, s32 x2, s32 y2, u32 color, s32 width, bool dotted, bool dashed) = 0;
    // Base: drawLineF for each of the count - 1 segments; nothing for null.
    virtual void drawPolylineF(const kem::core::position2df* points, u32 count, u32 color, s32 width, bool dotted,
                               bool dashed);
    // A quadratic curve; the base (and the device-context renderer) draws nothing.
    virtual void drawCurve(f32 startX, f32 startY, f32 endX, f32 endY, f32 controlX, f32 controlY, u32 color, s32 width,
                           bool dotted, bool dashed);
    virtual void drawImageScaled(const kem::core::recti& rect, WebImage* image, WebImage* target = nullptr,
                                 bool smooth = false) = 0;
    virtual void drawImage(s32 x, s32 y, WebImage* image) = 0;
    virtual void drawGradientRect(const kem::core::recti& rect, u32 firstColor, u32 secondColor, bool vertical) = 0;
    // kind: 0 push button, 1/2 check box off/on, 3 drop-down button, 4/5 radio off/on.
    virtual void drawNativeControl(const kem::core::recti& rect, s32 kind) = 0;
    // gradientColor (or null) is the colour the gradient starts with; it ends
    // with fillColor.
    virtual void drawPolygon(const kem::core::array<kem::core::position2df>& points, bool fill, u32 fillColor,
                             s32 lineWidth, u32 lineColor, bool dotted, bool dashed, f32 offsetX, f32 offsetY,
                             const u32* gradientColor, bool gradientVertical, WebImage* target = nullptr) = 0;
    virtual void drawEllipse(const kem::core::recti& rect, bool fill, u32 fillColor, s32 lineWidth, u32 lineColor,
                             bool dotted, bool dashed, const u32* gradientColor, bool gradientVertical) = 0;

    // --- text ---

    // Breaks text at spaces, tabs, line feeds and after hyphens between
    // letters into lines no wider than maxWidth (when wrap is set), as a
    // browser does: a space or tab ending a line may stand past the width;
    // appends the lines. A word wider than maxWidth gets a line of its own
    // (the first word stays on the first line).
    virtual void wrapText(const kem::core::stringw& text, const TextStyle& style, s32 maxWidth, bool wrap,
                          kem::core::array<SWrappedTextLine>& lines);
    // One width per UTF-16 unit (the second unit of a surrogate pair gets 0),
    // in whole document pixels; their sum equals getTextSize's width.
    virtual void getCharWidths(const kem::core::stringw& text, const TextStyle& style,
                               kem::core::array<s32>& widths) = 0;
    virtual void getTextSize(const kem::core::stringw& text, const TextStyle& style, s32& width, s32& height) = 0;
    // The size and advances of one text at once, as a layout asks for both,
    // at the fractions of a pixel at which the browser places text: a line
    // breaks where the browser breaks it only when it is measured so. The
    // advances add up to width; getCharWidths's are their running sums
    // rounded (base: the two whole-pixel calls). reach, when given, tells
    // how far the text and each piece of it reach above and below the
    // baseline (base: the whole height above it, so that pieces side by side
    // stand on their bottoms).
    virtual void measureText(const kem::core::stringw& text, const TextStyle& style, f32& width, s32& height,
                             kem::core::array<f32>& advances, STextReach* reach = nullptr);
    // Tells that measureText will be asked for text in style soon, so that a
    // renderer able to measure on other threads may start (base: nothing).
    virtual void measureTextAhead(const kem::core::stringw& /*text*/, const TextStyle& /*style*/) {}
    // In document pixels, like getTextSize and getCharWidths.
    virtual s32 getFontHeight(const TextStyle& style) = 0;
    // How far a line of the style's font alone reaches above and below its
    // baseline, as measureText's reach tells it for a text in the font
    // (base: getFontHeight above, nothing below).
    virtual void getFontReach(const TextStyle& style, STextReach& reach);
    // Lets the measuring calls above (wrapText aside) come from several
    // threads at once while shared is set, each measuring as the calling
    // thread alone would; meanwhile no other call comes but those that only
    // read what begin set (getTargetSize, getMeasuringSerial). Cleared by the
    // thread that set it, once the other threads that measured have ended.
    // True when the renderer serves them so (base: false, calls from one
    // thread only).
    virtual bool shareMeasuring(bool /*shared*/) { return false; }
    // Draws text with its baseline below y as far as the style's font
    // reaches above it (getFontReach), whatever faces draw its characters.
    // flag is not read by any renderer.
    virtual void drawText(s32 x, s32 y, const TextStyle& style, const kem::core::stringw& text, s32 flag = 0,
                          WebImage* target = nullptr) = 0;

    virtual WebHierarchicalElement* getEditedElement() const { return editedElement; }
    virtual WebHierarchicalElement* getSelectedElement() const { return selectedElement; }

    // --- images ---

    // The image of that name (normalised lookup: cache first, then alternative
    // names); with load, a missing one is loaded from the file (by the name as
    // given) and cached. No reference is added: a caller that keeps it grabs.
    virtual WebImage* getImage(const kem::core::stringw& name, bool load, bool offerReduce = false);
    // What getImage(name, true) will answer once the file at path holds the
    // bytes of content (from its position on), told from those bytes alone
    // while the file is still being written: a new image, cached under path,
    // whose pixels are read from path on first use (which must come after
    // the file is whole). Null, with nothing cached, when an image is known
    // under path already or only the file itself can tell (see
    // loadImageAhead).
    WebImage* getImageAhead(const kem::core::stringw& path, kem::io::IReadFile& content);
    // No renderer loads from memory: null and false.
    // Kept for the documented interface, though nothing in the program calls it.
    virtual WebImage* loadImageFromMemory(u32 byteCount, const void* bytes, const kem::core::stringw& name, s32 flag);
    virtual bool canLoadImagesFromMemory() const { return false; }
    // A new image holding one reference for the caller (and one more for the
    // cache when it enters it: unless (withoutBitmap or keepOutOfCache) and
    // not autoRelease). Null for a size beyond isImageSizeAllowed.
    virtual WebImage* createImage(const kem::core::stringw& name, s32 width, s32 height, bool withoutBitmap = false,
                                  bool keepOutOfCache = false, bool withAlpha = false, bool autoRelease = false) = 0;
    // Takes the image out of the cache and out of every alternative entry
    // (each gives up its reference). Null or unknown images are ignored.
    virtual void removeImage(WebImage* image);
    // The placeholder picture 0..8, or null; no reference is added.
    virtual WebImage* getBuiltInImage(s32 index) = 0;
    virtual void releaseAllImages();
    // Registers image (may be null) under name; it gains a reference.
    virtual void addAlternativeImage(WebImage* image, const kem::core::stringw& name);
    virtual void clearAlternativeImages();
    // How many names are registered; removeAlternativeImagesFrom(count)
    // takes back those registered since, each giving up its reference.
    u32 getAlternativeImageCount() const { return alternativeImages.size(); }
    void removeAlternativeImagesFrom(u32 count);
    // Reads the image again from its file; on failure it keeps its pixels.
    virtual void loadImage(WebImage* image);
    virtual void reloadAllImages();
    virtual void setZoom(f32 newZoom) { zoom = newZoom; }
    virtual f32 getZoom() const { return zoom; }
    virtual bool supportsTransparency() const { return true; }
    virtual bool canClipToPolygons() const { return true; }
    virtual bool hasGraphicsContext() const { return false; }
    // A new image with one reference for the caller, or null.
    virtual WebImage* loadImageFile(const kem::core::stringw& path, bool offerReduce);
    // The image loadImageFile(path, false) will make once the file at path
    // holds content's bytes, when their header is all it reads (one
    // reference for the caller); else null, as always here.
    virtual WebImage* loadImageAhead(const kem::core::stringw& path, kem::io::IReadFile& content);
    // Drops generated autoRelease images unused for more than 5 frames (all
    // of them with force). Only the cache's own reference is given up.
    virtual void releaseUnusedImages(bool force);

    // --- non-virtual ---

    f32 getEffectiveScale() const { return zoom * deviceScale; }
    void setDeviceScale(f32 scale) { deviceScale = scale; }
    f32 getDeviceScale() const { return deviceScale; }
    void releaseCachedImages() { releaseUnusedImages(true); }
    // Number of targets attached with a device context so far.
    s32 getFrameCounter() const { return frameCounter; }
    // Tells this renderer's measurements from any other's, also from one
    // made later at the same address: unique in the process, never 0, and
    // renewed whenever the renderer may measure the same text differently.
    u64 getMeasuringSerial() const { return measuringSerial; }
    u32 getCachedImageCount() const { return images.size(); }
    // The remembered answer of the reduce question, if the user asked us to
    // remember one.
    std::optional<bool> getRememberedReduceAnswer() const { return reduceAnswer; }

    // Lower-cases A-Z (nothing else) and turns backslashes into slashes: the
    // cache's lookup key. Files are always opened by their original path.
    static kem::core::stringw normalizeImageName(const kem::core::stringw& name);

protected:
    // One cache entry: the image holds one reference for the cache; key is
    // the normalised name it is found by.
    struct SCachedImage
    {
        kem::core::stringw key;
        // Of key (see findCached).
        kem::u32 keyHash = 0;
        WebImage* image = nullptr;
    };

    // Appends image to the cache under the normalised name, taking over one
    // reference the caller hands in.
    void addToCache(WebImage* image, const kem::core::stringw& name);
    WebImage* findCached(const kem::core::stringw& key) const;
    // Counts one more frame: called when a device context is attached.
    void advanceFrame() { ++frameCounter; }
    void setTargetFields(WebHierarchicalElement* edited, WebHierarchicalElement* selected, s32 newMode)
    {
        editedElement = edited;
        selectedElement = selected;
        mode = newMode;
    }
    void setTargetArea(s32 width, s32 height, s32 newScrollX, s32 newScrollY)
    {
        targetWidth = width;
        targetHeight = height;
        scrollX = newScrollX;
        scrollY = newScrollY;
    }

    // Asks (or answers from memory) whether a big image should be reduced.
    // False without a registered question.
    bool decideReduce(const kem::core::stringw& path, s32 width, s32 height);

    // For a renderer whose measurements change (other fonts to choose from).
    void renewMeasuringSerial();

    // Maps a measured target length to document pixels (floor(v / scale + 0.5),
    // skipped at scale 1).
    s32 targetToDocument(f64 value) const;
    static bool isUnitScale(f32 scale)
    {
        const f64 s = scale;
        return s + 0.000001 >= 1.0 && s - 0.000001 <= 1.0;
    }

    WebHierarchicalElement* editedElement = nullptr;
    WebHierarchicalElement* selectedElement = nullptr;
    f32 zoom = 1.0f;
    f32 deviceScale = 1.0f;
    s32 mode = 0;
    s32 frameCounter = 0;
    // Target size in target pixels; the visibility tests compare with it.
    s32 targetWidth = 0;
    s32 targetHeight = 0;
    // Scroll offset in document pixels.
    s32 scrollX = 0;
    s32 scrollY = 0;
    kem::core::array<SCachedImage> images;
    kem::core::array<SAlternativeImageName> alternativeImages;
    std::optional<bool> reduceAnswer;

private:
    u64 measuringSerial = 0;
};

// The one application-wide renderer, through which the model resolves
// pictures and the publishing run measures: the main window registers it
// once made and registers null before deleting it; tests register theirs for
// a scope. Null when none is registered; the model then loads no pictures
// and the publishing run writes nothing.
inline constinit kem::core::RegisteredSlot<WebRenderer> globalRendererSlot;
inline WebRenderer* getGlobalRenderer()
{
    return globalRendererSlot.get();
}
} // namespace kem::render
