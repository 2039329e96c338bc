#pragma once

#include "core/kemTypes.h"
#include "render/TextReach.h"

#include <wx/font.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class wxDC;
struct _cairo;
struct _PangoContext;
struct _PangoAttrList;
struct _PangoFontDescription;
struct _PangoGlyphString;
struct _PangoFont;
struct _PangoItem;
struct _PangoLayout;

namespace kem::render
{
class BackgroundTextShaper;
class CairoContextInputs;
class PangoLayoutCache;
class GlyphRunBatch;
struct SShapedRunSums;

// Measures and draws text on a device context as the browser lays it out: a
// Pango layout on the context's Cairo context, in the font's Pango
// description, with the faces' unhinted advances and glyphs placed at
// fractions of a pixel (the toolkit's own calls hint them and round every
// glyph's advance to a pixel). It answers the size and the prefix extents at
// once. A text of one line, no
// tab, left to right throughout, is shaped without a layout: the layout would
// find the same runs and glyphs, and for one such line its numbers are sums of
// theirs. Other texts go through one layout, kept for every text measured on
// the same context. Texts announced with measureAhead are shaped on other
// threads while earlier ones are measured.
class PangoTextLayout
{
public:
    PangoTextLayout();
    ~PangoTextLayout();
    PangoTextLayout(const PangoTextLayout&) = delete;
    PangoTextLayout& operator=(const PangoTextLayout&) = delete;

    // Measures on dc from now on; false, measuring nothing, when dc draws
    // through no Cairo context.
    bool attach(wxDC& dc);
    // Measures on a context of its own, made on the calling thread like
    // other's (attached): the same matrix and font options, the calling
    // thread's own font map. Pango lets each thread measure in a font map of
    // its own at the same time; texts measured so come out as other
    // measures them. False, measuring nothing, when other is not attached
    // or a context like its own cannot be made.
    bool attachLike(const PangoTextLayout& other);
    void detach();
    bool isAttached() const { return Layout != nullptr; }

    // Pango's units in a pixel (PANGO_SCALE).
    static constexpr int UnitsPerPixel = 1024;

    // What measure answers, in target pixels.
    struct SResult
    {
        // The layout's size in whole pixels (its logical box rounded
        // outwards).
        s32 width = 0;
        s32 height = 0;
        // The running width at the end of each cluster in Pango units
        // (UnitsPerPixel to a pixel), then the whole width up to the text's
        // length in characters.
        std::vector<int> extents;
        // Whether the text holds a line feed.
        bool hasLineFeed = false;
        // The lines the layout made of it.
        s32 lines = 1;
        // The largest ascent and descent of the faces the text is drawn in
        // (the font's and the fallback faces'), as the browser rounds them.
        s32 usedAscent = 0;
        s32 usedDescent = 0;
        // The UTF-16 units [start, end) of the text that faces of the same
        // ascent (above) and descent (below) draw, in the order of the text
        // (by line).
        std::vector<STextReach::SStretch> faces;
    };

    // How high a line of a font is, and where its baseline lies below the
    // line's top, in target pixels: as the layout makes the line (from the
    // font's hinted box), and as Chromium makes it for line-height: normal
    // (the face's ascent, descent and line gap at the font's size, each
    // rounded, half the gap above the ascent).
    struct SLineMetrics
    {
        s32 layoutHeight = 0;
        s32 layoutBaseline = 0;
        // The layout's baseline in Pango units, unrounded.
        int layoutAscent = 0;
        s32 normalHeight = 0;
        s32 normalBaseline = 0;
        // The face's ascent and descent as Chromium rounds them, without
        // the line gap.
        s32 ascent = 0;
        s32 descent = 0;
    };
    // The metrics of the face the layout takes for font first; false when
    // not attached or the face answers none.
    bool lineMetrics(const wxFont& font, SLineMetrics& metrics);
    // How high the browser makes a line of the text measured into result:
    // the font's line, its half of the line gap above and below, and as
    // deep as any fallback face the text is drawn in reaches below and
    // above the baseline. lineMetrics' normal height when it uses no other.
    static s32 browserLineHeight(const SLineMetrics& font, const SResult& result);

    // Measures the UTF-16 text of length units as the toolkit's string of it
    // (up to the first NUL, a lone surrogate read as U+FFFD). False when not
    // attached or that string is empty. result is reused: its buffer keeps
    // its room from text to text.
    bool measure(const wxFont& font, const char16_t* text, u32 length, SResult& result);
    // Draws the text in font and colour (0xRRGGBB, alpha in the top byte)
    // with the top left corner of a line of the font alone at x, y of the
    // user space of on (the attached context when null, else another one on
    // the same target), its glyphs where measure places them, those of every
    // face on the font's baseline; false when not attached.
    // With clip given (x1, y1, x2, y2 in the same user space), the text is
    // clipped to that box, the clip set only where the glyphs' ink comes
    // within a pixel of its edges (elsewhere it would change no pixel).
    bool draw(_cairo* on, const wxFont& font, const char16_t* text, u32 length, double x, double y, u32 argb,
              const double* clip = nullptr);
    // While wait is set, the glyphs of a plain line (clipped or not) may
    // wait to be shown together with those of the next texts (see
    // GlyphRunBatch) until drawWaiting, a text that cannot wait, or
    // detach: the caller calls drawWaiting before anything else is drawn
    // on the target or its clip changes. Unset, what waits is drawn.
    void letGlyphsWait(bool wait);
    void drawWaiting();
    // How many times waiting glyphs were shown together so far (for tests).
    u32 getGlyphShowCount() const;
    // Tells that text will be measured in font soon: a text measure would
    // shape without a layout and as one run is shaped on another thread
    // meanwhile. False when it is not (measure then does all the work).
    bool measureAhead(const wxFont& font, const char16_t* text, u32 length);

    // How many texts were measured without a layout so far (for tests).
    u32 getShapedCount() const { return ShapedCount; }
    // How many of those were shaped ahead on another thread (for tests).
    u32 getShapedAheadCount() const;
    // Waits until every text told ahead is shaped (for tests).
    void finishShapingAhead();

private:
    // Converts text into Utf8 (the bytes Pango takes) in one pass; answers
    // the characters converted, 0 for none. plainLine tells whether the
    // layout would lay it out as one line with nothing placed by it.
    // asciiWords tells whether it is printable ASCII with a letter.
    u32 convert(const char16_t* text, u32 length, bool& plainLine, bool& asciiWords, bool& hasLineFeed);
    // The numbers of measure for a text of one line (in Utf8) from its runs'
    // glyphs; false, leaving extents empty, when the text runs right to left
    // anywhere.
    bool measureShaped(const wxFont& font, bool asciiWords, SResult& result);
    // The numbers of measure for units told ahead in font and shaped since;
    // false when they were not (Utf8 may hold anything then).
    bool measureShapedAhead(const wxFont& font, std::u16string_view units, SResult& result);
    // Brings the shaping context up to date with the Cairo context.
    void updateShapingContext();
    struct SAsciiRun;
    // The one run as which the font itemizes every text of printable ASCII
    // with a letter; null when it does not itemize them as one run.
    SAsciiRun* asciiRun(const wxFont& font);
    void forgetAsciiRuns();
    // The attributes giving the font as the layout gives it, kept while the
    // font's description stays the same.
    _PangoAttrList* fontAttributes(const wxFont& font);
    // Underlines the one line of layout drawn from x, its baseline at
    // baseline, in the target's colour.
    static void drawUnderline(_cairo* target, _PangoLayout* layout, double x, double baseline);

    _cairo* Context = nullptr;
    _PangoLayout* Layout = nullptr;
    // Set up from the Cairo context like the layout's own context.
    _PangoContext* ShapingContext = nullptr;
    // Reused by every text shaped.
    _PangoGlyphString* Glyphs = nullptr;
    std::string Utf8;
    _PangoAttrList* Attributes = nullptr;
    _PangoFontDescription* AttributesFont = nullptr;
    u32 ShapedCount = 0;
    // What the shaping context was brought up to date from, and a reading
    // of it to compare with; compared only once the context is updated.
    std::unique_ptr<CairoContextInputs> UpdatedFrom;
    std::unique_ptr<CairoContextInputs> CurrentInputs;
    bool ShapingContextUpdated = false;
    // What the shaping context's itemizing depends on.
    struct SContextState
    {
        const void* fontMap = nullptr;
        unsigned fontMapSerial = 0;
        std::array<double, 6> matrix{};
        double resolution = 0;
        std::array<unsigned long, 5> fontOptions{};
        const void* language = nullptr;
        int gravity = 0;
        int gravityHint = 0;
        bool roundPositions = false;
        bool operator==(const SContextState&) const = default;
    };
    SContextState contextState() const;
    // A face's ascent, descent and line gap at its size as the browser
    // takes them (unhinted, each rounded to a pixel).
    struct SFaceMetrics
    {
        s32 ascent = 0;
        s32 descent = 0;
        s32 lineGap = 0;
        bool known = false;
    };
    // Those of font, kept for each font asked for.
    const SFaceMetrics& faceMetrics(_PangoFont* font);
    std::vector<std::pair<_PangoFont*, SFaceMetrics>> KeptFaceMetrics;
    // Takes the face of font, drawing UTF-16 units [start, end) of the
    // text, into result's used ascent and descent and its faces.
    void addUsedFace(_PangoFont* font, u32 start, u32 end, SResult& result);
    // The logical box (top, height) of glyph in the run's font.
    static std::pair<int, int> glyphBox(SAsciiRun& run, unsigned glyph);
    // Takes the logical box of each of glyphs, in the run's font, into top
    // and bottom.
    static void addGlyphBoxes(SAsciiRun& run, const _PangoGlyphString& glyphs, int& top, int& bottom);
    // Asks font for glyph's logical box and keeps it in boxes (by glyph).
    static std::pair<int, int> keepGlyphBox(_PangoFont* font, unsigned glyph, std::vector<std::pair<int, int>>& boxes);
    // What asciiRun found for each font, while the shaping context stays in
    // the state it had then.
    struct SAsciiRun
    {
        _PangoFontDescription* description = nullptr;
        _PangoItem* item = nullptr;
        // The logical box (top, height) of each glyph of the run's font
        // asked for so far, by glyph; a height of -1 for one not asked.
        std::vector<std::pair<int, int>> glyphBoxes;
        // The same for the glyphs of every printable ASCII character alone,
        // never changed: the threads shaping ahead read it.
        std::vector<std::pair<int, int>> asciiGlyphBoxes;
    };
    std::vector<SAsciiRun> AsciiRuns;
    // What lineMetrics found for each font, kept as long as the runs are.
    std::vector<std::pair<_PangoFontDescription*, SLineMetrics>> KeptLineMetrics;
    // The font asked for last (none once the metrics are forgotten) and its
    // metrics: a text drawn asks twice, and the texts after it mostly in
    // its font.
    wxFont LastMetricsFont;
    SLineMetrics LastMetrics;
    // Forgets the runs and line metrics when the shaping context's state
    // changed since they were found.
    void forgetWhenContextChanged();
    void keepAsLast(const wxFont& font, const SLineMetrics& metrics);
    // Threads shaping ahead read a run's asciiGlyphBoxes while AsciiRuns
    // grows: moving a run must keep the table where it is.
    static_assert(std::is_nothrow_move_constructible_v<SAsciiRun>);
    // Shapes texts of the kept runs ahead; forgotten before any run goes.
    std::unique_ptr<BackgroundTextShaper> Ahead;
    // What a text taken from Ahead came with, reused.
    std::unique_ptr<SShapedRunSums> TakenSums;
    // The layouts draw draws, kept from one target to the next.
    std::unique_ptr<PangoLayoutCache> DrawnLayouts;
    // The font drawn last and its number in DrawnLayouts, while the numbers
    // were forgotten that many times.
    wxFont DrawnFont;
    u32 DrawnFontNumber = 0;
    u64 DrawnFontForgotten = 0;
    // The glyphs of plain lines drawn that wait to be shown together.
    std::unique_ptr<GlyphRunBatch> Waiting;
    bool GlyphsMayWait = false;
    size_t LastAsciiRun = 0;
    SContextState AsciiRunsContext;
    // The shaping context's serial when its state was last compared with
    // AsciiRunsContext (0 for never: Pango's serials start above).
    unsigned AsciiRunsSerial = 0;
};
} // namespace kem::render
